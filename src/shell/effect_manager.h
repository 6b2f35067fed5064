#pragma once
// Visual feedback for every part of the game: timed text banners, the one
// blocking banner, reward flights to the HUD counters, floating texts and
// pooled battle effects, the two single-instance battle effects and the
// (hidden) aiming circle.
//
// Reward flights add their amount to the player's balance at once, when they
// start; the counter the player sees counts up as the icons arrive.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "model/enums.h"
#include "model/enums_shell.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/singleton.h"

class GameObject;
class ObjectPool;

class EffectManager : public MonoSingleton<EffectManager> {
  public:
    // ---- Scene-set templates (names of scene templates)
    std::string prefabPortalBlueEffect, prefabMuzzleSpikyPurpleEffect,
        prefabMuzzleRoundPurpleEffect, prefabSwirlyAuraBlueEffect, prefabSparkleGreenEffect,
        prefabCircle, prefabCriticalEffect, prefabIngameTextEffect,
        prefabGoldEffect,     // the floating reward number
        prefabDiamondEffect,  // the flying jewel icon
        prefabGoldFlyEffect,  // the flying coin icon
        prefabFastEffect, prefabRefreshBallsEffect, prefabNovaRedEffect,
        prefabClusterRocketRedEffect, prefabExplosionEffect, prefabTextEffect,
        prefabTextEffectWithBlocker;

    // ---- Scene-set layers and targets
    Handle<GameObject> effectRoot;             // interface layer: banners and flying icons
    Handle<GameObject> background;             // battle-world layer: world effects
    Handle<GameObject> jewelImage, coinImage;  // HUD counter icons
    Handle<GameObject> circleEffect, fastEffect, refreshBallEffect;
    Handle<GameObject> circleRoot;
    Handle<ObjectPool> effectPool;

    static constexpr float jewelImageOriScale = 0.6f;     // rest scale of a counter icon
    static constexpr float jewelImageAdjustScale = 0.7f;  // peak of its arrival pulse

    Handle<GameObject> effectWithBlocker;
    int64_t goldForShow = 0;
    std::deque<int64_t> goldRewardQueue;  // coin icons in flight, oldest first
    int jewelForShow = 0;
    std::deque<int> rewardQueue;  // jewel icons in flight, oldest first

    // ---- Banners
    void ShowTextEffect(std::string_view str, Color bgColor, float duration = 0.7f);
    void ShowNotEnoughMoneyText(BuyType buyType);
    void ShowTextEffectWithBlocker(std::string_view str, Color bgColor);
    void RemoveTextEffectWithBlocker();
    void RemoveTextEffectWithBlockerSoft();
    bool IsEffectWithBlocker() const;
    // Objects directly under effectRoot: banners, the blocking banner and
    // flying icons.
    int GetEffectCount() const;

    // ---- Reward flights
    void ShowDiamondEffect(Vector3 startPos, DestTarget destTarget, int reward = 1);
    // startPos, destTarget and buyingItemIndex are not used: the icons leave
    // from the HUD's jewelCreatePoint for the jewel counter.
    void ShowDiamondEffectGroup(Vector3 startPos, DestTarget destTarget, int reward = 1,
                                int devideCount = 1, int buyingItemIndex = 1);
    void ShowGoldEffectGroup(Vector3 startPos, int64_t reward = 1, int devideCount = 1,
                             int buyingItemIndex = 1);
    void ShowDiamondEffectLogic(Vector3 startPos, DestTarget destTarget, int reward);
    void ShowGoldEffectLogic(Vector3 startPos, DestTarget destTarget, int64_t reward);
    void CompleteDiamondEffect(GameObject* effect, DestTarget destTarget, int reward);
    void CompleteGoldEffect(GameObject* effect, DestTarget destTarget, int64_t reward);
    Routine processShowDiamondEffect(Vector3 startPos, int reward, int devideCount);
    Routine processShowGoldEffect(Vector3 startPos, int64_t reward, int devideCount);
    // The current world position of the counter icon; the origin for none.
    Vector3 GetDestPos(DestTarget destTarget) const;

    // ---- Floating texts
    void ShowCriticalTextEffect(Vector3 pos);
    void ShowIngameTextEffect(Vector3 pos, std::string_view str, Color color);
    void ShowGoldTextEffect(Vector3 pos, int64_t reward,
                            GoldTextEffectType type = GoldTextEffectType::Gold);

    // ---- Pooled battle effects
    void ShowPortalBlueEffectLocal();
    void ShowNovaRedEffect(Vector3 pos);
    void ShowClusterRocketRedEffect(Vector3 pos, Vector3 destPos);
    void ShowSparkleGreenEffect(Vector3 pos);
    void ShowPowerupRingBlueEffect(Vector3 pos);
    void ShowMuzzleRoundPurpleEffect(Vector3 pos);
    void ShowMuzzleSpikyPurpleEffect(Vector3 pos);
    void ShowExplosionEffect(Vector3 pos);

    // ---- Single-instance effects and the aiming circle
    void ShowRefreshBallsEffect();
    void ShowFastEffect();
    void CreateCircleEffect();
    void RemoveCircleEffect();
    void ShowCircleEffect();
    void SetCircleEffectPosition(Vector3 pos);

    // World effects out of the pool now (spawned and not yet returned).
    int GetPooledEffectCount() const;

    // World effects kept asleep per kind once the battle shows one: the hit
    // path spawns them inside fixed steps, which must not allocate.
    static constexpr int kWorldEffectSpare = 24;
    // How many of them a frame builds at most, so the top-up never stalls one.
    static constexpr int kSpareBuiltPerFrame = 8;

    void Update() override;

  protected:
    void Init() override;

  private:
    // Tops the world effects' spares up, a few a frame; true once all are full.
    bool KeepWorldEffectsSpare();
    bool spareDue_ = false;  // a world effect came out since the spares were full

    // Spawns a world effect under `background`, or null (logged) without a pool.
    GameObject* SpawnWorldEffect(const std::string& prefab);
    void DespawnLater(GameObject& instance, float seconds);
    // Spawns, places at `pos` scaled, and returns after `seconds`; null without a pool.
    GameObject* ShowTimedEffect(const std::string& prefab, Vector3 pos, float scale, float seconds);
    Routine processDespawn(Handle<GameObject> instance, float seconds);
    void PulseCounterIcon(DestTarget destTarget);
    GameObject* CreateFlyingIcon(const std::string& prefab, Vector3 startPos);
};
