#pragma once
// A vertical list that keeps only the cells in view. A delegate tells it the
// number of cells, each cell's height and hands it the cell view of a data
// index (usually through GetCellView, which reuses a recycled view or builds
// a new one). Cells leaving the view are recycled: deactivated and kept for
// the next GetCellView with the same identifier.
//
// The list's position is normalised the other way round from ScrollRect's:
// 0 shows the first cell at the top, 1 the last cell at the bottom.
//
// The object needs a ScrollRect (with a content element); cells are placed
// in the content, stacked from its top, anchored at its top edge with their
// height set and their horizontal layout left as the template made it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/scroll_rect.h"

class RecyclingListView;

class RecyclingCellView : public Behaviour {
  public:
    std::string cellIdentifier;  // views are reused only for the same identifier
    int dataIndex = -1;
    int cellIndex = -1;
    // Redraws from the cell's data; RefreshActiveCellViews calls it.
    virtual void RefreshCellView() {}
};

class RecyclingListDelegate {
  public:
    virtual ~RecyclingListDelegate() = default;
    virtual int GetNumberOfCells(RecyclingListView& list) = 0;
    virtual float GetCellViewSize(RecyclingListView& list, int dataIndex) = 0;
    virtual RecyclingCellView* GetCellView(RecyclingListView& list, int dataIndex,
                                           int cellIndex) = 0;
    // A view leaving the list: true when the delegate took it back (into a
    // pool of its own); false leaves it to the list's recycling.
    virtual bool ReleaseCellView(RecyclingListView&, RecyclingCellView&) { return false; }
};

class RecyclingListView : public Behaviour {
  public:
    Handle<ScrollRect> scrollRect;  // none: the ScrollRect on this object
    float spacing = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;

    // A delegate that is a component is dropped when its object is destroyed.
    void SetDelegate(RecyclingListDelegate* listDelegate);
    RecyclingListDelegate* GetDelegate() const;

    // Asks the delegate again for everything and shows the list at the
    // normalised position (0 first cell, 1 last; held to 0 ... 1).
    void ReloadData(float normalizedPosition = 0.0f);

    // For the delegate: a recycled view with this identifier, else a new
    // instance of the template. The view is active and in the content when
    // returned. A template without a RecyclingCellView on its root gives
    // null (logged) and leaves nothing behind.
    RecyclingCellView* GetCellView(std::string_view templateName);
    RecyclingCellView* GetCellView(std::string_view identifier, const Scene::Template& factory);

    float NormalizedScrollPosition() const;
    void SetNormalizedScrollPosition(float value);
    // Distance scrolled from the top, in content units.
    float ScrollPosition() const;
    void SetScrollPosition(float position);

    int numberOfCells() const { return static_cast<int>(sizes_.size()); }
    float contentHeight() const { return contentHeight_; }
    // Top of a cell, measured down from the content's top.
    float CellTop(int dataIndex) const;
    // The views in use, by data index.
    std::vector<RecyclingCellView*> activeCellViews() const;
    RecyclingCellView* GetCellViewAtDataIndex(int dataIndex) const;
    void RefreshActiveCellViews();
    // Empties the list: every view in use or recycled goes to the delegate's
    // ReleaseCellView (or stays recycled when it declines); none show until
    // the next ReloadData.
    void ReleaseAllCellViews();

    void Awake() override;
    void LateUpdate() override;

  private:
    ScrollRect* Scroll() const;
    RectTransform* Content() const;
    GameObject& RecycledContainer();
    void Recycle(RecyclingCellView& cell);
    void RecycleAll();
    void RefreshVisible();
    void Place(RecyclingCellView& cell, int dataIndex);

    RecyclingListDelegate* delegate_ = nullptr;
    HandleId delegateOwner_{};
    bool delegateIsObject_ = false;
    std::vector<float> sizes_;
    std::vector<float> tops_;
    float contentHeight_ = 0.0f;
    struct Active {
        int dataIndex;
        Handle<RecyclingCellView> view;
    };
    std::vector<Active> active_;
    std::vector<Handle<RecyclingCellView>> recycled_;
    Handle<GameObject> recycledContainer_;
    bool loaded_ = false;
    bool refreshing_ = false;
    float lastPosition_ = -1.0f;
    float lastViewport_ = -1.0f;
    mutable Connection scrollConnection_;
    mutable HandleId connectedTo_{};
};
