#include "lobby/remove_insignia_popup.h"

void RemoveInsigniaPopup::Start() {}
void RemoveInsigniaPopup::OnClickYes() {}
void RemoveInsigniaPopup::OnClickNo() {}
Routine RemoveInsigniaPopup::processRemove() {
    co_return;
}
