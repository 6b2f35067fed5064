/*
 * Shows banners and reward icons under effectRoot, pooled battle effects under background, and one
 * reusable circle under circleRoot. A reward is added to the GameDataManager balance at once;
 * icons then fly to the counter, and jewelForShow or goldForShow climbs with each landing while
 * the queues track icons in flight. World effects are spawned from effectPool, placed, and
 * returned by a timed routine, and Update refills the pool's spares over the following frames.
 * Without the root or pool it needs, a show call draws nothing, but rewards are still counted.
 */
#include "shell/effect_manager.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/localization_text.h"
#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/pool/object_pool.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text_mesh.h"
#include "shell/effect_components.h"
#include "shell/sound_effect_manager.h"
#include "shell/sprite_manager.h"
#include "shell/ui_control_manager.h"

namespace {

// Fly splits this time into two equal halves for swelling and shrinking, so size and position
// finish together.
constexpr float kFlightSeconds = 1.0f;
constexpr float kFlightPeakScale = 2.5f;
constexpr float kGroupInterval = 0.1f;
// One half of a pulse; up and back take 0.1 s together.
constexpr float kPulseSeconds = 0.05f;

// A world position that is current even for an interface element whose
// layout has not been synced since it (or its canvas) last changed.
Vector3 WorldPosition(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) rt->SyncChain();
    return object.transform().position();
}

// Callers must give at least one piece; fewer would divide by zero.
int UsableDivideCount(int devideCount, const char* operation) {
    if (devideCount >= 1) return devideCount;
    Debug::LogWarning(std::string(operation) + ": devideCount " + std::to_string(devideCount) +
                      " is below 1; flying one icon");
    return 1;
}

// A reward icon's flight to its counter, swelling and shrinking back on the
// way; `arrive` runs when it lands.
void Fly(Transform& icon, Vector3 dest, std::function<void()> arrive) {
    Tween::Move(icon, dest, kFlightSeconds).OnComplete(std::move(arrive));
    Sequence::Create()
        .Append(Tween::Scale(icon, kFlightPeakScale, kFlightSeconds / 2))
        .Append(Tween::Scale(icon, 1.0f, kFlightSeconds / 2));
}

}  // namespace

// Needs circleRoot and prefabCircle to be set already. Otherwise CreateCircleEffect gives up
// quietly and ShowCircleEffect has nothing to show.
void EffectManager::Init() {
    CreateCircleEffect();
}

// ------------------------------------------------------------ banners

void EffectManager::ShowTextEffect(std::string_view str, Color bgColor, float duration) {
    GameObject* root = effectRoot.Live();
    if (!root) {
        Debug::LogWarning("EffectManager: no effect root for the banner \"" + std::string(str) +
                          "\"");
        return;
    }
    GameObject* banner = gameObject().scene().Instantiate(prefabTextEffect, root);
    if (!banner) return;
    if (auto* effect = banner->GetComponent<TextEffect>()) {
        effect->SetText(str, duration);
        effect->SetBgColor(bgColor);
    }
    // Set after parenting, so the banner sits at the root's origin in full size whatever the
    // template's own transform says.
    banner->transform().localPosition = Vector3::zero();
    banner->transform().localScale = Vector3::one();
}

void EffectManager::ShowNotEnoughMoneyText(BuyType buyType) {
    switch (buyType) {
        case BuyType::Coin:
            ShowTextEffect(LocalizationText::GetText("NOT_ENOUGH_COIN"), Color::yellow(), 0.7f);
            break;
        case BuyType::Jewel: {
            const UIControlManager* ui = UIControlManager::Instance();
            // Without a UIControlManager this is false, so the lobby wording and its longer 0.7 s
            // are used.
            const bool inBattle = ui && ui->currentPanelType != PanelType::GAME;
            if (inBattle) {
                ShowTextEffect(LocalizationText::GetText("NOT_ENOUGH_JEWEL"), Color::red(), 0.4f);
            } else {
                ShowTextEffect(LocalizationText::GetText("NOT_ENOUGH_JEWEL_LOBBY"), Color::red(),
                               0.7f);
            }
            break;
        }
        default:
            break;
    }
}

void EffectManager::ShowTextEffectWithBlocker(std::string_view str, Color bgColor) {
    // The manager tracks a single blocking banner. The old one goes before its handle is
    // overwritten, or it would keep blocking with nothing here able to remove it.
    RemoveTextEffectWithBlocker();
    GameObject* root = effectRoot.Live();
    if (!root) {
        Debug::LogWarning("EffectManager: no effect root for the blocking banner \"" +
                          std::string(str) + "\"");
        return;
    }
    GameObject* banner = gameObject().scene().Instantiate(prefabTextEffectWithBlocker, root);
    if (!banner) return;
    if (auto* effect = banner->GetComponent<TextEffectWithBlocker>()) {
        effect->SetText(str);
        effect->SetBgColor(bgColor);
    }
    banner->transform().localPosition = Vector3::zero();
    banner->transform().localScale = Vector3::one();
    effectWithBlocker = banner->handle();
}

void EffectManager::RemoveTextEffectWithBlocker() {
    if (GameObject* banner = effectWithBlocker.Live()) gameObject().scene().Destroy(banner);
    effectWithBlocker.Reset();
}

void EffectManager::RemoveTextEffectWithBlockerSoft() {
    if (GameObject* banner = effectWithBlocker.Live()) {
        // The fade lives in the banner's component; a template without it is destroyed at once, so
        // the blocker cannot stay behind.
        if (auto* effect = banner->GetComponent<TextEffectWithBlocker>())
            effect->RemoveSelfSoft();
        else
            gameObject().scene().Destroy(banner);
    }
    // Reset while the fade still runs: IsEffectWithBlocker turns false at once, and a new blocking
    // banner can be shown without cutting the old one's fade short.
    effectWithBlocker.Reset();
}

bool EffectManager::IsEffectWithBlocker() const {
    return effectWithBlocker.Live() != nullptr;
}

// Counts banners and flying icons alike, since both are children of effectRoot; world effects are
// not among them.
int EffectManager::GetEffectCount() const {
    const GameObject* root = effectRoot.Live();
    return root ? static_cast<int>(root->childCount()) : 0;
}

// ------------------------------------------------------------ reward flights

void EffectManager::ShowDiamondEffect(Vector3 startPos, DestTarget destTarget, int reward) {
    // The shown count starts from the balance only when no icon is in flight. During a flight it
    // lags behind the balance and has to keep climbing from where it is. With 100 jewels and a
    // reward of 5, the balance is 105 at once, while the counter goes from 100 to 105 on landing.
    if (rewardQueue.empty()) jewelForShow = GameDataManager::jewel;
    // Credited before anything flies, so the balance does not depend on the animation finishing.
    GameDataManager::jewel += reward;
    ShowDiamondEffectLogic(startPos, destTarget, reward);
}

void EffectManager::ShowDiamondEffectGroup(Vector3 /*startPos*/, DestTarget /*destTarget*/,
                                           int reward, int devideCount, int /*buyingItemIndex*/) {
    devideCount = UsableDivideCount(devideCount, "ShowDiamondEffectGroup");
    if (rewardQueue.empty()) jewelForShow = GameDataManager::jewel;
    GameDataManager::jewel += reward;
    const UIControlManager* ui = UIControlManager::Instance();
    GameObject* from = ui ? ui->jewelCreatePoint.Live() : nullptr;
    // The group leaves from the interface's jewelCreatePoint and ignores the position passed in;
    // without that point it starts at the world origin.
    const Vector3 start = from ? WorldPosition(*from) : Vector3::zero();
    StartRoutine(processShowDiamondEffect(start, reward, devideCount));
}

void EffectManager::ShowGoldEffectGroup(Vector3 /*startPos*/, int64_t reward, int devideCount,
                                        int /*buyingItemIndex*/) {
    devideCount = UsableDivideCount(devideCount, "ShowGoldEffectGroup");
    // Follows the jewel rule with a queue of its own, so jewels in flight do not hold back the
    // coin count.
    if (goldRewardQueue.empty()) goldForShow = GameDataManager::coin;
    GameDataManager::coin += reward;
    const UIControlManager* ui = UIControlManager::Instance();
    GameObject* from = ui ? ui->jewelCreatePoint.Live() : nullptr;
    const Vector3 start = from ? WorldPosition(*from) : Vector3::zero();
    StartRoutine(processShowGoldEffect(start, reward, devideCount));
}

// The position is taken by value because the routine outlives the call that starts it; a reference
// to the caller's local would dangle after the first wait.
Routine EffectManager::processShowDiamondEffect(Vector3 startPos, int reward, int devideCount) {
    // Integer division, with the remainder riding on the last icon so that the parts add up to the
    // reward: 10 over 3 icons gives 3, 3 and 4. A reward smaller than the count, 2 over 5, sends
    // four icons worth 0 and a last one worth 2.
    const int dividedReward = reward / devideCount;
    const int remainedReward = reward % devideCount;
    for (int i = 0; i < devideCount; ++i) {
        // Waiting ahead of each icon spreads out the landings, so the counter climbs in steps.
        co_await WaitSeconds(kGroupInterval);
        const bool last = i == devideCount - 1;
        ShowDiamondEffectLogic(startPos, DestTarget::JewelImage,
                               last ? dividedReward + remainedReward : dividedReward);
    }
}

Routine EffectManager::processShowGoldEffect(Vector3 startPos, int64_t reward, int devideCount) {
    // Split as for jewels but in 64 bits, matching the coin reward; the last icon again takes the
    // remainder.
    const int64_t dividedReward = reward / devideCount;
    const int64_t remainedReward = reward % devideCount;
    for (int i = 0; i < devideCount; ++i) {
        co_await WaitSeconds(kGroupInterval);
        const bool last = i == devideCount - 1;
        ShowGoldEffectLogic(startPos, DestTarget::GoldImage,
                            last ? dividedReward + remainedReward : dividedReward);
    }
}

// Returns null when there is no root or the icon could not be made. Callers must then complete the
// reward themselves, or the counter would stay behind.
GameObject* EffectManager::CreateFlyingIcon(const std::string& prefab, Vector3 startPos) {
    GameObject* root = effectRoot.Live();
    if (!root) {
        Debug::LogWarning("EffectManager: no effect root for a reward icon");
        return nullptr;
    }
    GameObject* icon = gameObject().scene().Instantiate(prefab, root);
    if (!icon) return nullptr;
    icon->transform().localScale = Vector3::one();
    icon->transform().SetPosition(startPos);
    return icon;
}

void EffectManager::ShowDiamondEffectLogic(Vector3 startPos, DestTarget destTarget, int reward) {
    // Queued before the icon is made, because CompleteDiamondEffect removes one entry even when
    // nothing flies.
    rewardQueue.push_back(reward);
    GameObject* icon = CreateFlyingIcon(prefabDiamondEffect, startPos);
    if (!icon) {
        // Nothing flies: the arrival comes at once so the counter catches up.
        CompleteDiamondEffect(nullptr, destTarget, reward);
        return;
    }
    // The landing comes a second later, when the icon or this manager may be gone. Handles then
    // resolve to null, where captured pointers would dangle.
    Handle<GameObject> iconHandle = icon->handle();
    Handle<EffectManager> self(this);
    // The destination is read once at launch, so a counter that moves during the flight is not
    // followed.
    Fly(icon->transform(), GetDestPos(destTarget), [self, iconHandle, destTarget, reward] {
        if (EffectManager* m = self.Live())
            m->CompleteDiamondEffect(iconHandle.Live(), destTarget, reward);
    });
}

void EffectManager::ShowGoldEffectLogic(Vector3 startPos, DestTarget destTarget, int64_t reward) {
    goldRewardQueue.push_back(reward);
    GameObject* icon = CreateFlyingIcon(prefabGoldFlyEffect, startPos);
    if (!icon) {
        // Keeps the queue and the shown count in step when there is no icon to land.
        CompleteGoldEffect(nullptr, destTarget, reward);
        return;
    }
    Handle<GameObject> iconHandle = icon->handle();
    Handle<EffectManager> self(this);
    Fly(icon->transform(), GetDestPos(destTarget), [self, iconHandle, destTarget, reward] {
        // If the manager has died in the meantime, only the counting is lost: the balance was
        // raised before the flight.
        if (EffectManager* m = self.Live())
            m->CompleteGoldEffect(iconHandle.Live(), destTarget, reward);
    });
}

void EffectManager::CompleteDiamondEffect(GameObject* effect, DestTarget destTarget, int reward) {
    // The amount added below comes from the argument, not from the entry removed here; the queue
    // serves to tell how many icons are still under way.
    if (!rewardQueue.empty()) rewardQueue.pop_front();
    if (effect) gameObject().scene().Destroy(effect);
    jewelForShow += reward;
    UIControlManager* ui = UIControlManager::Instance();
    if (ui) {
        // Shows the counted-up value first; after the last landing the next line refreshes from
        // the balance, so jewels spent or earned during the flight are shown as well.
        ui->RefreshJewelTextAs(jewelForShow);
        if (rewardQueue.empty()) ui->RefreshJewelText();
    }
    PulseCounterIcon(destTarget);
    if (SoundEffectManager* sound = SoundEffectManager::Instance()) sound->PlayGetJewel();
}

void EffectManager::CompleteGoldEffect(GameObject* effect, DestTarget destTarget, int64_t reward) {
    if (!goldRewardQueue.empty()) goldRewardQueue.pop_front();
    if (effect) gameObject().scene().Destroy(effect);
    goldForShow += reward;
    // No final read of the balance: the coin counter keeps the counted-up value.
    if (UIControlManager* ui = UIControlManager::Instance()) ui->RefreshCoinTextAs(goldForShow);
    PulseCounterIcon(destTarget);
    if (SoundEffectManager* sound = SoundEffectManager::Instance()) sound->PlayGetJewel();
}

// Only the jewel and gold counters have an icon to pulse; for another target this does nothing.
// Both use the jewel icon's rest and peak scales.
void EffectManager::PulseCounterIcon(DestTarget destTarget) {
    GameObject* icon = destTarget == DestTarget::JewelImage  ? jewelImage.Live()
                       : destTarget == DestTarget::GoldImage ? coinImage.Live()
                                                             : nullptr;
    if (!icon) return;
    // Icons of a group land about 0.1 s apart, as long as a whole pulse, so pulses can touch. Each
    // one begins from the rest size, not from wherever the last one had got to.
    icon->transform().localScale = Vector3::one() * jewelImageOriScale;
    Sequence::Create()
        .Append(Tween::Scale(icon->transform(), jewelImageAdjustScale, kPulseSeconds))
        .Append(Tween::Scale(icon->transform(), jewelImageOriScale, kPulseSeconds));
}

Vector3 EffectManager::GetDestPos(DestTarget destTarget) const {
    GameObject* icon = destTarget == DestTarget::JewelImage  ? jewelImage.Live()
                       : destTarget == DestTarget::GoldImage ? coinImage.Live()
                                                             : nullptr;
    // A target without a live icon sends the flight to the world origin; the reward is still
    // counted on arrival.
    return icon ? WorldPosition(*icon) : Vector3::zero();
}

// ------------------------------------------------------------ world effects

GameObject* EffectManager::SpawnWorldEffect(const std::string& prefab) {
    ObjectPool* pool = effectPool.Live();
    if (!pool) {
        Debug::LogWarning("EffectManager: no effect pool for " + prefab);
        return nullptr;
    }
    // A spawn may use up a spare, so the stock is due for a check. The refill itself is left to
    // Update.
    spareDue_ = true;
    return pool->Spawn(prefab, background.Live());
}

void EffectManager::Update() {
    // Tries once a frame until the stock is reported full, then does no more work until the next
    // spawn.
    if (spareDue_ && KeepWorldEffectsSpare()) spareDue_ = false;
}

// Tops up the spares of each kind within a per-frame budget. True means nothing is left to do,
// which includes having no pool; false asks for another call next frame.
bool EffectManager::KeepWorldEffectsSpare() {
    ObjectPool* pool = effectPool.Live();
    if (!pool) return true;
    // The budget is spent in this order, so the first kinds are stocked first. A new pooled prefab
    // has to be listed here to get spares.
    const std::string* kinds[] = {&prefabPortalBlueEffect,        &prefabMuzzleSpikyPurpleEffect,
                                  &prefabMuzzleRoundPurpleEffect, &prefabSwirlyAuraBlueEffect,
                                  &prefabSparkleGreenEffect,      &prefabCriticalEffect,
                                  &prefabIngameTextEffect,        &prefabGoldEffect,
                                  &prefabNovaRedEffect,           &prefabClusterRocketRedEffect,
                                  &prefabExplosionEffect};
    Scene& scene = pool->gameObject().scene();
    int budget = kSpareBuiltPerFrame;
    for (const std::string* kind : kinds) {
        // Kinds without a prefab name or a template in this scene are passed over, so they cannot
        // hold up the rest.
        if (kind->empty() || !scene.HasTemplate(*kind)) continue;
        const int before = static_cast<int>(pool->spareCount(*kind));
        const bool full = pool->KeepSpare(*kind, kWorldEffectSpare, budget);
        // Charges only for what was built: if a kind goes from 1 spare to 2, the budget drops by
        // 1, and a kind already full costs nothing. The clamp keeps a falling count from adding to
        // the budget.
        budget -= std::max(0, static_cast<int>(pool->spareCount(*kind)) - before);
        // A budget used up exactly on the last kind also returns false; the next call finds every
        // kind full and gets past the loop.
        if (!full || budget <= 0) return false;
    }
    // Room under the world layer for every spare out at once.
    if (GameObject* bg = background.Live()) {
        // With 4 children present, the 11 kinds and, say, 3 spares each, this asks for room for
        // 37, so a burst of spawns need not grow the child list in the middle of play.
        const size_t need = bg->childCount() + std::size(kinds) * kWorldEffectSpare;
        if (bg->children().capacity() < need) bg->ReserveChildren(need);
    }
    return true;
}

Routine EffectManager::processDespawn(Handle<GameObject> instance, float seconds) {
    co_await WaitSeconds(seconds);
    // A handle to an instance that went back and came out again is dead, so a
    // later life of the instance is never cut short by this wait.
    GameObject* object = instance.Live();
    ObjectPool* pool = effectPool.Live();
    // Something else may have returned the instance during the wait; the IsSpawned test keeps it
    // from going back twice.
    if (object && pool && pool->IsSpawned(*object)) pool->Despawn(*object);
}

// Call this for each spawn: the handle taken here stands for the instance's present life only.
void EffectManager::DespawnLater(GameObject& instance, float seconds) {
    StartRoutine(processDespawn(instance.handle(), seconds));
}

namespace {
// Writes position, scale and rotation together, so the result does not depend on what the
// transform held before.
void Place(GameObject& effect, Vector3 worldPos, float scale) {
    effect.transform().SetPosition(worldPos);
    effect.transform().localScale = Vector3::one() * scale;
    effect.transform().localRotation = 0.0f;
}
}  // namespace

// Spawns, places and schedules the return in one go. The result is null when nothing was spawned,
// so a caller that adds a tween must check it first.
GameObject* EffectManager::ShowTimedEffect(const std::string& prefab, Vector3 pos, float scale,
                                           float seconds) {
    GameObject* effect = SpawnWorldEffect(prefab);
    if (!effect) return nullptr;
    Place(*effect, pos, scale);
    DespawnLater(*effect, seconds);
    return effect;
}

void EffectManager::ShowPortalBlueEffectLocal() {
    GameObject* effect = SpawnWorldEffect(prefabPortalBlueEffect);
    if (!effect) return;
    // The portal is placed locally, at the origin of the background layer, where the other pooled
    // effects here take a world position.
    effect->transform().localPosition = Vector3::zero();
    effect->transform().localScale = Vector3::one() * 0.02f;
    effect->transform().localRotation = 0.0f;
    // Grows to 0.8 by 0.5 s, holds until 1.5 s and shrinks to nothing by 2.0 s, which is when it
    // goes back to the pool. Change these times and the despawn time together.
    Sequence::Create()
        .Append(Tween::Scale(effect->transform(), 0.8f, 0.5f))
        .Insert(1.5f, Tween::Scale(effect->transform(), 0.0f, 0.5f));
    DespawnLater(*effect, 2.0f);
}

void EffectManager::ShowNovaRedEffect(Vector3 pos) {
    ShowTimedEffect(prefabNovaRedEffect, pos, 0.045f, 2.0f);
}

void EffectManager::ShowClusterRocketRedEffect(Vector3 pos, Vector3 destPos) {
    // Lifetime and flight are both 0.5 s, so the effect returns to the pool as it reaches its
    // destination.
    if (GameObject* effect = ShowTimedEffect(prefabClusterRocketRedEffect, pos, 0.07f, 0.5f))
        Tween::Move(effect->transform(), destPos, 0.5f);
}

void EffectManager::ShowSparkleGreenEffect(Vector3 pos) {
    ShowTimedEffect(prefabSparkleGreenEffect, pos, 0.04f, 1.0f);
}

void EffectManager::ShowPowerupRingBlueEffect(Vector3 pos) {
    // Draws the swirly-aura prefab, so that is the template to edit for this ring.
    ShowTimedEffect(prefabSwirlyAuraBlueEffect, pos, 0.025f, 0.3f);
}

void EffectManager::ShowMuzzleRoundPurpleEffect(Vector3 pos) {
    ShowTimedEffect(prefabMuzzleRoundPurpleEffect, pos, 0.25f, 0.2f);
}

void EffectManager::ShowMuzzleSpikyPurpleEffect(Vector3 pos) {
    ShowTimedEffect(prefabMuzzleSpikyPurpleEffect, pos, 0.035f, 0.2f);
}

void EffectManager::ShowExplosionEffect(Vector3 pos) {
    // The pool takes this one back after 1.2 s. Its template must not carry the ExplosionEffect
    // component, which would destroy the object if it got to run its full time.
    ShowTimedEffect(prefabExplosionEffect, pos, 0.05f, 1.2f);
}

int EffectManager::GetPooledEffectCount() const {
    const ObjectPool* pool = effectPool.Live();
    return pool ? static_cast<int>(pool->spawnedCount()) : 0;
}

// ------------------------------------------------------------ floating texts

void EffectManager::ShowCriticalTextEffect(Vector3 pos) {
    GameObject* effect = SpawnWorldEffect(prefabCriticalEffect);
    if (!effect) return;
    effect->transform().SetPosition(pos);
    // Covers CriticalEffect's 0.5 s pause and 0.5 s rise exactly; a longer drift there needs a
    // longer time here.
    DespawnLater(*effect, 1.0f);
}

void EffectManager::ShowIngameTextEffect(Vector3 pos, std::string_view str, Color color) {
    GameObject* effect = SpawnWorldEffect(prefabIngameTextEffect);
    if (!effect) return;
    effect->transform().SetPosition(pos);
    if (auto* texts = effect->GetComponent<IngameTextEffect>()) {
        if (TextMesh* mesh = texts->text.Live()) {
            // Written after the spawn, because OnEnable puts the template's text and colour back
            // and would wipe out anything set earlier.
            mesh->text.assign(str);
            mesh->color = color;
        }
    }
    DespawnLater(*effect, 1.0f);
}

void EffectManager::ShowGoldTextEffect(Vector3 pos, int64_t reward, GoldTextEffectType type) {
    GameObject* effect = SpawnWorldEffect(prefabGoldEffect);
    if (!effect) return;
    // Shifted left by 0.1, so a reward at x = 2.0 appears at 1.9.
    effect->transform().SetPosition({pos.x - 0.1f, pos.y, pos.z});
    auto* gold = effect->GetComponent<GoldEffect>();
    TextMesh* mesh = gold ? gold->text.Live() : nullptr;
    SpriteRenderer* icon = gold ? gold->sprite.Live() : nullptr;
    const SpriteManager* sprites =
        SpriteManager::HasInstance() ? SpriteManager::Instance() : nullptr;
    // Number and icon are changed together or not at all; if either part is missing, the
    // template's look stays.
    if (mesh && icon) {
        // Colours keep the alpha the animation has set.
        switch (type) {
            case GoldTextEffectType::Jewel:
                // Without a SpriteManager the template's icon stays, but the number and colour are
                // still set.
                if (sprites) icon->sprite = sprites->jewelSpr;
                mesh->text = " " + std::to_string(reward);
                mesh->color = Color::blue().WithAlpha(mesh->color.a);
                break;
            case GoldTextEffectType::Gold:
                if (sprites) icon->sprite = sprites->goldSpr;
                // Only the gold amount is formatted by FormatComma; jewels and reputation are
                // plain digits after a space.
                mesh->text = GameUtils::FormatComma(reward);
                mesh->color = Color::yellow().WithAlpha(mesh->color.a);
                break;
            case GoldTextEffectType::Reputation:
                if (sprites) icon->sprite = sprites->reputationSpr;
                mesh->text = " " + std::to_string(reward);
                mesh->color = Color::yellow().WithAlpha(mesh->color.a);
                break;
            default:
                break;
        }
    }
    // GoldEffect's last tweens end at 1.5 s; a shorter time than that would cut off the fade.
    DespawnLater(*effect, 1.6f);
}

// ------------------------------------------------------------ single instances, circle

void EffectManager::ShowRefreshBallsEffect() {
    // One at a time: while the earlier instance lives, the call does nothing, and once it is
    // destroyed its handle is dead and a new one can be made.
    if (refreshBallEffect.Live()) return;
    GameObject* effect =
        gameObject().scene().Instantiate(prefabRefreshBallsEffect, background.Live());
    if (!effect) return;
    effect->transform().SetPosition(Vector3::zero());
    refreshBallEffect = effect->handle();
}

void EffectManager::ShowFastEffect() {
    // Calls during a running effect are ignored until FastEffect::RemoveSelf clears the handle.
    if (fastEffect.Live()) return;
    GameObject* effect = gameObject().scene().Instantiate(prefabFastEffect, background.Live());
    if (!effect) return;
    effect->transform().SetPosition(Vector3::zero());
    fastEffect = effect->handle();
}

// Made once and kept inactive, ready to be switched on. A second call would create another circle
// and lose the handle to the first.
void EffectManager::CreateCircleEffect() {
    GameObject* root = circleRoot.Live();
    if (!root || prefabCircle.empty()) return;
    GameObject* circle = gameObject().scene().Instantiate(prefabCircle, root);
    if (!circle) return;
    circle->transform().localScale = Vector3::one() * 0.5f;
    circle->SetActive(false);
    circleEffect = circle->handle();
}

// Hides the circle without destroying it, so ShowCircleEffect can bring the same object back.
void EffectManager::RemoveCircleEffect() {
    if (GameObject* circle = circleEffect.Live()) circle->SetActive(false);
}

void EffectManager::ShowCircleEffect() {
    if (GameObject* circle = circleEffect.Live()) circle->SetActive(true);
}

void EffectManager::SetCircleEffectPosition(Vector3 pos) {
    // The depth is forced to 0, so the circle stays in one plane whatever z the caller's point
    // has.
    if (GameObject* circle = circleEffect.Live())
        circle->transform().SetPosition({pos.x, pos.y, 0});
}
