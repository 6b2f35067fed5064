#pragma once
// The counter of units left beside the unit queue: "left / all".

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"

class TextMesh;

class InsigniaCount : public Behaviour {
  public:
    Handle<TextMesh> textMesh;
    int maxCount = 0;

    void Awake() override;
    void OnEnable() override;
    void Init();
    void Refresh(int nTurn);
    std::string text() const;

    static std::string FormatCount(int left, int all);

  private:
    void SetText(int left);
};
