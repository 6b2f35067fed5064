#pragma once
// The stage list: 108 episode cells on a recycling list, each starting the
// first stage of its episode; an open cell's more-stages button opens the
// episode's stages.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/ui/recycling_list_view.h"
#include "shell/popup.h"

class GameObject;
class Image;
class Text;
class StageSelectPopup;

class StartStageButton : public RecyclingCellView {
  public:
    Handle<StageSelectPopup> stageSelectPopup;
    int32_t level = 0;
    bool isOpened = false;
    Handle<GameObject> lockImageObj;
    Handle<Text> stageText;
    Handle<GameObject> moreButtonObj;
    Handle<Image> buttonImage;

    void SetLevel(int32_t level, StageSelectPopup& popup);
    void OnClickStartStage();
    void OnClickMore();
};

class StageSelectPopup : public Popup, public RecyclingListDelegate {
  public:
    std::vector<int32_t> _data;
    Handle<RecyclingListView> scroller;
    std::string cellViewPrefab = "StartStageButton";
    Handle<Text> statText;

    void Start() override;
    void LoadLargeData();
    void Refresh();
    void OnClickStartStage(int32_t level);
    void OnClickClose() override;
    // statText, position, data and the cells in view (stage_lists_dump.cpp).
    void DumpFields(nlohmann::json& fields) const override;

    int GetNumberOfCells(RecyclingListView& list) override;
    float GetCellViewSize(RecyclingListView& list, int dataIndex) override;
    RecyclingCellView* GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) override;
};
