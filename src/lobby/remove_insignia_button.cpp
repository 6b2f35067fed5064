#include "lobby/remove_insignia_button.h"

void RemoveInsigniaButton::OnClick() {}
