// The battle field laid out from the camera, the HUD's stage label and badge,
// the background and its decorations, and the queue of units waiting to fire.

#include <algorithm>

#include "battle/camera_tools.h"
#include "battle/game_manager.h"
#include "battle/insignia_count.h"
#include "battle/player.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/localization_text.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/pool/object_pool.h"
#include "platform/tween/tween.h"
#include "platform/ui/camera.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite_renderer.h"
#include "shell/sprite_manager.h"

using GDM = GameDataManager;

namespace {
void SetPosition(Handle<GameObject> h, Vector3 p) {
    if (GameObject* g = h.Get()) g->transform().localPosition = p;
}
void SetLocalScale(Handle<GameObject> h, Vector3 s) {
    if (GameObject* g = h.Get()) g->transform().localScale = s;
}
void SetBoxSize(Handle<GameObject> h, Vector2 size) {
    if (GameObject* g = h.Get()) {
        if (auto* box = g->GetComponent<BoxCollider2D>()) box->size = size;
    }
}
// Gives the world position, while SetPosition writes the local one; a missing object counts as the
// origin.
Vector3 PositionOf(Handle<GameObject> h) {
    GameObject* g = h.Get();
    return g ? g->transform().position() : Vector3{};
}
// Shows or hides a marker's picture (the object stays where it is).
void ShowPicture(GameObject& marker, bool shown) {
    if (auto* r = marker.GetComponent<SpriteRenderer>()) r->SetEnabled(shown);
}
void SetText(Handle<Text> h, const std::string& s) {
    if (Text* t = h.Get()) t->text = s;
}
}  // namespace

// ---- Field set-up

void GameManager::InitBattleGround() {
    // Can run again for a new screen size. The order matters: the screen rectangle gives SetUpGrid
    // the step, SetUpLevelBounds places the walls from that step, and SetUpPlayer hands the
    // shooter the same step and rectangle.
    Debug::Log("GameManager: InitBattleGround");
    fieldBuilt_ = true;
    numberOfRow = numberOfColumn = 9;
    if (cellColors.empty()) {
        // The colour bands need at least one colour.
        Debug::LogWarning("GameManager: the scene gives no block colours; using white");
        cellColors.push_back(Color::white());
    }
    screenRect = CameraTools::GetScreenRect();
    SetUpGrid();
    SetUpLevelBounds();
    SetUpPlayer();
    RefreshSpecialWeaponVipButton();
}

void GameManager::SetUpGrid() {
    const float w = screenRect.width;
    const float h = screenRect.height;
    // One step is a ninth of the shorter screen side: a 9 by 16 rectangle gives a step of 1 and a
    // splash radius of 1.8.
    stepX = std::min(w, h) / 9.0f;
    stepXForException = std::min(CameraTools::widthForException, h) / 9.0f;
    penetraitWidth = 1.8f * stepX;
    if (!gridContainer) {
        GameObject& grid = gameObject().scene().CreateGameObject("Grid");
        gridContainer = grid.handle();
    }
    cells.clear();
}

void GameManager::SetUpLevelBounds() {
    Camera* camera = Camera::main();
    const float a = camera ? camera->usableOrthographicSize() : Camera::kDefaultOrthographicSize;
    const float s = stepX;
    const float w = screenRect.width;
    const float h = screenRect.height;
    // The height left beyond ten steps, split 0.52 below the field and 0.48 above. With a
    // half-height of 8, a step of 1 and a rectangle from -8 to 8, slack is 6, the bottom limit is
    // -4.88 and the top 5.12, exactly ten steps apart.
    const float slack = 2.0f * a - 10.0f * s;
    const float yMin = screenRect.yMin();
    const float yMax = screenRect.yMax();

    bottomLimit = Vector3{0.0f, yMin + 0.52f * slack, 0.0f};
    SetBoxSize(topWall, {w + 1.0f, 0.25f * s});
    SetBoxSize(bottomWall, {w + 1.0f, 0.25f * s});
    SetBoxSize(leftWall, {0.25f * s, h + 1.0f});
    SetBoxSize(rightWall, {0.25f * s, h + 1.0f});
    const Vector3 top{0.0f, yMax - 0.48f * slack, 0.0f};
    // Lowered by half the box's 0.25-step thickness, so that its upper face meets bottomLimit.
    const Vector3 bottom{bottomLimit.x, bottomLimit.y - 0.125f * s, 0.0f};
    SetPosition(topWall, top);
    SetPosition(bottomWall, bottom);
    SetPosition(topLine, top);
    SetPosition(bottomLine, bottom);
    SetLocalScale(topLine, {10.0f * w, 0.5f, 1.0f});
    SetLocalScale(bottomLine, {10.0f * w, 0.5f, 1.0f});
    const Vector3 bgScale{10.0f * s, 11.25f * s, 0.0f};
    const Vector3 mid{0.0f, (top.y + bottom.y) * 0.5f, 0.0f};
    SetLocalScale(background, bgScale);
    SetLocalScale(backgroundToneDown, bgScale);
    SetPosition(background, mid);
    SetPosition(backgroundToneDown, mid);
    SetLocalScale(backgroundGreen, {CameraTools::widthForException + 1.111f, h + 1.111f, 0.0f});
    // The side walls stand 4.5 steps either side of the centre: half of the ten-step background
    // less half a step.
    SetPosition(leftWall, {0.5f * s - bgScale.x * 0.5f, 0.0f, 0.0f});
    SetPosition(rightWall, {bgScale.x * 0.5f - 0.5f * s, 0.0f, 0.0f});
    // Reads the wall positions back, so it must follow their placement. The ends are the walls'
    // inner faces, half a thickness in: -4.375 and 4.375 for a step of 1.
    if (Player* p = player.Get()) {
        Player::topEnd = top.y;
        p->leftEnd = PositionOf(leftWall).x + 0.125f * s;
        p->rightEnd = PositionOf(rightWall).x - 0.125f * s;
    }
    // Half a step under the top line. For a width of nine steps, x is -4.5 - 1.5 = -6 steps, so
    // whole-step offsets from the origin fall midway between the physics lines.
    const Vector3 gridOrigin{-w / 2.0f - 1.5f * s, yMax - 0.5f * s - 0.48f * slack, 0.0f};
    SetPosition(gridContainer, gridOrigin);
    // Broad-phase lines between the blocks, so each block sits in one cell.
    Physics2D::SetGrid(s, Vector2{0.5f * s, gridOrigin.y + 0.5f * s});
}

void GameManager::SetUpPlayer() {
    Player* p = player.Get();
    if (!p) return;
    const float s = stepX;
    // The scene's scale is captured once, because it is overwritten just below. Scaling the
    // current value at each layout would compound: a step of 0.5 applied twice would give 0.25
    // instead of 0.5.
    if (!playerBaseScaleKnown_) {
        playerBaseScale_ = p->transform().localScale;
        playerBaseScaleKnown_ = true;
    }
    const Vector3 base = playerBaseScale_;
    p->transform().localScale = Vector3{base.x * s, base.y * s, base.z * s};
    p->Speed = speed;
    p->SpawnFrequency = spawnFrequency;
    p->BallScale = s;
    p->ScreenRect = screenRect;
    p->SetUpTrajectoryDots();
    // Disconnecting before connecting keeps a single listener after a repeated layout, so one
    // volley end calls OnTurnEnded once.
    turnEndedConnection_.Disconnect();
    turnEndedConnection_ = p->TurnEnded.Connect(*this, [this] { OnTurnEnded(); });
}

// ---- HUD texts

std::string GameManager::StageLabelText() {
    const int s = GDM::currentStage;
    // Endless operations are settled first, so the boss test and episode numbers do not apply to
    // them; a type without its own case gets the jewel dungeon label.
    if (GDM::isEndless) {
        switch (GDM::specialOperationType) {
            case SpecialOperationType::GoldSupply:
                return LocalizationText::GetText("GOLD_SUPPLY_OPERATION");
            case SpecialOperationType::BattleOfHonor:
                return LocalizationText::GetText("BATTLE_OF_HONOR");
            case SpecialOperationType::KillingField:
                return LocalizationText::GetText("KILLING_FIELD");
            case SpecialOperationType::Ftx:
                return LocalizationText::GetText("COMBAT_POWER_VALUATION") + "\n" +
                       GameUtils::FormatComma(GDM::currentCombatPower);
            default:
                return LocalizationText::GetText("JEWEL_DUNGEON");
        }
    }
    if (GameUtils::IsBossStage())
        return LocalizationText::GetText("BOSS") + "\n" + std::to_string(GameUtils::GetBossStage());
    return LocalizationText::GetText("STAGE") + "\n" + std::to_string(GameUtils::GetEpisode(s)) +
           " - " + std::to_string(GameUtils::GetStageInEpisode(s));
}

// Both outputs are cleared first, so empty strings mean no badge: RefreshExtraLineText hides the
// image when both are empty.
void GameManager::ExtraLineTexts(int line, int extra, std::string& label, std::string& value) {
    label.clear();
    value.clear();
    if (GDM::isEndless) {
        switch (GDM::specialOperationType) {
            case SpecialOperationType::GoldSupply:
                label = LocalizationText::GetText("EARNED_GOLD");
                value = GameUtils::FormatComma(GDM::earnedGold);
                break;
            case SpecialOperationType::BattleOfHonor:
                label = LocalizationText::GetText("EARNED_REPUTATION");
                value = GameUtils::FormatComma(GDM::earnedReputation);
                break;
            case SpecialOperationType::KillingField:
                label = LocalizationText::GetText("DESTROYED_ENEMY_COUNT");
                value = GameUtils::FormatComma(GDM::destroyedEnemyCount);
                break;
            case SpecialOperationType::Ftx:
                label = LocalizationText::GetText("COMBAT_POWER");
                value = GameUtils::FormatComma(GDM::combatPower);
                break;
            default:
                label = LocalizationText::GetText("POPUP_FAILED_DESC_JEWEL");
                value = GameUtils::FormatComma(GDM::earnedJewel);
                break;
        }
        return;
    }
    if (line >= 7 && extra > 0 && !GameUtils::IsBossStage()) {
        label = LocalizationText::GetText("REMAIN_LINES");
        value = std::to_string(extra);
    }
}

void GameManager::RefreshStageText() {
    SetText(stageText, StageLabelText());
}

void GameManager::RefreshExtraLineText() {
    std::string label, value;
    ExtraLineTexts(currentLine, extraLines, label, value);
    SetText(extraLinesText, label);
    SetText(extraLinesCountText, value);
    if (Image* img = extraLinesImage.Get())
        img->gameObject().SetActive(!label.empty() || !value.empty());
}

void GameManager::InitExtraLineText() {
    if (Image* img = extraLinesImage.Get()) img->gameObject().SetActive(false);
    SetText(extraLinesText, {});
    SetText(extraLinesCountText, {});
}

// ---- Background and decorations

void GameManager::InitBackgroundColor() {
    GameObject* bg = backgroundToneDown.Get();
    SpriteManager* sprites = SpriteManager::Instance();
    if (!bg || !sprites) return;
    if (auto* r = bg->GetComponent<SpriteRenderer>())
        r->sprite = sprites->GetBgSprite(GDM::currentStage);
}

void GameManager::CreateDecoSet() {
    GameObject* parent = backgroundToneDown.Get();
    // Appends to decoSet without clearing it, so an earlier set has to go through DestroyDecoSet
    // first or both stay on the field.
    if (!parent || !decoPrefab) return;
    struct Band {
        int n;
        float x, yLo, yHi;
    };
    // One row per theme: the count, the reach to either side and the vertical range, in the
    // background's local units. On a background scaled to 10 steps, a reach of 0.4 is 4 steps from
    // the middle.
    static constexpr Band kBands[] = {
        {3, 0.4f, -0.4f, 0.4f},  {3, 0.4f, -0.4f, 0.4f},   {1, 0.35f, -0.25f, 0.25f},
        {4, 0.3f, -0.3f, 0.38f}, {2, 0.4f, -0.35f, 0.35f}, {2, 0.35f, -0.35f, 0.35f},
    };
    // Keeps the table index in range: theme 0 uses the first row and theme 7 the sixth.
    const int t = std::clamp(GameUtils::GetThemeIndex(GDM::currentStage), 1, 6);
    const Band& band = kBands[t - 1];
    Scene& scene = gameObject().scene();
    RandomStream& cosmetic = Random::Cosmetic();
    for (int i = 0; i < band.n; ++i) {
        const float x = cosmetic.Range(-band.x, band.x);
        const float y = cosmetic.Range(band.yLo, band.yHi);
        GameObject& deco = scene.Instantiate(decoPrefab, parent);
        deco.transform().localPosition = Vector3{x, y, 0.0f};
        decoSet.push_back(deco.handle());
    }
}

void GameManager::DestroyDecoSet() {
    for (size_t i = decoSet.size(); i-- > 0;) {
        if (GameObject* g = decoSet[i].Get()) g->scene().Destroy(g);
    }
    decoSet.clear();
}

// ---- Unit queue

Vector3 GameManager::GetPositionForStandbyRanks(int index) const {
    // Slots run rightwards from the left wall, 0.9 of a step apart before division by the screen
    // ratio. With a step of 1, an exception width of 9, a ratio of 1 and the wall at -4.5, slot 0
    // is at 0.9 - 0.45 - 4.5 + 0.1 = -3.95 and slot 1 at -3.05. The walls must be placed before
    // this is called.
    const float x =
        stepXForException *
            ((static_cast<float>(index + 1) * 0.9f - 0.05f * CameraTools::widthForException) /
             GameUtils::GetScreenRatio()) +
        PositionOf(leftWall).x + 0.1f;
    const float y = PositionOf(bottomWall).y - 0.78f;
    return Vector3{x, y, 0.0f};
}

void GameManager::CreateStandbyRanks() {
    ObjectPool* p = pool.Get();
    GameObject* root = standbyRankRoot.Get();
    if (!p || !root) return;
    SpriteManager* sprites = SpriteManager::Instance();
    const std::vector<int> units = GDM::GetItemLevelsList();
    // Slots past this limit are still spawned, but not drawn. With the right wall at 4.5 the limit
    // is 3.6: at a spacing of 0.9 from -3.95, slot 8 at 3.25 shows and slot 9 at 4.15 is hidden.
    const float hideX = PositionOf(rightWall).x - 0.9f;
    for (size_t i = 0; i < units.size(); ++i) {
        const int n = static_cast<int>(i);
        const Vector3 slot = GetPositionForStandbyRanks(n);
        GameObject* rank = p->Spawn("StandbyRank", root);
        if (rank) {
            if (auto* r = rank->GetComponent<SpriteRenderer>()) {
                r->sortingOrder = 100 - n;
                const std::string name = GameUtils::GetRankImageNameByLang(units[i]);
                r->sprite = sprites ? sprites->CheckAndLoadSprite(name) : name;
            }
            rank->transform().localScale = Vector3{0.3f, 0.3f, 0.3f};
            rank->transform().localPosition = slot;
            ShowPicture(*rank, slot.x <= hideX);
            // The marker and its rank are added together, so the two lists keep matching indexes
            // even when a spawn fails.
            standbyList.push_back(rank->handle());
            standbyRanks.push_back(units[i]);
        }
        GameObject* cell = p->Spawn("StandbyCell", root);
        if (cell) {
            cell->transform().localScale = Vector3{0.5f, 0.5f, 0.5f};
            cell->transform().localPosition = slot;
            ShowPicture(*cell, slot.x <= hideX);
            standbyCellList.push_back(cell->handle());
        }
    }
}

void GameManager::MoveRankToStandbyPos() {
    if (standbyList.empty()) return;
    GameObject* front = standbyList.front().Get();
    Player* p = player.Get();
    if (!front || !p) return;
    Vector3 target = p->transform().position();
    // Aims at the shooter's rank background when there is one, else at the shooter itself. The
    // front marker stays listed until DewpawnCurrentStandbyRank removes it.
    if (GameObject* bg = p->playerRankBg.Get()) target = bg->transform().position();
    target.z = 0.0f;
    Tween::Move(front->transform(), target, 0.2f);
    Tween::Scale(front->transform(), 0.25f, 0.2f);
}

void GameManager::MoveAllStandbyRanks() {
    const float hideX = PositionOf(rightWall).x - 0.6f;
    // Starts at 1 because MoveRankToStandbyPos handles the front marker; marker k goes to slot k -
    // 1. This counts on the front still being listed, so it has to run before
    // DewpawnCurrentStandbyRank.
    for (size_t k = 1; k < standbyList.size(); ++k) {
        GameObject* marker = standbyList[k].Get();
        if (!marker) continue;
        // Judged from where the marker stands before this move: with the right wall at 4.5 the
        // limit is 3.9, so one at 4.15 stays hidden during its slide.
        ShowPicture(*marker, marker->transform().position().x <= hideX);
        Tween::Move(marker->transform(), GetPositionForStandbyRanks(static_cast<int>(k) - 1), 0.2f);
    }
}

// Removes the first entry of both lists even if its object has already gone, so the next unit
// becomes the front and the ranks stay aligned.
void GameManager::DewpawnCurrentStandbyRank() {
    if (standbyList.empty()) return;
    if (GameObject* front = standbyList.front().Get()) PoolManager::Despawn(*front);
    standbyList.erase(standbyList.begin());
    if (!standbyRanks.empty()) standbyRanks.erase(standbyRanks.begin());
}

void GameManager::DespawnAllStandbyRank() {
    for (const Handle<GameObject>& h : standbyList) {
        if (GameObject* g = h.Get()) PoolManager::Despawn(*g);
    }
    standbyList.clear();
    standbyRanks.clear();
}

void GameManager::DespawnAllStandbyCell() {
    for (const Handle<GameObject>& h : standbyCellList) {
        if (GameObject* g = h.Get()) PoolManager::Despawn(*g);
    }
    standbyCellList.clear();
}

void GameManager::DespawnInsigniaCount() {
    if (GameObject* g = insigniaCountTr.Get()) PoolManager::Despawn(*g);
    // Both handles are dropped, so later calls to InitInsigniaCount and RefreshInsigniaCount leave
    // the despawned counter alone.
    insigniaCountTr.Reset();
    insigniaCount.Reset();
}

void GameManager::CreateInsigniaCount() {
    ObjectPool* p = pool.Get();
    GameObject* root = standbyRankRoot.Get();
    if (!p || !root) return;
    GameObject* counter = p->Spawn("InsigniaCount", root);
    if (!counter) return;
    // The counter sits up and to the right of the first cell, so CreateStandbyRanks must run
    // first; without a cell it keeps the position it was spawned with.
    if (!standbyCellList.empty()) {
        if (GameObject* first = standbyCellList.front().Get()) {
            const Vector3 at = first->transform().localPosition;
            counter->transform().localPosition = Vector3{at.x + 0.2823f, at.y + 0.5f, 0.0f};
        }
    }
    insigniaCountTr = counter->handle();
    if (auto* c = counter->GetComponent<InsigniaCount>()) insigniaCount = Handle<InsigniaCount>(c);
}

void GameManager::InitInsigniaCount() {
    if (InsigniaCount* c = insigniaCount.Get()) c->Init();
}

void GameManager::RefreshInsigniaCount() {
    if (InsigniaCount* c = insigniaCount.Get()) c->Refresh(nTurn);
}
