#pragma once
// The boss list: 18 boss cells on a recycling list, one more opening every
// 60 stages, each with its own cool-down from the reward-timer store.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "lobby/stage_select_rules.h"
#include "platform/core/handle.h"
#include "platform/ui/recycling_list_view.h"
#include "shell/popup.h"

class GameObject;
class Image;
class Text;

class BossItem : public RecyclingCellView {
  public:
    Handle<GameObject> parent;  // not used
    BossButtonType currentType = BossButtonType::Inactive;
    int32_t index = 0;
    Handle<Text> bossText, rewardText, timerText, unlockConditionText;
    Handle<Image> bossImage, lockImage, buttonImage;

    static TimeType GetTimeType(int index) { return BossTimeTypeOf(index); }

    void SetData(const BossSelectData& data);
    void RefreshItem();
    void OnClick();
    // The per-frame refresh: timer text and button colour, allocation-free.
    void RefreshTimer();
    void Update() override;
    void RefreshCellView() override { RefreshItem(); }

  private:
    char timerBuffer_[kTimerTextCapacity] = {};
    size_t timerLength_ = 0;
    bool timerShown_ = false;  // whether timerBuffer_ matches the text
};

class BossSelectPopup : public Popup, public RecyclingListDelegate {
  public:
    std::vector<BossSelectData> _data;
    Handle<RecyclingListView> scroller;
    std::string cellViewPrefab = "BossItem";
    Handle<Text> statText;

    void Start() override;
    void LoadLargeData();
    void Refresh();
    void OnClickClose() override;
    // statText, position, data and the cells in view (stage_lists_dump.cpp).
    void DumpFields(nlohmann::json& fields) const override;

    int GetNumberOfCells(RecyclingListView& list) override;
    float GetCellViewSize(RecyclingListView& list, int dataIndex) override;
    RecyclingCellView* GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) override;
};
