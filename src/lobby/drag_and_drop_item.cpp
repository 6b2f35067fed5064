/*
 * Turns pointer events into one drag held in three shared fields: the piece, its floating icon and
 * its source cell. OnBeginDrag fills them and tells the cells, OnDrag moves the icon, and a cell's
 * OnDrop may then rearrange pieces. OnEndDrag removes the icon, tells the cells again and clears
 * the fields. CancelDrag is the other way out and restores the cells directly, without the end
 * event.
 */
#include "lobby/drag_and_drop_item.h"

#include "lobby/board_calls.h"
#include "lobby/drag_and_drop_cell.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "platform/core/scene.h"
#include "platform/tween/tween.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "shell/sprite_manager.h"

// The signal is a static inside the function, so it is built on first use and exists however early
// a cell connects.
DragAndDropItem::DragEvent& DragAndDropItem::OnItemDragStartEvent() {
    static DragEvent event;
    return event;
}

DragAndDropItem::DragEvent& DragAndDropItem::OnItemDragEndEvent() {
    static DragEvent event;
    return event;
}

Image* DragAndDropItem::GetImage() {
    if (Image* img = image.Get()) return img;
    Image* img = GetComponent<Image>();
    image = Handle<Image>(img);
    return img;
}

void DragAndDropItem::Init(int32_t newRank) {
    rank = newRank;
    SetImage();
}

void DragAndDropItem::SetImage() {
    Image* img = GetImage();
    if (!img) return;
    const std::string name = GameUtils::GetRankImageNameByLang(rank);
    // Without a sprite registry the image name itself serves as the sprite.
    img->sprite =
        SpriteManager::HasInstance() ? SpriteManager::Instance()->CheckAndLoadSprite(name) : name;
}

void DragAndDropItem::MakeRaycast(bool condition) {
    if (Image* img = GetImage()) img->raycastTarget = condition;
}

void DragAndDropItem::MakeVisible(bool condition) {
    if (Image* img = GetImage()) img->SetEnabled(condition);
}

void DragAndDropItem::TweenItem(int bgColorStep) {
    Color c = Color::white();
    if (SpriteManager::HasInstance()) {
        const auto& colors = SpriteManager::Instance()->ridialCommanderColors;
        // A band outside the list falls back to the first colour: band 7 with five colours uses
        // colors[0]. With an empty list the flash stays white.
        if (bgColorStep >= 0 && static_cast<size_t>(bgColorStep) < colors.size())
            c = colors[static_cast<size_t>(bgColorStep)];
        else if (!colors.empty())
            c = colors[0];
    }
    Transform& t = transform();
    // Two separate sequences run side by side: the growth takes 0.2 + 0.2 = 0.4 seconds, the two
    // colour flashes 4 x 0.25 = 1 second.
    Sequence::Create().Append(Tween::Scale(t, 1.3f, 0.2f)).Append(Tween::Scale(t, 1.0f, 0.2f));
    if (Image* img = GetImage()) {
        Sequence::Create()
            .Append(DoColor(*img, c, 0.25f))
            .Append(DoColor(*img, Color::white(), 0.25f))
            .Append(DoColor(*img, c, 0.25f))
            .Append(DoColor(*img, Color::white(), 0.25f));
    }
}

void DragAndDropItem::OnBeginDrag(PointerEventData& /*eventData*/) {
    GameObject* parent = gameObject().parent();
    // The search starts at the parent, so a piece without one has no source cell, and OnDrop then
    // moves nothing.
    sourceCell =
        Handle<DragAndDropCell>(parent ? parent->GetComponentInParent<DragAndDropCell>() : nullptr);
    draggedItem = Handle<DragAndDropItem>(this);

    Scene& scene = gameObject().scene();
    GameObject& iconObj = scene.CreateGameObject("Icon");
    auto& rect = iconObj.AddComponent<RectTransform>();
    auto& iconImage = iconObj.AddComponent<Image>();
    if (Image* img = GetImage()) iconImage.sprite = img->sprite;
    // The icon lies under the pointer for the whole drag; if it took touches, it would cover the
    // cell meant to receive the drop.
    iconImage.raycastTarget = false;
    if (auto* own = GetComponent<RectTransform>()) rect.sizeDelta = own->size();
    if (Canvas* canvas = gameObject().GetComponentInParent<Canvas>()) {
        const Vector3 world = transform().position();
        // As the canvas's last child the icon is drawn over its siblings. Its position is set
        // after the reparenting, so it starts right over the piece.
        iconObj.SetParent(&canvas->gameObject());
        iconObj.SetAsLastSibling();
        iconObj.transform().SetPosition(world);
        iconObj.transform().localScale = {1.0f, 1.0f, 1.0f};
    }
    icon = iconObj.handle();
    // Sent last, because the listening cells use the shared fields: a DropOnly cell looks up the
    // icon to hide it.
    OnItemDragStartEvent().Emit(this);
}

void DragAndDropItem::OnDrag(PointerEventData& eventData) {
    GameObject* iconObj = icon.Live();
    if (!iconObj) return;
    Vector3 world{eventData.position.x, eventData.position.y, 0.0f};
    // Without a main camera the screen position is used as the world position. Either way z is set
    // to 0, so the camera's depth does not move the icon off the plane.
    if (Camera* cam = Camera::main()) world = cam->ScreenToWorld(eventData.position);
    world.z = 0.0f;
    iconObj->transform().SetPosition(world);
}

void DragAndDropItem::OnEndDrag(PointerEventData& /*eventData*/) {
    // A drag that a board rebuild ended has nothing left to finish.
    if (draggedItem.Live() != this) return;
    if (GameObject* iconObj = icon.Live()) iconObj->scene().Destroy(iconObj);
    MakeVisible(true);
    // The cells are told while draggedItem is still set. Clearing it afterwards lets the waiting
    // NotifyOnDragEnd routines go on, by which time backgrounds and touches are restored.
    OnItemDragEndEvent().Emit(this);
    draggedItem.Reset();
    icon.Reset();
    sourceCell.Reset();
    BoardCalls::CompleteMergeTutorialIfShowing();
}

void DragAndDropItem::OnDisable() {
    // A hidden board (a battle started under the finger) gets no release:
    // the drag ends here as a drop outside the board would.
    if (draggedItem.Get() == this) CancelDrag();
}

void DragAndDropItem::CancelDrag() {
    if (GameObject* iconObj = icon.Live()) iconObj->scene().Destroy(iconObj);
    if (DragAndDropItem* item = draggedItem.Live()) item->MakeVisible(true);
    // Read before the shared handles are cleared, because the source is repainted at the very end.
    DragAndDropCell* source = sourceCell.Live();
    draggedItem.Reset();
    icon.Reset();
    sourceCell.Reset();
    // The drag's start turned every piece's touches off; the cells may no
    // longer hear the drag's end, so each piece is set back here.
    for (const auto& cellHandle : GameDataManager::cells) {
        GameObject* cellObj = cellHandle.Live();
        DragAndDropCell* cell = cellObj ? cellObj->GetComponent<DragAndDropCell>() : nullptr;
        if (DragAndDropItem* piece = cell ? cell->GetItem() : nullptr) piece->MakeRaycast(true);
    }
    // The source may have lost its piece if the board was rebuilt, so its background follows what
    // it holds now.
    if (source) source->SetBackgroundState(source->GetItem() != nullptr);
}

void DragAndDropItem::ResetForTests() {
    draggedItem.Reset();
    icon.Reset();
    sourceCell.Reset();
    // Assigning fresh signals drops the listeners along with the drag state, so one test's cells
    // do not hear the next test's drags.
    OnItemDragStartEvent() = {};
    OnItemDragEndEvent() = {};
}
