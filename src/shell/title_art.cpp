#include "shell/title_art.h"

#include "platform/ui/graphic.h"
#include "shell/sprite_manager.h"

namespace {

// The logo and the start prompt take their sprite's native size; the
// illustrations keep the size the layout gives them.
void Show(Behaviour& component, std::string SpriteManager::*field, bool nativeSize) {
    auto* image = component.GetComponent<Image>();
    if (!image) return;
    const SpriteManager* sprites = SpriteManager::Instance();
    if (!sprites) return;
    image->sprite = sprites->*field;
    if (nativeSize) image->SetNativeSize();
}

}  // namespace

void TitleImage::Refresh() {
    Show(*this, &SpriteManager::localizedTitleSpr, true);
}
void TitleStartImage::Refresh() {
    Show(*this, &SpriteManager::localizedTitleStartSpr, true);
}
void TitleIllustImage1::Refresh() {
    Show(*this, &SpriteManager::localizedTitleIllustSpr1, false);
}
void TitleIllustImage2::Refresh() {
    Show(*this, &SpriteManager::localizedTitleIllustSpr2, false);
}

void ZorliImage::Refresh() {
    const SpriteManager* sprites = SpriteManager::Instance();
    if (!sprites) return;
    transform().localPosition = Vector3(0.0f, sprites->localizedZorliHeight, 0.0f);
}
