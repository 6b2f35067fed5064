// The battle's flow: entry, stage start, opening lines, the volleys, the win
// watch, the two wins and the game over.

#include <algorithm>

#include "battle/camera_tools.h"
#include "battle/cell.h"
#include "battle/game_manager.h"
#include "battle/input_manager.h"
#include "battle/insignia_count.h"
#include "battle/player.h"
#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "model/game_math.h"
#include "model/game_utils.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/pool/object_pool.h"
#include "services/admob_manager.h"
#include "shell/app_event_manager.h"
#include "shell/effect_manager.h"
#include "shell/game_flow_manager.h"
#include "shell/popup_manager.h"
#include "shell/sound_effect_manager.h"
#include "shell/tutorial_manager.h"
#include "shell/ui_control_manager.h"

using GDM = GameDataManager;

namespace {
// The length of GetItemLevelsList, counted without building it: the loss
// test runs inside fixed steps, which must not allocate.
int UnitCount() {
    // Counts the entries above zero and caps the result at maxBattleCount: ranks 3, 0 and 1 give
    // 2.
    size_t n = 0;
    for (int rank : GDM::itemLevels) n += rank > 0 ? 1 : 0;
    return static_cast<int>(std::min(n, static_cast<size_t>(GameDefine::maxBattleCount)));
}

// Also false when there is no UI manager, so processFirstCreate then closes the stage by force.
bool OnBattlePanel() {
    UIControlManager* ui = UIControlManager::Instance();
    return ui && ui->currentPanelType == PanelType::BATTLE;
}

// Without an ad manager the answer is 0, the same as a timer that has run out: double gold is off,
// and a retry is no longer held back by its timer.
int RemainTimeSec(TimeType type) {
    AdmobManager* admob = AdmobManager::Instance();
    return admob ? admob->GetRemainTimeSec(type) : 0;
}

void ResetUseCounts() {
    GDM::airStrikeUseCount = 0;
    GDM::strengthenUseCount = 0;
    GDM::sprayedBulletUseCount = 0;
    GDM::penetrationBulletUseCount = 0;
    GDM::empUseCount = 0;
    GDM::specialWeaponVipUseCount = 0;
}

// The stat arrives as text; text that does not parse counts as 0, so the formulas that use it go
// on without the bonus.
int UpgradeStat(UpgradeLevelType type) {
    return GameMath::ParseInt(SpecDataManager::GetUpgradeStats(ToInt(type))).value_or(0);
}

void ReadCriticalStats() {
    GDM::criticalRatio = UpgradeStat(UpgradeLevelType::CriticalChanceLevel);
    GDM::criticalPower = UpgradeStat(UpgradeLevelType::CriticalPowerLevel);
}
}  // namespace

void GameManager::ResetStatics() {
// The flag list is itself a macro that applies its argument to each entry, so a flag added there
// is reset here with its own initial value. The two fields below are set by hand.
#define TREVANTA_BATTLE_FLAG_RESET_(type, name, init) name = init;
    TREVANTA_BATTLE_FLAGS(TREVANTA_BATTLE_FLAG_RESET_)
#undef TREVANTA_BATTLE_FLAG_RESET_
    penetraitWidth = 0.0f;
    beforeCombatPower = 0;
}

void GameManager::Init() {}

void GameManager::Start() {
    if (!fieldBuilt_) InitBattleGround();
}

void GameManager::Update() {
    // The move-holding timer of the volley stream.
    if (isRunTimer) {
        // Time is added first and then dropped if the grid is not moving, so the value only grows
        // across an unbroken grid move and is back at zero in the first update after it.
        timerForMoveGridHolding += Time::deltaTime();
        if (!isMoveGrid) timerForMoveGridHolding = 0.0f;
    }
}

// ---- Entry and stage start

void GameManager::FirstStartGame() {
    if (!fieldBuilt_) InitBattleGround();
    if (GDM::GetItemLevelsList().empty())
        Debug::LogWarning("GameManager: the board has no piece; the stage is lost at its start");
    // These run totals are cleared here and not in StartStage, so they carry over from one cleared
    // stage to the next and through Retry.
    GDM::destroyedEnemyCount = 0;
    GDM::earnedGold = 0;
    GDM::earnedJewel = 0;
    GDM::earnedGoldTrait = 0;
    GDM::earnedReputation = 0;
    GDM::playTime = 0.0f;
    ResetUseCounts();
    ReadCriticalStats();
    RefreshSpecialWeaponsButtons();
    RefreshSpecialWeaponVipButton();
    StartStage();
}

// Goes straight to StartStage, so the earned totals of the run are kept.
void GameManager::Retry() {
    StartStage();
}

void GameManager::StartStage() {
    // A new start supersedes a win still being handled.
    if (winRoutine_) StopRoutine(winRoutine_);
    winRoutine_ = {};
    // processStartGame waits a frame before it acts, so a second start in that time must stop the
    // first, or the stage would be set up twice.
    if (startGameRoutine_) StopRoutine(startGameRoutine_);
    startGameRoutine_ = StartRoutine(processStartGame());
}

Routine GameManager::processStartGame() {
    co_await NextFrame();
    // Pass and recall: disabled until the ammunition is spent.
    SetPassAndRecallEnabled(false);
    const int s = GDM::currentStage;
    // Stage numbers from 9991 to 999999 have no stage and lead back to the lobby. Larger numbers
    // pass this test and are set up below like the others.
    if (s >= 9991 && s <= 999999) {
        Debug::LogWarning("GameManager: stage " + std::to_string(s) +
                          " is past the last stage; back to the lobby");
        if (GameFlowManager* flow = GameFlowManager::Instance()) flow->StartGamePanel();
        GameOver(true);
        startGameRoutine_ = {};
        co_return;
    }
    // A block still listed from an earlier stage goes, unpaid.
    RemoveAllCells();

    if (TutorialManager* tutorial = TutorialManager::Instance())
        tutorial->CheckAndTurnOnTutorialInBattle();
    EventAnalyticsManager::SendGameStartEvent();
    AppEventManager::SendAppEventStageStart();
    // A loss is met inside a fixed step: its record and result popup are
    // readied here.
    AnalyticsRecord::Reserve(1);
    if (PopupManager* popups = PopupManager::Instance()) {
        popups->KeepSpare(PopupType::FailedPopup);
        popups->KeepSpare(PopupType::RetryPopup);
    }

    // Read once per stage: a reward timer that runs out during the stage does not change this flag
    // until the next start.
    GDM::isDoubleGold = RemainTimeSec(TimeType::DoubleGoldReward) > 0;
    const int episode = GameUtils::GetEpisode(s);
    GDM::isDestroyEnemyQuestCondition = episode >= GameUtils::GetQuestConditionEpisode() ||
                                        episode > 998 || GameUtils::IsBossStage();
    ReadCriticalStats();
    ResetUseCounts();
    isStrengthen = isSprayedBullet = isPenetrationBullet = false;
    // A grid move stopped by StopFieldRoutines never reaches its own line that lowers isMoveGrid.
    // Left up, the flag would make CheckAndCreateNewLine return at once in the new stage.
    isOutOfAmmo = isPassTurn = isMoveGrid = false;
    RefreshButtonColors();
    // This also ends the faster time scale that PassTurn may have left from the stage before.
    Time::SetTimeScale(static_cast<float>(SpecDataManager::GetBallSpeed()));

    // Each line made by CheckAndCreateNewLine takes one from this number, and a normal stage
    // cannot be won while such a line is still due. Endless play gets a supply too large to run
    // out in practice.
    extraLines = GDM::isEndless ? 1000000 : SpecDataManager::GetExtraLines(s);
    beforeCombatPower = GDM::combatPower;
    GDM::currentCombatPower = 0;
    GDM::currentFirePower = GameUtils::GetFirePower();
    InitExtraLineText();
    currentLine = 0;

    emptyProbability = static_cast<float>(SpecDataManager::GetEmptyProbability(s));
    const auto weights = GameUtils::GetBrickProbabilities(s);
    std::copy(weights.begin(), weights.end(), brickProbabilities.begin());
    // The draw in CreateBrick runs over the block weights plus the empty weight: weights adding up
    // to 60 with an empty weight of 40 give a total of 100. Both parts must come from the same
    // stage.
    float sum = 0.0f;
    for (float w : brickProbabilities) sum += w;
    maxCellProbability = sum + emptyProbability;

    InitBackgroundColor();
    CreateDecoSet();
    RefreshStageText();
    if (GDM::isEndless) RefreshExtraLineText();
    CreateStandbyRanks();
    // Both ends of the random block count start at the stage number; UpgradeCellCount then raises
    // each at its own pace.
    currentMinCellCount = currentMaxCellCount = s;
    if (!insigniaCount) CreateInsigniaCount();
    InitInsigniaCount();

    winPending_ = false;
    // Started before the win watch, because isDuringFirstCreating is what holds the watch back. A
    // field with no block and fewer than five lines would otherwise read as won.
    StartFieldRoutine(processFirstCreate(), firstCreateRoutine_);
    failed = success = false;
    if (checkSuccessRoutine_) StopRoutine(checkSuccessRoutine_);
    checkSuccessRoutine_ = StartRoutine(processCheckSuccess());
    startGameRoutine_ = {};
}

// Builds the opening field, then hands over to the shooter. Each line is awaited in turn, and the
// routine is listed as a field routine, so GameOver can stop it halfway.
Routine GameManager::processFirstCreate() {
    isAfterButtonClicked = false;
    isDuringCreateBossUndering = false;
    isDuringGameOver = false;
    isDuringAirStrike = false;
    isDuringNotEnoughJewel = false;
    isDuringFirstCreating = true;

    const int s = GDM::currentStage;
    const bool boss = s > GameDefine::bossLevelStart;
    // Stage 1 opens with 2 lines, stage 2 with 4, a stage above bossLevelStart with 7 and the
    // others with 5. Below five lines CheckCreateNewLineCondition stays false, so the first two
    // stages add nothing to their opening lines.
    const int lines = s == 1 ? 2 : s == 2 ? 4 : boss ? 7 : 5;
    if (!boss) {
        for (int i = 0; i < lines; ++i) co_await NextTurnCoroutine();
    } else {
        for (int i = 0; i < lines; ++i) co_await BossCreateCoroutine();
        // The boss is raised only after the last line has settled. The one-second wait below
        // covers the 0.8 second rise, so the underlings appear around a boss that is already in
        // place.
        co_await WaitSeconds(0.2f);
        MoveBoss();
        co_await WaitSeconds(1.0f);
        co_await BossUnderingCreateCoroutine();
    }
    firstCreateRoutine_ = {};
    // The user may have left the battle while the lines were being built; the stage is then closed
    // without a loss popup.
    if (!OnBattlePanel()) {
        GameOver(true);
        co_return;
    }
    // Must be zero before StartPlayer, since SetNextBalls uses it as the index of the unit to
    // load.
    nTurn = 0;
    isDuringFirstCreating = false;
    if (InputManager* input = inputManager.Get()) input->ResetStartPos();
    if (isTutorialReserved_9) {
        if (TutorialManager* tutorial = TutorialManager::Instance())
            tutorial->SetTutorial(TutorialType::TouchToStart_9);
    }
    StartPlayer();
    if (failed) co_return;  // no unit: the stage was lost at its first load
    if (Player* p = player.Get()) {
        p->StartTurn();
        p->SubscribeToInputManager();
    }
    MoveRankToStandbyPos();
    MoveAllStandbyRanks();
}

Routine GameManager::processCheckSuccess() {
    while (isDuringFirstCreating) co_await NextFrame();
    // Runs once a frame until either flag is set. SuccessGame and SuccessBossGame set success at
    // once, so a win is handled a single time although its effects come 0.1 seconds later.
    while (!failed && !success) {
        if (GameUtils::IsBossStage()) {
            if (CheckSuccessForBoss()) SuccessBossGame();
        } else if (CheckSuccess() && !CheckCreateNewLineCondition()) {
            SuccessGame();
        }
        co_await NextFrame();
    }
    checkSuccessRoutine_ = {};
}

// ---- The shooter and the volleys

void GameManager::StartPlayer() {
    Player* p = player.Get();
    if (!p) return;
    // The totals count over the whole stage, and SetNextBalls compares them to learn whether all
    // balls are back. They must be zero before the first unit is loaded.
    p->totalBallsCount = 0;
    p->totalStopedBallsCount = 0;
    p->transform().SetPosition(
        Vector3{bottomLimit.x, bottomLimit.y + 0.16f * stepX, bottomLimit.z});
    p->SetUpBalls();
    // Shown before the load, so a load that finds no unit can end the stage.
    DisplayPlayer(true);
    if (GameObject* bg = p->playerRankBg.Get()) bg->SetActive(true);
    SetNextBalls();
}

void GameManager::SetNextBalls() {
    Player* p = player.Get();
    if (!p) return;
    p->SetUpNewBalls();
    const std::vector<int> units = GDM::GetItemLevelsList();
    // Turn numbers are indexes into the unit list: with three units, turns 0, 1 and 2 load a
    // volley and turn 3 falls through to the out-of-ammo part.
    if (nTurn < static_cast<int>(units.size())) {
        const int r = units[static_cast<size_t>(nTurn)];
        const int n = SpecDataManager::GetCurrentAttack(r);
        const int pw = SpecDataManager::GetCurrentPower(r);
        const int u = UpgradeStat(UpgradeLevelType::TotalAttackPowerLevel);
        // The medal bonus is a percentage of base power plus upgrade. With a power of 40, an
        // upgrade of 10 and a medal value of 30 the bonus is 15, so each ball gets 65.
        const float bonusF = static_cast<float>(pw + u) * 0.01f *
                             static_cast<float>(SpecDataManager::GetMedalAddPower());
        const int power = pw + u + GameMath::RoundToIntHalfEven(bonusF);
        p->stopedBallsCount = 0;
        for (int i = 0; i < n; ++i) p->AddBall(power, r);
        return;
    }
    isOutOfAmmo = true;
    p->SetOutOfAmmoText();
    if (GameObject* bg = p->playerRankBg.Get()) bg->SetActive(false);
    if (SoundEffectManager* sound = SoundEffectManager::Instance()) sound->PlayOutOfAmmo();
    SetPassAndRecallEnabled(true);
    // Every ball may be back already (or none was made): nothing else would
    // ever ask for the loss.
    if (p->totalBallsCount == p->totalStopedBallsCount) CheckGameOver();
}

void GameManager::OnTurnEnded() {
    EndTimer();
    DewpawnCurrentStandbyRank();
    // Raised before the next step, because both the choice of the next unit and the loss test read
    // the new turn number.
    nTurn += 1;
    RefreshInsigniaCount();
    NextTurnWithDontCreateLine();
}

void GameManager::NextTurnWithDontCreateLine() {
    if (GameUtils::IsBossStage()) {
        CreateNewBossUnderings();
    } else {
        // Passing true asks for the block traits to be performed once no further line is due.
        CheckAndCreateNewLine(true);
    }
    SetNextBalls();
}

bool GameManager::EnableGameOver() const {
    // With three units this turns true at turn 3, when the last volley is over.
    return nTurn >= UnitCount();
}

// Repeats the tests of processCheckSuccess so that CheckGameOver, which may run before the watch's
// next frame, does not call a loss on a field that is already won.
bool GameManager::IsWinDue() const {
    if (isDuringFirstCreating) return false;
    if (GameUtils::IsBossStage()) return CheckSuccessForBoss();
    return CheckSuccess() && !CheckCreateNewLineCondition();
}

void GameManager::CheckGameOver() {
    // A win seen first stands.
    if (success || winPending_ || failed) return;
    if (IsWinDue()) return;
    if (EnableGameOver()) GameOver(false);
}

// Both walk `cells` in place (as LiveCells filters it): they run inside
// fixed steps, which must not allocate.
bool GameManager::CheckSuccess() const {
    // Dead blocks may still be listed, so they are skipped; an empty list counts as cleared.
    for (const Handle<Cell>& h : cells) {
        const Cell* c = h.Get();
        if (c && !c->IsDead()) return false;
    }
    return true;
}

bool GameManager::CheckSuccessForBoss() const {
    for (const Handle<Cell>& h : cells) {
        // Only the boss decides: living underlings do not hold back the win.
        const Cell* c = h.Get();
        if (c && !c->IsDead() && c->blockType == BlockType::Boss) return false;
    }
    return true;
}

void GameManager::SuccessGame() {
    // Ends the watch loop and makes CheckGameOver return, so no loss can slip in during the short
    // delay before the win is handled.
    success = true;
    winPending_ = true;
    winRoutine_ = Invoke(
        [this] {
            winPending_ = false;
            // Cleared before StartStage is reached, which would otherwise stop the very routine
            // that is running this code.
            winRoutine_ = {};
            // Tested before GameOver, because GameOver sets failed even on a win.
            if (!OnBattlePanel() || failed) return;
            GameOver(true);
            const int s = GDM::currentStage;
            if (GameUtils::GetStageInEpisode(s) == 10 &&
                GameUtils::GetEpisode(s) >= GameUtils::GetQuestConditionEpisode())
                GDM::questCompletion[QuestType::StageClear] += 1.0f;
            AppEventManager::SendAppEventStageEnd("clear");
            // Raised only after the quest count and the stage-end event, which are about the stage
            // just cleared.
            GDM::currentStage += 1;
            // Keeps the highest stage reached: clearing stage 5 again moves currentStage to 6 but
            // leaves a stored 12 alone.
            if (GDM::stage < GDM::currentStage) GDM::stage = GDM::currentStage;
            if (SoundEffectManager* sound = SoundEffectManager::Instance())
                sound->PlayMissionComplete();
            StartStage();
        },
        0.1f);
}

void GameManager::SuccessBossGame() {
    success = true;
    winPending_ = true;
    winRoutine_ = Invoke(
        [this] {
            winPending_ = false;
            winRoutine_ = {};
            if (failed) return;
            // Unlike SuccessGame, this path neither raises the stage number nor starts a stage; it
            // ends with the popup.
            GameOver(true);
            AppEventManager::SendAppEventStageEnd("clear");
            if (PopupManager* popups = PopupManager::Instance())
                popups->ShowPopup(PopupType::BossClearPopup);
        },
        0.1f);
}

// Tears the stage down after a loss, a win or a forced exit. With isForce set, the loss event and
// its popups are left out. The failed flag is set in every case and stays up until the next
// processStartGame clears it.
void GameManager::GameOver(bool isForce) {
    isDuringGameOver = true;
    EndTimer();
    DestroyDecoSet();
    // The stage's pending routines that change the field end with it.
    StopFieldRoutines();
    StopWeaponFlags();
    RemoveAllCells();
    if (Player* p = player.Get()) {
        // Input is cut off before the balls go, so the shooter takes no input while the field is
        // being cleared.
        p->UnsubscribeToInputManager();
        Player::isBallSpawning = false;
        p->DestroyAllBalls();
        p->RemoveAllDots();
    }
    if (!isForce) {
        if (PopupManager* popups = PopupManager::Instance()) {
            popups->HideCurrentPopup();
            AppEventManager::SendAppEventStageEnd("failed");
            // The plain failure popup is the fallback for when no retry is offered.
            if (!CheckAndShowRetryPopup()) popups->ShowPopup(PopupType::FailedPopup);
        } else {
            AppEventManager::SendAppEventStageEnd("failed");
        }
    }
    DisplayPlayer(false);
    DespawnAllStandbyRank();
    DespawnAllStandbyCell();
    DespawnInsigniaCount();
    failed = true;
}

bool GameManager::CheckAndShowRetryPopup() {
    AdmobManager* admob = AdmobManager::Instance();
    const bool ready = admob && admob->IsRewardAdsReady();
    const int s = GDM::currentStage;
    // A retry needs an expired retry timer, a loaded reward ad and a stage that is not endless.
    // The first stage of an episode gets no offer unless it is a boss stage.
    if (RemainTimeSec(TimeType::Retry) <= 0 && ready &&
        (GameUtils::IsBossStage() || GameUtils::GetStageInEpisode(s) > 1) && !GDM::isEndless) {
        if (PopupManager* popups = PopupManager::Instance()) {
            popups->ShowPopup(PopupType::RetryPopup);
            return true;
        }
    }
    return false;
}

void GameManager::PassTurn() {
    isPassTurn = true;
    // The faster time scale is not put back when the turn ends; the next processStartGame sets the
    // normal speed again.
    Time::SetTimeScale(passSpeed);
    if (EffectManager* effects = EffectManager::Instance()) effects->ShowFastEffect();
}

void GameManager::InitTimer() {
    timerForMoveGridHolding = 0.0f;
    isRunTimer = true;
}

void GameManager::EndTimer() {
    // The measured time is kept; InitTimer is what clears it.
    isRunTimer = false;
}

void GameManager::DisplayPlayer(bool isShown) {
    if (Player* p = player.Get()) p->gameObject().SetActive(isShown);
}

bool GameManager::IsScbscribed() const {
    Player* p = player.Get();
    return p && p->isSubscribed;
}

void GameManager::RemoveAllBallsByForce() {
    if (Player* p = player.Get()) p->RemoveAllBallsByForce();
    if (EffectManager* effects = EffectManager::Instance()) effects->ShowRefreshBallsEffect();
}

// ---- Routines that change the field

void GameManager::StartFieldRoutine(Routine routine, RoutineHandle& slot) {
    // Handles of finished routines are dropped at each start, so the list does not grow over a
    // long stage. The slot receives the new handle for callers that need to know this one routine.
    std::erase_if(fieldRoutines_, [this](RoutineHandle h) { return !IsRoutineRunning(h); });
    slot = StartRoutine(std::move(routine));
    if (slot) fieldRoutines_.push_back(slot);
}

bool GameManager::IsRoutineRunning(RoutineHandle h) const {
    return h && Engine::Current().routines().IsRunning(h);
}

void GameManager::StopFieldRoutines() {
    std::vector<RoutineHandle> routines;
    // The list is emptied before any routine is stopped, so a change to it in the meantime cannot
    // disturb the loop.
    routines.swap(fieldRoutines_);
    for (RoutineHandle h : routines) StopRoutine(h);
    // A routine stopped halfway cannot lower its own flag. Left up, isDuringFirstCreating would
    // keep the win watch waiting and IsWinDue false.
    if (firstCreateRoutine_) isDuringFirstCreating = false;
    firstCreateRoutine_ = {};
    bossUnderingRoutine_ = {};
    isDuringCreateBossUndering = false;
}
