/*
 * Ties a list panel's life to its rows: an enable after the first start rebuilds them from fresh
 * data, and a disable gives them back. The start makes the row setter when there is none, and
 * SpawnItems and DespawnItems pass the work to it. Blink requests wait in pendingBlink_ until the
 * rows exist.
 */
#include "lobby/scroll_panel.h"

#include "lobby/buy_button.h"
#include "lobby/item.h"
#include "lobby/lists_scene.h"
#include "lobby/scroll_item_setter.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"

void ScrollPanel::StartBase() {
    started_ = true;
    if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        rt->sizeDelta = {0.0f, 0.0f};
        rt->SyncTransform();
    }
    Debug::Log("ScrollPanel / Start");
    // A setter already assigned is kept, so a second one is not built.
    if (scrollItemSetter.Live()) return;
    Scene& scene = gameObject().scene();
    GameObject* built = scene.Instantiate("ScrollItemSetter", &gameObject());
    if (!built) {
        Debug::LogError("ScrollPanel: no template ScrollItemSetter");
        return;
    }
    if (auto* rt = built->GetComponent<RectTransform>()) {
        rt->StretchToParent();
        rt->SyncTransform();
    }
    scrollItemSetter = built->GetComponent<ScrollItemSetter>();
}

void ScrollPanel::Start() {
    StartBase();
    SpawnItems(CreateScrollData());
}

void ScrollPanel::OnEnable() {
    // The first enable comes before the row setter exists: Start builds the
    // rows. A reuse from the pool renamed the setter's handle: find it again.
    if (!started_) return;
    scrollItemSetter = GetComponentInChildren<ScrollItemSetter>(true);
    if (scrollItemSetter.Live()) SpawnItems(CreateScrollData());
}

void ScrollPanel::OnDisable() {
    DespawnItems();
}

void ScrollPanel::SpawnItems(const ScrollData& data) {
    if (ScrollItemSetter* setter = scrollItemSetter.Live()) setter->SpawnItems(data);
    ApplyBlink();
}

void ScrollPanel::DespawnItems() {
    // Dropped with the rows, so an unanswered blink does not fire at the next opening.
    pendingBlink_[0] = pendingBlink_[1] = -1;
    if (ScrollItemSetter* setter = scrollItemSetter.Live()) setter->DespawnItems();
}

void ScrollPanel::BlinkRows(int firstIndex, int secondIndex) {
    pendingBlink_[0] = firstIndex;
    pendingBlink_[1] = secondIndex;
    const ScrollItemSetter* setter = scrollItemSetter.Live();
    // An empty record list means the rows are not built yet; the indices stay pending and
    // SpawnItems applies them.
    if (setter && !setter->data().scrollItemList.empty()) ApplyBlink();
}

void ScrollPanel::ApplyBlink() {
    const ScrollItemSetter* setter = scrollItemSetter.Live();
    if (!setter) return;
    for (int& index : pendingBlink_) {
        if (index < 0) continue;
        // Only a row in view blinks; one out of view does nothing.
        if (Item* row = setter->VisibleItemOfIndex(index)) {
            if (BuyButton* buy = row->buyButton.Live()) buy->BlinkImage(0);
        }
        // Cleared even when no row was in view, so the row does not blink when it is scrolled to
        // later.
        index = -1;
    }
}
