#pragma once
// The lobby's board panel: it builds the board when it first wakes and
// counts a lobby entry each time it shows.

#include "platform/core/object.h"

class GameBoardPanel : public Behaviour {
  public:
    void Awake() override;
    void OnEnable() override;
};
