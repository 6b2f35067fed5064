/*
 * Empties the installed hooks and disconnects the refresh signal, so the model's unset answers
 * apply again.
 */
#include "model/model_hooks.h"

void ModelHooks::ResetForTests() {
    remainTimeSec = nullptr;
    setMobilizationOrderActiveGapTime = nullptr;
    passTurnSpeed = nullptr;
    seasonEvent = nullptr;
    pieceRankInCell = nullptr;
    powerBandColor = nullptr;
    capacityRefreshRequested.DisconnectAll();
}
