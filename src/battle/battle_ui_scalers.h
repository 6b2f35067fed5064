#pragma once
// The four corner scalers of the battle interface: each scales its object
// once, when it starts, by r = min(1, screen ratio) (times 0.7 or 0.85 for
// the battle's own lower groups).

#include "platform/core/math.h"
#include "platform/core/object.h"

enum class BattleCorner { BottomLeft, BottomRight, BottomLeftBattleUI, BottomRightBattleUI };

// The uniform scale of a corner group at that screen ratio.
float BattleCornerScale(BattleCorner corner, float screenRatio);

class BattleCornerScaler : public Behaviour {
  public:
    explicit BattleCornerScaler(BattleCorner corner) : corner_(corner) {}
    void Start() override;
    void Scale(float screenRatio);

  private:
    BattleCorner corner_;
};

class BottomLeft : public BattleCornerScaler {
  public:
    BottomLeft() : BattleCornerScaler(BattleCorner::BottomLeft) {}
};
class BottomRight : public BattleCornerScaler {
  public:
    BottomRight() : BattleCornerScaler(BattleCorner::BottomRight) {}
};
class BottomLeftBattleUI : public BattleCornerScaler {
  public:
    BottomLeftBattleUI() : BattleCornerScaler(BattleCorner::BottomLeftBattleUI) {}
};
class BottomRightBattleUI : public BattleCornerScaler {
  public:
    BottomRightBattleUI() : BattleCornerScaler(BattleCorner::BottomRightBattleUI) {}
};
