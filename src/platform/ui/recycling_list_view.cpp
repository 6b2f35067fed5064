/*
 * Shows a long vertical list with views for just the cells in the viewport. ReloadData asks the
 * delegate for the count and sizes, lays out a top for each cell and sizes the scroll content;
 * RefreshVisible then compares the scroll offset with those tops, recycles views that left the
 * range and asks the delegate for the missing ones. The delegate usually answers through
 * GetCellView, which reuses a recycled view or builds one. Views are held by handle because other
 * code may destroy them at any time. The refreshing_ flag keeps delegate callbacks from starting a
 * nested reload or refresh.
 */
#include "platform/ui/recycling_list_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/debug.h"

// The cast finds out whether the delegate is an engine Object, whose handle tells later if it is
// still alive. For any other delegate only the raw pointer is kept, so its owner must outlive the
// list or call SetDelegate(nullptr) first.
void RecyclingListView::SetDelegate(RecyclingListDelegate* listDelegate) {
    delegate_ = listDelegate;
    auto* owner = dynamic_cast<Object*>(listDelegate);
    delegateIsObject_ = owner != nullptr;
    delegateOwner_ = owner ? owner->handleId() : HandleId{};
}

RecyclingListDelegate* RecyclingListView::GetDelegate() const {
    if (!delegate_) return nullptr;
    if (delegateIsObject_) {
        if (!IsLive(delegateOwner_)) return nullptr;
    }
    return delegate_;
}

// Besides finding the scroll rect, this keeps the change listener on the right one: when the
// handle differs from the last connected one, the old connection is dropped and a new one made.
// Other methods go through here, so a replaced scroll rect is picked up on the next call.
ScrollRect* RecyclingListView::Scroll() const {
    ScrollRect* s = scrollRect.Get();
    if (!s) s = GetComponent<ScrollRect>();
    if (s && !(s->handleId() == connectedTo_)) {
        scrollConnection_.Disconnect();
        auto* self = const_cast<RecyclingListView*>(this);
        scrollConnection_ =
            s->onValueChanged.Connect(*this, [self](Vector2) { self->RefreshVisible(); });
        connectedTo_ = s->handleId();
    }
    return s;
}

RectTransform* RecyclingListView::Content() const {
    ScrollRect* s = Scroll();
    return s ? s->content.Get() : nullptr;
}

void RecyclingListView::Awake() {
    // Called for its side effect, so that scrolling is heard before the first reload.
    Scroll();
}

// Created on first need, and again if the earlier container was destroyed.
GameObject& RecyclingListView::RecycledContainer() {
    if (GameObject* g = recycledContainer_.Get(); g && !g->destroyed()) return *g;
    GameObject& g = gameObject().scene().CreateGameObject("RecycledCells", &gameObject(), false);
    recycledContainer_ = g.handle();
    return g;
}

// Callers take the view out of active_ themselves. The indices are cleared first, so the delegate
// already sees the view as unused; if it accepts the view, the list keeps no handle to it.
void RecyclingListView::Recycle(RecyclingCellView& cell) {
    cell.dataIndex = -1;
    cell.cellIndex = -1;
    // A delegate with a pool of its own takes the view back there.
    if (RecyclingListDelegate* d = GetDelegate(); d && d->ReleaseCellView(*this, cell)) return;
    cell.gameObject().SetParent(&RecycledContainer());
    recycled_.emplace_back(&cell);
}

// Keeps active_'s storage, so a reload after the first allocates nothing.
void RecyclingListView::RecycleAll() {
    for (size_t i = 0; i < active_.size(); ++i) {
        // Copied out of the vector, because Recycle runs delegate code before the view is finished
        // with.
        const Handle<RecyclingCellView> view = active_[i].view;
        if (RecyclingCellView* v = view.Get(); v && !v->destroyed()) Recycle(*v);
    }
    active_.clear();
}

// Offers the delegate the active views and then those already pooled here. Views it declines stay
// in recycled_, packed to the front, while dead handles are dropped. Clearing loaded_ stops
// refreshes until the next ReloadData.
void RecyclingListView::ReleaseAllCellViews() {
    RecycleAll();
    RecyclingListDelegate* d = GetDelegate();
    size_t kept = 0;
    for (size_t i = 0; i < recycled_.size(); ++i) {
        RecyclingCellView* v = recycled_[i].Get();
        if (!v || v->destroyed()) continue;
        if (d && d->ReleaseCellView(*this, *v)) continue;
        recycled_[kept++] = recycled_[i];
    }
    recycled_.resize(kept);
    sizes_.clear();
    tops_.clear();
    contentHeight_ = 0.0f;
    loaded_ = false;
}

void RecyclingListView::ReloadData(float normalizedPosition) {
    if (refreshing_) {
        Debug::LogError("RecyclingListView " + name() +
                        ": ReloadData from inside the delegate is ignored");
        return;
    }
    RectTransform* content = Content();
    if (!content) {
        Debug::LogError("RecyclingListView " + name() +
                        " has no ScrollRect with a content to fill");
        return;
    }
    // Done before the new count is read: the old views carry indices of the old data and must not
    // be kept for the new.
    RecycleAll();
    RecyclingListDelegate* d = GetDelegate();
    refreshing_ = true;
    int count = d ? d->GetNumberOfCells(*this) : 0;
    if (count < 0) {
        Debug::LogError("RecyclingListView " + name() + ": the delegate gave " +
                        std::to_string(count) + " cells; showing none");
        count = 0;
    }
    sizes_.assign(static_cast<size_t>(count), 0.0f);
    tops_.assign(static_cast<size_t>(count), 0.0f);
    // One report for each reload, however many cells have a bad size.
    bool warned = false;
    float y = paddingTop;
    for (int i = 0; i < count; ++i) {
        // Fetched anew for each cell, as the call before may have destroyed the delegate; the
        // remaining cells then get size 0.
        d = GetDelegate();
        float size = d ? d->GetCellViewSize(*this, i) : 0.0f;
        if (!std::isfinite(size) || size < 0.0f) {
            if (!warned) {
                warned = true;
                Debug::LogError("RecyclingListView " + name() + ": cell " + std::to_string(i) +
                                " has an unusable size; counting it as 0");
            }
            size = 0.0f;
        }
        sizes_[static_cast<size_t>(i)] = size;
        tops_[static_cast<size_t>(i)] = y;
        // Spacing goes between cells, not after the last. With padding 10 at both ends, spacing 5
        // and sizes 50 and 30, the tops are 10 and 65, y ends at 95 and the content is 105 high.
        y += size + (i + 1 < count ? spacing : 0.0f);
    }
    refreshing_ = false;
    contentHeight_ = y + paddingBottom;

    const RectTransform* parent = content->parentRect();
    const float parentHeight = parent ? parent->size().y : 0.0f;
    // Takes off what the anchors already stretch, so the final height is contentHeight_: for 105
    // in a parent of 400 with anchors 0 and 1 this stores -295.
    content->sizeDelta.y =
        contentHeight_ - parentHeight * (content->anchorMax.y - content->anchorMin.y);
    content->SyncChain();
    // Must come before the position is set, since RefreshVisible returns at once while this is
    // false.
    loaded_ = true;
    SetNormalizedScrollPosition(normalizedPosition);
}

// 0 is the top of the list and 1 the bottom. Content that fits the viewport has no room to scroll
// and gives 0, which also avoids dividing by zero.
float RecyclingListView::NormalizedScrollPosition() const {
    ScrollRect* s = Scroll();
    if (!s) return 0.0f;
    const float room = s->maxScrollOffset();
    return room > 0.0f ? s->scrollOffset() / room : 0.0f;
}

void RecyclingListView::SetNormalizedScrollPosition(float value) {
    if (!std::isfinite(value)) {
        Debug::LogError("RecyclingListView " + name() + ": position is not a number; using 0");
        value = 0.0f;
    }
    // The scroll rect counts the other way: 0.25 down the list is 0.75 there.
    if (ScrollRect* s = Scroll()) s->SetVerticalNormalizedPosition(1.0f - Mathf::Clamp01(value));
    RefreshVisible();
}

float RecyclingListView::ScrollPosition() const {
    ScrollRect* s = Scroll();
    return s ? s->scrollOffset() : 0.0f;
}

void RecyclingListView::SetScrollPosition(float position) {
    if (ScrollRect* s = Scroll()) s->SetScrollOffset(position);
    // Refreshes directly, so the views are right on return whether or not the scroll rect reported
    // a change.
    RefreshVisible();
}

// Offset from the content's top as laid out by the last ReloadData. An index out of range gives 0,
// so check the index if that matters.
float RecyclingListView::CellTop(int dataIndex) const {
    if (dataIndex < 0 || dataIndex >= numberOfCells()) return 0.0f;
    return tops_[static_cast<size_t>(dataIndex)];
}

std::vector<RecyclingCellView*> RecyclingListView::activeCellViews() const {
    std::vector<RecyclingCellView*> out;
    for (const auto& a : active_) {
        if (RecyclingCellView* v = a.view.Get()) out.push_back(v);
    }
    return out;
}

// Searches all entries, because during a refresh new views are appended out of order. An entry
// whose view has died gives null, the same as no entry.
RecyclingCellView* RecyclingListView::GetCellViewAtDataIndex(int dataIndex) const {
    for (const auto& a : active_) {
        if (a.dataIndex == dataIndex) return a.view.Get();
    }
    return nullptr;
}

void RecyclingListView::RefreshActiveCellViews() {
    // By handle and index: a redraw may not change the list, but a view
    // destroyed meanwhile is skipped.
    for (size_t i = 0; i < active_.size(); ++i) {
        const Handle<RecyclingCellView> view = active_[i].view;
        if (RecyclingCellView* v = view.Get(); v && !v->destroyed()) v->RefreshCellView();
    }
}

void RecyclingListView::LateUpdate() {
    if (!loaded_) return;
    ScrollRect* s = Scroll();
    if (!s) return;
    // Catches what the scroll listener may not report, above all a viewport that changed height.
    // Both values are the ones RefreshVisible last used, so an unmoved list costs two comparisons.
    if (s->scrollOffset() != lastPosition_ || s->viewportHeight() != lastViewport_)
        RefreshVisible();
}

void RecyclingListView::Place(RecyclingCellView& cell, int dataIndex) {
    RectTransform* content = Content();
    GameObject& go = cell.gameObject();
    if (go.parent() != &content->gameObject()) go.SetParent(&content->gameObject());
    if (!go.activeSelf()) go.SetActive(true);
    cell.dataIndex = dataIndex;
    cell.cellIndex = dataIndex;
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (!rt) {
        Debug::LogError("Cell view " + go.name() + " has no RectTransform and cannot be placed");
        return;
    }
    // Anchor and pivot at the top make the position simply minus the cell's top: top 65 and size
    // 30 cover 65 to 95 below the content's upper edge. The horizontal fields stay as the template
    // set them.
    rt->anchorMin.y = 1.0f;
    rt->anchorMax.y = 1.0f;
    rt->pivot.y = 1.0f;
    rt->sizeDelta.y = sizes_[static_cast<size_t>(dataIndex)];
    rt->anchoredPosition.y = -tops_[static_cast<size_t>(dataIndex)];
    // Puts the new position on the Transform now instead of at the next canvas sync.
    rt->SyncTransform();
}

// Brings active_ in line with the scroll position. Views still in range are neither moved nor
// asked for again, so changed sizes need a ReloadData.
void RecyclingListView::RefreshVisible() {
    if (!loaded_ || refreshing_) return;
    ScrollRect* s = Scroll();
    RectTransform* content = Content();
    if (!s || !content) return;
    const float top = s->scrollOffset();
    const float viewHeight = s->viewportHeight();
    const float bottom = top + viewHeight;
    lastPosition_ = top;
    lastViewport_ = viewHeight;

    // Cells overlapping [top, bottom), in content units from the content's top.
    const int n = numberOfCells();
    // An empty range: if no cell overlaps, each index lies outside it, so all views are recycled
    // and the loop that fills the gaps does not run.
    int first = n, last = -1;
    for (int i = 0; i < n; ++i) {
        const float t = tops_[static_cast<size_t>(i)];
        const float b = t + sizes_[static_cast<size_t>(i)];
        // Touching edges do not count. For a view from 60 to 100, a cell from 10 to 60 is out, one
        // from 65 to 95 is in, and one starting at 100 ends the search, which relies on the tops
        // rising.
        if (b > top && t < bottom) {
            first = std::min(first, i);
            last = i;
        } else if (t >= bottom) {
            break;
        }
    }

    // Compacted in place: a steady scroll allocates nothing.
    size_t kept = 0;
    // Recycling comes before the requests below, so a view that just scrolled out can serve a cell
    // scrolling in.
    for (size_t i = 0; i < active_.size(); ++i) {
        const Active a = active_[i];
        RecyclingCellView* v = a.view.Get();
        if (!v || v->destroyed()) continue;
        if (a.dataIndex < first || a.dataIndex > last) {
            Recycle(*v);
        } else {
            active_[kept++] = a;
        }
    }
    active_.resize(kept);

    // The delegate may destroy this list from inside GetCellView. The handle is tested after the
    // call, before members are touched again.
    Handle<RecyclingListView> self(this);
    refreshing_ = true;
    bool warned = false;
    for (int i = first; i <= last; ++i) {
        if (GetCellViewAtDataIndex(i)) continue;
        RecyclingListDelegate* d = GetDelegate();
        if (!d) break;
        RecyclingCellView* v = d->GetCellView(*this, i, i);
        if (!self) return;
        // A view already on show would otherwise be moved to a second cell and leave the first one
        // empty.
        const bool inUse = v && std::any_of(active_.begin(), active_.end(),
                                            [v](const Active& a) { return a.view.Get() == v; });
        if (!v || inUse) {
            if (!warned) {
                warned = true;
                Debug::LogError("RecyclingListView " + name() +
                                ": the delegate gave no usable view for cell " + std::to_string(i));
            }
            continue;
        }
        Place(*v, i);
        active_.push_back({i, Handle<RecyclingCellView>(v)});
    }
    refreshing_ = false;
    // New views were appended behind the kept ones: after scrolling up, 3, 4, 2 becomes 2, 3, 4.
    std::sort(active_.begin(), active_.end(),
              [](const Active& a, const Active& b) { return a.dataIndex < b.dataIndex; });
}

// Looks for a pooled view with the same identifier, dropping dead handles on the way, and calls
// the factory only if there is none. A reused view still shows its old data, so the delegate has
// to fill it again.
RecyclingCellView* RecyclingListView::GetCellView(std::string_view identifier,
                                                  const Scene::Template& factory) {
    RectTransform* content = Content();
    if (!content) {
        Debug::LogError("RecyclingListView " + name() + " has no content for cell views");
        return nullptr;
    }
    for (auto it = recycled_.begin(); it != recycled_.end();) {
        RecyclingCellView* v = it->Get();
        if (!v || v->destroyed()) {
            it = recycled_.erase(it);
            continue;
        }
        if (v->cellIdentifier == identifier) {
            recycled_.erase(it);
            v->gameObject().SetParent(&content->gameObject());
            if (!v->gameObject().activeSelf()) v->gameObject().SetActive(true);
            return v;
        }
        ++it;
    }
    // An empty factory means reuse only; the overload by template name depends on this quiet null
    // and logs for itself.
    if (!factory) return nullptr;
    Scene& scene = gameObject().scene();
    GameObject& built = scene.Instantiate(factory, &content->gameObject());
    auto* v = built.GetComponent<RecyclingCellView>();
    if (!v) {
        Debug::LogError("Cell template " + std::string(identifier) +
                        " has no RecyclingCellView on its root");
        scene.Destroy(&built);
        return nullptr;
    }
    // Stamped on each built view, since this is the key the pool search matches once the view is
    // recycled.
    v->cellIdentifier = std::string(identifier);
    return v;
}

RecyclingCellView* RecyclingListView::GetCellView(std::string_view templateName) {
    Scene& scene = gameObject().scene();
    if (!scene.HasTemplate(templateName)) {
        // A recycled view may still serve; otherwise nothing can be built.
        RecyclingCellView* v = GetCellView(templateName, Scene::Template{});
        if (!v) Debug::LogError("No cell template named " + std::string(templateName));
        return v;
    }
    // The lambda owns a copy of the name and does not depend on the caller's string_view.
    const std::string key(templateName);
    return GetCellView(templateName, [key](Scene& s, GameObject* parent) -> GameObject& {
        return *s.Instantiate(key, parent);
    });
}
