/*
 * Lets a script start a battle, aim the shooter and read the battle's state as JSON. Registration
 * ties three handlers to the command table; they work on the live managers and the static game
 * data, not on copies. A start checks everything first, then closes what is open, sets the stage
 * globals and switches the panel last. The dump ends with a hash of its own content, so two states
 * can be compared by one string.
 */
#include "battle/battle_commands.h"

#include <cmath>
#include <cstdio>

#include "battle/ball.h"
#include "battle/cell.h"
#include "battle/controls_commands.h"
#include "battle/game_manager.h"
#include "battle/insignia_count.h"
#include "battle/player.h"
#include "model/enums_battle.h"
#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "platform/automation/input_driver.h"
#include "platform/automation/script_commands.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/ui/camera.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text_mesh.h"
#include "services/admob_manager.h"
#include "shell/app_event_manager.h"
#include "shell/effect_manager.h"
#include "shell/game_flow_manager.h"
#include "shell/popup_manager.h"
#include "shell/ui_control_manager.h"

using GDM = GameDataManager;

// Each byte is mixed in by xor first and multiplied after; swapping the two gives a different
// hash. The unsigned arithmetic wraps at 64 bits, which the algorithm relies on.
std::string Fnv1a64Hex(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ULL;
    // Read as unsigned, so bytes above 127 are not sign-extended into the upper bits of h.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    // 16 digits plus the terminating zero; the format pads with leading zeros, so the length is
    // constant.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Every refusal comes before the first change, so a false return leaves popups, a running battle
// and the stage globals as they were. An empty operation means a normal or boss stage, chosen by
// the stage number.
bool StartBattleFromScript(int stage, std::string_view operation, std::string& error) {
    SpecialOperationType op = SpecialOperationType::None;
    if (!operation.empty()) {
        auto parsed = ParseEnum<SpecialOperationType>(operation);
        if (!parsed) {
            error = "battle: no special operation called " + std::string(operation);
            return false;
        }
        op = *parsed;
    }
    if (stage < 1) {
        error = "battle takes a stage of 1 or more";
        return false;
    }
    if (GDM::GetItemLevelsList().empty()) {
        Debug::LogWarning("battle: refused, the board has no piece");
        error = "battle: the board has no piece to fight with";
        return false;
    }
    UIControlManager* ui = UIControlManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!ui || !gm) {
        error = "battle: the battle is not built";
        return false;
    }
    if (PopupManager* popups = PopupManager::Instance()) popups->HideAllPopups();
    if (ui->currentPanelType == PanelType::BATTLE) {
        // Leave the running battle as the confirmed quit does.
        if (!gm->failed) AppEventManager::SendAppEventStageEnd("abort");
        if (GameFlowManager* flow = GameFlowManager::Instance()) flow->StartGamePanel();
        // Read again after the flow call, so a battle already marked failed by then is not ended a
        // second time.
        if (!gm->failed) gm->GameOver(true);
    }
    // The globals are written after the old battle has ended and before ChangePanel, so the old
    // one closes under its own stage and whatever the panel change starts finds the new values.
    GDM::currentStage = stage;
    // A special operation wins over the stage number: even a stage above bossLevelStart runs as
    // endless here. Only DiamondSupply also sets the jewel dungeon flag.
    if (op != SpecialOperationType::None) {
        GDM::isEndless = true;
        GDM::isJewelDungeon = op == SpecialOperationType::DiamondSupply;
        GDM::specialOperationType = op;
    } else if (stage > GameDefine::bossLevelStart) {
        GDM::isEndless = false;
        GDM::specialOperationType = SpecialOperationType::None;
        // The offset starts at 1, for the stage right after bossLevelStart. No timer is started
        // when BossTimeType has no value for it.
        if (auto timer = BossTimeType(stage - GameDefine::bossLevelStart)) {
            if (AdmobManager* admob = AdmobManager::Instance()) admob->StartTimeData(*timer);
        }
    } else {
        GDM::isEndless = false;
        GDM::isJewelDungeon = false;
        GDM::specialOperationType = SpecialOperationType::None;
    }
    ui->ChangePanel(PanelType::BATTLE);
    return true;
}

namespace {
// True between the first aim and the next "aim off", which makes a series of aims one continuous
// drag.
bool aimHeld = false;

nlohmann::json V(float f) {
    return static_cast<double>(f);
}

std::string TextOf(const Handle<Text>& h) {
    Text* t = h.Get();
    return t ? t->text : std::string();
}
}  // namespace

// Reads the state into one JSON object without stepping the game. Managers are fetched only once
// HasInstance confirms them, and a missing one shows up as a default, a null or an absent key. The
// per-battle keys such as nTurn and stageText exist only when there is a GameManager.
nlohmann::json DumpBattle() {
    using nlohmann::json;
    json j;
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    UIControlManager* ui = UIControlManager::HasInstance() ? UIControlManager::Instance() : nullptr;
    const bool battlePanel = ui && ui->currentPanelType == PanelType::BATTLE;
    // A lost battle counts as inactive even while its panel is still up.
    j["active"] = gm && battlePanel && !gm->failed;
    j["panel"] = ui ? std::string(ToString(ui->currentPanelType)) : std::string("GAME");
    j["currentStage"] = GDM::currentStage;
    j["stage"] = GDM::stage;
    j["isEndless"] = GDM::isEndless;
    j["specialOperationType"] = std::string(ToString(GDM::specialOperationType));
    j["units"] = GDM::GetItemLevelsList();
    json flags = json::object();
// Expands once per entry of the battle flag list, with the flag's name as the key, so a flag added
// to that list appears in the dump with no edit here.
#define TREVANTA_DUMP_FLAG_(type, name, init) flags[#name] = GameManager::name;
    TREVANTA_BATTLE_FLAGS(TREVANTA_DUMP_FLAG_)
#undef TREVANTA_DUMP_FLAG_
    j["flags"] = flags;
    j["timeScale"] = V(Time::timeScale());
    json cells = json::array();
    // Stays null when there is no manager or no live player, which tells that case apart from a
    // player that is merely hidden.
    json player = nullptr;
    json balls = json::array();
    json standby = json::array();
    if (gm) {
        j["nTurn"] = gm->nTurn;
        j["success"] = gm->success;
        j["failed"] = gm->failed;
        j["currentLine"] = gm->currentLine;
        j["extraLines"] = gm->extraLines;
        j["currentMinCellCount"] = gm->currentMinCellCount;
        j["currentMaxCellCount"] = gm->currentMaxCellCount;
        for (Cell* c : gm->LiveCells()) {
            const Vector3 p = c->Position();
            cells.push_back({{"gridX", c->gridX},
                             {"gridY", c->gridY},
                             {"enemyType", std::string(ToString(c->enemyType))},
                             {"blockType", std::string(ToString(c->blockType))},
                             {"blockTrait", std::string(ToString(c->blockTrait))},
                             {"count", c->Count()},
                             {"maxCount", c->maxCount},
                             {"rewardGold", c->rewardGold},
                             {"x", V(p.x)},
                             {"y", V(p.y)}});
        }
        if (Player* p = gm->player.Get()) {
            const Vector3 pos = p->transform().position();
            TextMesh* counter = p->nRemainingBalls.Get();
            player = {{"x", V(pos.x)},
                      {"y", V(pos.y)},
                      {"shown", p->gameObject().activeInHierarchy()},
                      {"power", p->power},
                      {"rank", p->rank},
                      {"counter", counter ? counter->text : std::string()},
                      {"totalBallsCount", p->totalBallsCount},
                      {"totalStopedBallsCount", p->totalStopedBallsCount},
                      {"isBallSpawning", Player::isBallSpawning}};
            for (const Handle<Ball>& h : p->balls) {
                Ball* b = h.Get();
                // Dead handles are skipped, so this array can be shorter than the player's list
                // and its indexes need not match.
                if (!b) continue;
                const Vector3 bp = b->transform().position();
                balls.push_back({{"x", V(bp.x)},
                                 {"y", V(bp.y)},
                                 {"dx", V(b->Direction.x)},
                                 {"dy", V(b->Direction.y)},
                                 {"speed", V(b->Speed)}});
            }
        }
        for (size_t i = 0; i < gm->standbyList.size(); ++i) {
            GameObject* g = gm->standbyList[i].Get();
            auto* r = g ? g->GetComponent<SpriteRenderer>() : nullptr;
            // The ranks sit in a parallel list that may be shorter; a missing one is written as 0.
            // Shown needs a live object, an enabled renderer and active parents.
            standby.push_back({{"rank", i < gm->standbyRanks.size() ? gm->standbyRanks[i] : 0},
                               {"shown", r != nullptr && r->enabled() && g->activeInHierarchy()}});
        }
        j["stageText"] = TextOf(gm->stageText);
        Image* badge = gm->extraLinesImage.Get();
        j["extraLinesShown"] = badge != nullptr && badge->gameObject().activeSelf();
        j["extraLinesText"] = TextOf(gm->extraLinesText);
        j["extraLinesCountText"] = TextOf(gm->extraLinesCountText);
        InsigniaCount* count = gm->insigniaCount.Get();
        j["insigniaCount"] = count ? json(count->text()) : json(nullptr);
        j["decorations"] = gm->decoSet.size();
    }
    // Set outside the manager block, so these four keys are there in every dump, empty or null
    // when no battle exists.
    j["cells"] = cells;
    j["player"] = player;
    j["balls"] = balls;
    j["standby"] = standby;
    PopupManager* popups = PopupManager::HasInstance() ? PopupManager::Instance() : nullptr;
    j["popup"] = popups && popups->HasPopup() ? json(std::string(ToString(popups->TopType())))
                                              : json(nullptr);
    EffectManager* effects = EffectManager::HasInstance() ? EffectManager::Instance() : nullptr;
    j["effects"] = effects ? effects->GetEffectCount() : 0;
    j["coin"] = GDM::coin;
    j["jewel"] = GDM::jewel;
    j["reputation"] = GDM::reputation;
    j["destroyedEnemyCount"] = GDM::destroyedEnemyCount;
    j["earnedGold"] = GDM::earnedGold;
    j["earnedJewel"] = GDM::earnedJewel;
    j["earnedGoldTrait"] = GDM::earnedGoldTrait;
    j["earnedReputation"] = GDM::earnedReputation;
    // The text is dumped before the hash key is added, so the hash covers all other fields and not
    // itself. To check it, remove "hash" and dump again in the same compact form. Any new field
    // must be added above this line to be covered.
    j["hash"] = Fnv1a64Hex(j.dump());
    return j;
}

// The aim handler keeps a reference to the input driver, so the driver must outlive the registered
// commands. Registering again forgets a held aim.
void RegisterBattleCommands(ScriptCommands& commands, InputDriver& input) {
    aimHeld = false;
    commands.AddDump("battle", [] { return DumpBattle(); });
    RegisterControlsCommands(commands);
    auto battle = [](const ScriptCommands::Args& a, std::string& error) {
        long long stage = 0;
        // Parsed as a long long and bounded before the cast; 2000000000 still fits a 32-bit int,
        // whose maximum is 2147483647. A bad number returns false without a reason of its own.
        if (!ScriptCommands::ParseInt(a[0], stage) || stage < 1 || stage > 2000000000) return false;
        return StartBattleFromScript(static_cast<int>(stage), a.size() == 2 ? a[1] : "", error);
    };
    // STAGE, or STAGE and OPERATION.
    commands.Add("battle", "STAGE [OPERATION]", -2, battle);
    commands.Add(
        "aim", "DEGREES or off", 1, [&input](const ScriptCommands::Args& a, std::string& error) {
            Camera* camera = Camera::main();
            GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
            Player* player = gm ? gm->player.Get() : nullptr;
            // Handled before the number is parsed and before the shooter is required, so a held
            // pointer can be released even after the battle is gone; the release then lands at 0,
            // 0.
            if (a[0] == "off") {
                Vector2 at{};
                if (camera && player) at = camera->WorldToScreen(player->transform().position());
                input.ReleaseAt(at.x, at.y);
                aimHeld = false;
                return true;
            }
            double degrees = 0;
            if (!ScriptCommands::ParseDouble(a[0], degrees)) return false;
            if (!camera || !player) {
                error = "aim: there is no shooter";
                return false;
            }
            // The angle runs counter-clockwise from the right. 90 gives cos 0 and sin 1, so the
            // target is 2 units straight above the shooter; 180 puts it 2 units to the left.
            const float rad = static_cast<float>(degrees * 3.14159265358979323846 / 180.0);
            const Vector3 origin = player->transform().position();
            const Vector3 target{origin.x + 2.0f * std::cos(rad), origin.y + 2.0f * std::sin(rad),
                                 0.0f};
            const Vector2 screen = camera->WorldToScreen(target);
            // Only the first aim presses. Later ones move the pointer that is already down, since
            // another press would begin a new gesture.
            if (aimHeld) {
                input.MoveTo(screen.x, screen.y);
            } else {
                input.PressAt(screen.x, screen.y);
                aimHeld = true;
            }
            return true;
        });
}
