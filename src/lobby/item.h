#pragma once
// One row of a lobby list: draws the display record of its (list, index),
// keeps the timer texts of a few rows running and carries the buy button and
// the on/off switch. A row keeps its record and refills it at each redraw,
// so a steady frame allocates nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/item_display_data.h"
#include "platform/core/handle.h"
#include "platform/tween/tween.h"
#include "platform/ui/recycling_list_view.h"

class BuyButton;
class GeneralMobilizationButton;
class GridLayoutGroup;
class Image;
class RectTransform;
class Text;

class Item : public RecyclingCellView {
  public:
    Handle<Text> textLv;
    Handle<Image> image;
    Handle<Image> lockImage;
    Handle<Text> text[3];  // title, first and second description line
    Handle<RectTransform> textRoot;
    Handle<GridLayoutGroup> textGrid;
    Handle<Image> imageBg;
    Handle<Image> imageSide;
    Handle<Image> background;  // the row's own image
    Handle<GeneralMobilizationButton> generalMobilizationButton;
    Handle<BuyButton> buyButton;
    ScrollItemData itemData{ScrollPanelType::TrainingScrollPanel, -1};
    Handle<GameObject> textRightRoot;
    Handle<Text> textRightTitle, textRightContent;
    Handle<GameObject> exclamation;
    Handle<Image> saleTag;
    Handle<Image> halo;
    Color transparentColor{1.0f, 1.0f, 1.0f, 0.25f};
    Sequence seq;  // the running halo animation

    // Binds the row and draws it.
    void SetItem(const ScrollItemData& data);
    // Redraws from a fresh display record.
    void RefreshItem();
    // The record of the last redraw.
    const ItemDisplayData& record() const { return record_; }

    // Finds its parts by name: a pool's reuse gives every object of the row
    // fresh handles, so the ones kept from its last life resolve to null.
    void Bind();

    void RefreshCellView() override { RefreshItem(); }
    void Awake() override { Bind(); }
    void OnEnable() override { Bind(); }
    void Update() override;
    void OnDisable() override;

    // Upgrade rows 0, 1 and 18, quest rows 2 and 5 and shop row 11 redraw
    // their timers every frame.
    bool IsTimedRow() const;

  private:
    void UpdateTimedRow();
    void SetLabel(int k, const RowText& value);
    void SetLabelLv();
    void LoadPicture(std::string_view name);
    static bool HasSeasonRecord();

    ItemDisplayData record_;
    std::string scratch_;  // per-frame texts, reused
    std::string loadedPicture_, loadedSprite_;
    int64_t lastSeasonSecond_ = -1;
};
