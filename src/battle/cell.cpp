/*
 * Runs one block of the battle from its count to its death. A ball's hit rolls for a critical, may
 * splash through the grid, and ends in DamageTank, which lowers the count, redraws the block and
 * calls Die at zero or below. Die tells the listeners, pays the reward, fires the death trait and
 * gives the object back to its pool. Explosions can reach other blocks through the GameManager and
 * come back, so isDead is checked at each entry. CellRules holds the plain arithmetic, and a
 * reused object is recognised by its new handle and reset.
 */
#include "battle/cell.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "battle/ball.h"
#include "battle/game_manager.h"
#include "model/balance_tables.h"
#include "model/enums_shell.h"
#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "model/game_math.h"
#include "model/game_utils.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"
#include "platform/physics/collider_2d.h"
#include "platform/pool/object_pool.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text_mesh.h"
#include "shell/effect_manager.h"
#include "shell/sound_effect_manager.h"
#include "shell/sprite_manager.h"
#include "shell/ui_control_manager.h"

namespace {

using G = GameDataManager;

EffectManager* Effects() {
    return EffectManager::Instance();
}
SoundEffectManager* Sounds() {
    return SoundEffectManager::Instance();
}
GameManager* Grid() {
    return GameManager::Instance();
}
UIControlManager* Hud() {
    return UIControlManager::Instance();
}

// The stored operation type counts only in endless mode; outside it the answer is false whatever
// the type holds.
bool IsSpecialOperation(SpecialOperationType type) {
    return G::isEndless && G::specialOperationType == type;
}

// Writes the digits of value into buf (grouped by three with commas when
// asked) and returns the length. 16 characters hold any int.
size_t FormatCount(char (&buf)[16], int value, bool grouped) {
    // The longest int, -2147483648, has 11 characters, so the conversion cannot run out of room.
    // With commas it takes 14, which fits the 16 of buf. No terminator is written, so callers must
    // use the returned length.
    char digits[12];
    auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), value);
    (void)ec;
    const size_t n = static_cast<size_t>(end - digits);
    if (!grouped) {
        std::copy(digits, end, buf);
        return n;
    }
    // The sign is taken off first, because counting it as a digit would put the commas in the
    // wrong places.
    const size_t sign = digits[0] == '-' ? 1 : 0;
    const size_t len = n - sign;
    size_t out = 0;
    if (sign) buf[out++] = '-';
    for (size_t i = 0; i < len; ++i) {
        // A comma goes in wherever the number of digits left is a multiple of three. For 1234567
        // that is before i = 1 and i = 4, giving 1,234,567. The i > 0 test keeps 123456 from
        // starting with a comma.
        if (i > 0 && (len - i) % 3 == 0) buf[out++] = ',';
        buf[out++] = digits[sign + i];
    }
    return out;
}

void SetText(TextMesh* mesh, int value, bool grouped) {
    if (!mesh) return;
    char buf[16];
    const size_t n = FormatCount(buf, value, grouped);
    // The text keeps its storage: a count fits the string's inline buffer.
    mesh->text.assign(buf, n);
}

}  // namespace

// ---------------------------------------------------------------- rules

bool CellRules::IsCritical(int draw, int criticalRatio) {
    // With draws from 0 to 99, a ratio of 25 wins on 0 to 24, a ratio of 0 never wins and 100
    // always does.
    return draw < criticalRatio;
}

// Strengthening triples the power, and a critical multiplies by criticalPower as a percentage. A
// power of 10 with both, at 150 percent, gives 3 * 1.5 * 10 = 45. Rounding happens once, at the
// end, so the factors do not lose fractions on the way.
int CellRules::BallDamage(int power, bool strengthened, bool critical, int criticalPower) {
    float m = strengthened ? 3.0f : 1.0f;
    if (critical) m = m * static_cast<float>(criticalPower) / 100.0f;
    return GameMath::RoundToIntHalfEven(m * static_cast<float>(power));
}

// A shield lets through about a third of the damage, or a twentieth while the grid moves: 100
// becomes 33 or 5. At least 1 always gets through, so a shielded block can still be worn down by
// weak hits.
int CellRules::ShieldDamage(int damage, bool isMoveGrid) {
    const float k = isMoveGrid ? 0.05f : 0.33f;
    return std::max(1, GameMath::RoundToIntHalfEven(k * static_cast<float>(damage)));
}

// Heals 15 percent of the full count, never past it: with a maximum of 100, 40 becomes 55 and 90
// stops at 100. A maximum of 3 heals nothing, as 0.45 rounds to 0. The sum is made in 64 bits so
// that large counts cannot overflow before the cap.
int CellRules::HealedCount(int count, int maxCount) {
    const int heal = GameMath::RoundToIntHalfEven(0.15f * static_cast<float>(maxCount));
    const int64_t healed = static_cast<int64_t>(count) + heal;
    return static_cast<int>(std::min<int64_t>(maxCount, healed));
}

// Each point of count is worth 50 gold plus a percentage: count 20 with 10 percent gives 1000 +
// 100 = 1100. A boss ignores both count and bonus and starts from 10000. AdjustRewardDecrease is
// applied to either result.
int64_t CellRules::RewardGold(int count, bool isBoss, int64_t goldAddPercent) {
    int64_t g = GameMath::MulSat(count, 50);
    g = GameMath::AddSat(g, GameMath::MulSat(g, goldAddPercent) / 100);
    if (isBoss) g = 10000;
    return GameUtils::AdjustRewardDecrease(g);
}

// Half of the full count, rounded down, so 7 gives 3; a block of 1 still deals 1.
int CellRules::DeathTraitDamage(int maxCount) {
    return std::max(1, maxCount / 2);
}

int CellRules::KillReputation(bool educationDrawWon, bool battleOfHonor) {
    return (battleOfHonor ? 1 : 0) + (educationDrawWon ? 1 : 0);
}

// The count is split into bands of colorStep, and the colour is blended inside a band. With a step
// of 10, a count of 25 lies in band 2 at t = 0.5, halfway between colors[2] and colors[3]. A full
// block takes the last colour whatever its count.
Color CellRules::ColorFromCount(std::span<const Color> colors, int colorStep, int count,
                                int maxCount) {
    if (colors.empty()) return Color::white();
    const int n = static_cast<int>(colors.size());
    // Before the first band would index before the colours: clamp.
    count = std::clamp(count, 0, std::max(0, maxCount));
    if (count == maxCount) return colors.back();
    // A step of 0 would divide by zero.
    const int s = std::max(1, colorStep);
    const int j = count / s;
    // From the last band on there is no next colour to blend into, and this also keeps j + 1
    // inside the list.
    if (j >= n - 1) return colors.back();
    const float t = static_cast<float>(count - j * s) / static_cast<float>(s);
    return Color::Lerp(colors[static_cast<size_t>(j)], colors[static_cast<size_t>(j + 1)], t);
}

// A missing maximum counts as empty instead of dividing by zero, and a count below zero is shown
// as an empty bar.
float CellRules::HpRatio(int count, int maxCount) {
    if (maxCount <= 0) return 0.0f;
    return std::max(0.0f, static_cast<float>(count) / static_cast<float>(maxCount));
}

// ---------------------------------------------------------------- block

void Cell::Awake() {
    // Remembers the picture's scale as built. A scaler's Start may later replace it through
    // SetBlockStartScale, and pulses and resets use whichever value is current.
    if (SpriteRenderer* picture = spriteRenderer.Live())
        startScale = picture->transform().localScale;
    if (GameObject* visual = body.Live()) bodyScale_ = visual->transform().localScale;
    if (GameObject* back = hpBarBackObj.Live()) back->SetActive(false);
}

void Cell::OnEnable() {
    // A pool's reuse reissues the handles: that is a new block.
    if (handleId() == life_) return;
    const bool firstLife = !life_;
    life_ = handleId();
    if (!firstLife) ResetAsNew();
}

void Cell::BindParts() {
    // A pool's reuse gives the parts new handles too: find them again in
    // the template's layout.
    GameObject& root = gameObject();
    // The paths must match the names in the block template: a renamed part is not found, its
    // handle stays empty, and the code using it skips that part. Handles that are still live are
    // not looked up again.
    auto part = [&root](const char* path) { return root.Find(path); };
    if (!hitBox) hitBox = GetComponent<BoxCollider2D>();
    if (!body) body = part("Body");
    if (!spriteRenderer) {
        if (GameObject* o = part("Body/Image")) spriteRenderer = o->GetComponent<SpriteRenderer>();
    }
    if (!traitIcon) {
        if (GameObject* o = part("Body/TraitIcon")) traitIcon = o->GetComponent<SpriteRenderer>();
    }
    if (!number) {
        if (GameObject* o = part("Body/Number")) number = o->GetComponent<TextMesh>();
    }
    if (!gageText) {
        if (GameObject* o = part("Body/GageText")) gageText = o->GetComponent<TextMesh>();
    }
    if (!hpBarBackObj) hpBarBackObj = part("Body/HpBarBack");
    if (!hpBarFront) {
        if (GameObject* o = part("Body/HpBarBack/HpBarFront"))
            hpBarFront = o->GetComponent<SpriteRenderer>();
    }
}

void Cell::ResetAsNew() {
    BindParts();
    // Listeners belong to the former block and must not hear of the death of the new one.
    OnDestroyedByBall.DisconnectAll();
    blockType = enemyType >= EnemyType::Boss1 ? BlockType::Boss : BlockType::Normal;
    gridX = gridY = 0;
    rewardGold = 0;
    maxCount = 0;
    _count = 0;
    // Has to be cleared before SetBlockTrait below, which returns at once for a dead block and
    // would leave the old trait in place.
    isDead = false;
    if (BoxCollider2D* box = hitBox.Live()) box->SetEnabled(true);
    // The former life may have ended in the middle of a pulse, with the picture still shrunk.
    if (SpriteRenderer* picture = spriteRenderer.Live())
        picture->transform().localScale = startScale;
    if (GameObject* back = hpBarBackObj.Live()) back->SetActive(false);
    if (GameObject* visual = body.Live()) visual->transform().localScale = bodyScale_;
    colors.clear();
    colorStep = 1;
    if (SpriteRenderer* picture = spriteRenderer.Live()) picture->color = Color::white();
    SetBlockTrait(BlockTrait::None);
    WriteTexts();
}

Vector3 Cell::Position() const {
    return transform().position();
}

// Changes the count and its texts only, without clamping. Damage and healing call
// CaculateAndRefreshHPBar afterwards to bring the bar and the colour into line.
void Cell::Count(int value) {
    _count = value;
    WriteTexts();
}

// The same count is written twice, plain and grouped: 12345 and 12,345.
void Cell::WriteTexts() {
    SetText(number.Live(), _count, false);
    SetText(gageText.Live(), _count, true);
}

Connection Cell::AddOnDestroyedByBall(const Object& owner,
                                      std::function<void(IHitableByBall*)> listener) {
    return OnDestroyedByBall.Connect(owner, std::move(listener));
}

void Cell::RemoveOnDestroyedByBall(Connection& connection) {
    connection.Disconnect();
}

void Cell::BallHit(Ball& ball) {
    HitByBall(ball.power, ball.transform().position());
}

void Cell::HitByBall(int power, Vector3 ballPosition) {
    if (isDead) return;
    // One draw decides the whole hit, so the sound, the text effect and the damage agree, and the
    // splash below passes on the critical damage too.
    const bool critical = CellRules::IsCritical(Random::Range(0, 100), G::criticalRatio);
    if (critical) {
        if (EffectManager* fx = Effects()) fx->ShowCriticalTextEffect(Position());
        if (SoundEffectManager* sfx = Sounds()) sfx->PlayCriticalClip();
    } else if (SoundEffectManager* sfx = Sounds()) {
        sfx->PlayHitBrick();
    }
    const int damage =
        CellRules::BallDamage(power, GameManager::isStrengthen, critical, G::criticalPower);
    if (GameManager::isPenetrationBullet) {
        if (SoundEffectManager* sfx = Sounds()) sfx->PlayExplosionBullet();
        if (EffectManager* fx = Effects()) fx->ShowNovaRedEffect(ballPosition);
        // The splash goes first; a chain it starts may take this block too.
        if (GameManager* grid = Grid()) {
            grid->DamageByPenetration(ballPosition.x, ballPosition.y, gridX, gridY, damage);
        }
    }
    // The splash above may already have killed this block; the isDead check in DamageTank then
    // keeps it from dying and paying a second time.
    DamageTank(damage);
}

void Cell::DamageTank(int damage) {
    if (isDead) return;
    if (IsSpecialOperation(SpecialOperationType::Ftx)) {
        // The valuation counts the damage as received, before any shield.
        G::currentCombatPower = GameMath::AddSat(G::currentCombatPower, damage);
        GameManager* grid = Grid();
        // currentCombatPower is the running sum and combatPower the highest sum reached, so the
        // extra line changes only on a new record, while the stage text is refreshed on every hit.
        if (G::combatPower < G::currentCombatPower) {
            G::combatPower = G::currentCombatPower;
            if (grid) grid->RefreshExtraLineText();
        }
        if (grid) grid->RefreshStageText();
    }
    if (blockTrait == BlockTrait::Shield) {
        damage = CellRules::ShieldDamage(damage, GameManager::isMoveGrid);
        if (SoundEffectManager* sfx = Sounds()) sfx->PlayShield();
        if (EffectManager* fx = Effects()) fx->ShowPowerupRingBlueEffect(Position());
    }
    // Subtracting in 64 bits and then narrowing keeps a huge damage value from wrapping the count
    // round to a positive number.
    Count(GameMath::SaturateToInt32(static_cast<int64_t>(_count) - damage));
    CaculateAndRefreshHPBar();
    // The pulse needs a running routine, so a block inactive in the hierarchy takes the damage
    // without one.
    if (gameObject().activeInHierarchy()) DOPunchScaleCoroutine(0.1f, 0.1f);
    if (_count > 0) return;
    Die();
}

void Cell::Die() {
    // Set before anything else, because the listeners and the death trait can lead back to this
    // block; further damage then stops at the isDead checks. The object is released last, since
    // the reward and the trait still read its position, grid place and maximum.
    isDead = true;
    // Out of the ray queries at once: no later ball of this step hits it.
    if (BoxCollider2D* box = hitBox.Live()) box->SetEnabled(false);
    OnDestroyedByBall.Emit(this);
    PayReward();
    PerformDeathTrait();
    if (SoundEffectManager* sfx = Sounds()) sfx->PlayExplosion();
    if (EffectManager* fx = Effects()) fx->ShowExplosionEffect(Position());
    GameObject& self = gameObject();
    // A pooled block goes back to its pool for reuse, and others are destroyed. Nothing may touch
    // the block's members after this point.
    if (ObjectPool* pool = PoolManager::PoolOf(self)) {
        pool->Despawn(self);
    } else {
        self.scene().Destroy(&self);
    }
}

void Cell::PayReward() {
    // Doubling comes before the trait's tenfold, so a Gold block worth 100 pays 100 * 2 * 10 =
    // 2000.
    if (G::isDoubleGold) rewardGold = GameMath::MulSat(rewardGold, 2);
    G::destroyedEnemyCount += 1;
    if (G::isDestroyEnemyQuestCondition) G::questCompletion[QuestType::DestroyEnemyQuest] += 1.0f;
    EffectManager* fx = Effects();
    UIControlManager* hud = Hud();
    GameManager* grid = Grid();
    const Vector3 at = Position();
    switch (blockTrait) {
        // A Jewel block pays one jewel in place of gold, and returns before the reputation roll.
        case BlockTrait::Jewel:
            if (fx) fx->ShowGoldTextEffect(at, 1, GoldTextEffectType::Jewel);
            G::jewel += 1;
            G::earnedJewel += 1;
            if (hud) hud->RefreshJewelText();
            if (grid) grid->RefreshExtraLineText();
            return;
        case BlockTrait::Gold:
            // The tenfold amount is written back to rewardGold, so the text and both totals show
            // the same sum. This case also returns before the reputation roll.
            rewardGold = GameMath::MulSat(rewardGold, 10);
            if (fx) fx->ShowGoldTextEffect(at, rewardGold, GoldTextEffectType::Gold);
            G::earnedGold = GameMath::AddSat(G::earnedGold, rewardGold);
            G::earnedGoldTrait += 1;
            G::coin = GameMath::AddSat(G::coin, rewardGold);
            if (hud) hud->RefreshCoinText();
            if (grid) grid->RefreshExtraLineText();
            return;
        default:
            break;
    }
    const bool honor = IsSpecialOperation(SpecialOperationType::BattleOfHonor);
    // The roll is made only after the purchase, because the && stops at a false left side and then
    // no chance is drawn.
    const bool won = G::personaltyEducationPurchased &&
                     GameDefine::RollPercentChance(GameDefine::probabilityPersonaltyEducation);
    const int r = CellRules::KillReputation(won, honor);
    // r is 0, 1 or 2. The two texts are set 0.15 above and below the block so that they do not
    // cover each other; without reputation the gold text stands at the block itself.
    if (r > 0) {
        G::earnedReputation += r;
        G::reputation += r;
        if (fx) {
            fx->ShowGoldTextEffect(at + Vector3{0.0f, 0.15f, 0.0f}, r,
                                   GoldTextEffectType::Reputation);
            fx->ShowGoldTextEffect(at + Vector3{0.0f, -0.15f, 0.0f}, rewardGold,
                                   GoldTextEffectType::Gold);
        }
    } else if (fx) {
        fx->ShowGoldTextEffect(at, rewardGold, GoldTextEffectType::Gold);
    }
    // Gold is paid whether or not reputation was won, and whether or not there is an EffectManager
    // to show it.
    G::earnedGold = GameMath::AddSat(G::earnedGold, rewardGold);
    G::coin = GameMath::AddSat(G::coin, rewardGold);
    if (hud) hud->RefreshCoinText();
    if (G::isEndless && (G::specialOperationType == SpecialOperationType::GoldSupply ||
                         G::specialOperationType == SpecialOperationType::BattleOfHonor ||
                         G::specialOperationType == SpecialOperationType::KillingField)) {
        if (grid) grid->RefreshExtraLineText();
    }
}

void Cell::PerformDeathTrait() {
    // A cross counts as both directions, so it draws all four rockets below but deals its damage
    // through one grid call of its own.
    const bool horizontal =
        blockTrait == BlockTrait::ExplosionHorizontal || blockTrait == BlockTrait::ExplosionCross;
    const bool vertical =
        blockTrait == BlockTrait::ExplosionVertical || blockTrait == BlockTrait::ExplosionCross;
    if (blockTrait != BlockTrait::Explosion && !horizontal && !vertical) return;
    // Taken from the full count, not from what was left before the last hit, so the strength of
    // the explosion does not depend on how the block was finished.
    const int d = CellRules::DeathTraitDamage(maxCount);
    GameManager* grid = Grid();
    EffectManager* fx = Effects();
    if (SoundEffectManager* sfx = Sounds()) sfx->PlayTraitExplosion();
    const Vector3 at = Position();
    if (blockTrait == BlockTrait::Explosion) {
        if (fx) fx->ShowNovaRedEffect(at);
        if (grid) grid->DamageByExplosion(gridX, gridY, d);
        return;
    }
    // The rockets need the grid for the field's edges; without an EffectManager the damage below
    // is still dealt.
    if (fx && grid) {
        if (horizontal) {
            fx->ShowClusterRocketRedEffect(at, {grid->GetRightEndPosX(), at.y, at.z});
            fx->ShowClusterRocketRedEffect(at, {grid->GetLeftEndPosX(), at.y, at.z});
        }
        if (vertical) {
            fx->ShowClusterRocketRedEffect(at, {at.x, grid->GetTopEndPosY(), at.z});
            fx->ShowClusterRocketRedEffect(at, {at.x, grid->GetBottomEndPosY(), at.z});
        }
    }
    if (!grid) return;
    if (blockTrait == BlockTrait::ExplosionHorizontal) {
        grid->DamageByExplosionHorizontal(gridX, gridY, d);
    } else if (blockTrait == BlockTrait::ExplosionVertical) {
        grid->DamageByExplosionVertical(gridX, gridY, d);
    } else {
        grid->DamageByExplosionCross(gridX, gridY, d);
    }
}

// Starts the block at full count and prices it. blockType must be right beforehand, because the
// reward depends on it. The colour and the bar are not refreshed here.
void Cell::SetCount(int count) {
    maxCount = count;
    _count = count;
    SetRewardGold(count);
    WriteTexts();
}

// A dead block keeps its trait, which its death still has to read. The trait is stored even when
// there is no icon to show.
void Cell::SetBlockTrait(BlockTrait trait) {
    if (isDead) return;
    blockTrait = trait;
    SpriteRenderer* icon = traitIcon.Live();
    if (!icon) return;
    if (trait == BlockTrait::None) {
        icon->gameObject().SetActive(false);
        return;
    }
    icon->gameObject().SetActive(true);
    const SpriteManager* sprites = SpriteManager::Instance();
    const auto index = static_cast<size_t>(trait);
    // The trait's enum value is the index into the icon list. If the list is too short or absent,
    // the icon is shown with the sprite it already had.
    if (sprites && index < sprites->traitIconsSpr.size())
        icon->sprite = sprites->traitIconsSpr[index];
}

// Copies the palette, so the caller's array need not outlive the call. The tint is worked out from
// the present count and maximum, so SetCount should come first.
void Cell::SetColors(std::span<const Color> newColors, int newColorStep) {
    colors.assign(newColors.begin(), newColors.end());
    colorStep = newColorStep;
    if (SpriteRenderer* picture = spriteRenderer.Live()) picture->color = GetColorFromCount(_count);
}

void Cell::SetRewardGold(int count) {
    // The upgrade value is parsed as a number, and one that cannot be parsed adds nothing. The
    // medal bonus is added in 64 bits.
    const int goldStat = GameMath::ParseInt(SpecDataManager::GetUpgradeStats(
                                                static_cast<int>(UpgradeLevelType::EarnGoldLevel)))
                             .value_or(0);
    const int64_t goldAdd = static_cast<int64_t>(goldStat) + SpecDataManager::GetMedalAddGold();
    rewardGold = CellRules::RewardGold(count, blockType == BlockType::Boss, goldAdd);
}

Color Cell::GetColorFromCount(int count) const {
    return CellRules::ColorFromCount(colors, colorStep, count, maxCount);
}

void Cell::CaculateAndRefreshHPBar() {
    const float ratio = CellRules::HpRatio(_count, maxCount);
    const Color color = GetColorFromCount(_count);
    if (SpriteRenderer* picture = spriteRenderer.Live()) picture->color = color;
    Color barColor = color;
    // White is what ColorFromCount returns for an empty palette, so such a block keeps a white
    // picture but gets a green bar.
    if (color == Color::white()) {
        if (const SpriteManager* sprites = SpriteManager::Instance())
            barColor = sprites->hpColorGreen;
    }
    // A boss has a bar twice as long, 1.8 instead of 0.9 when full. The plain ratio is passed as
    // well, because a boss at 60 percent has a view ratio of 1.2, which would wrongly look
    // undamaged.
    RefreshHpBar(blockType == BlockType::Boss ? 2.0f * ratio : ratio, barColor, ratio);
}

void Cell::RefreshHpBar(float ratioView, Color color, float ratio) {
    SpriteRenderer* front = hpBarFront.Live();
    GameObject* back = hpBarBackObj.Live();
    if (!front || !back) return;
    // The bar appears with the first loss. Nothing in this method hides it again, so a block
    // healed to full keeps showing it.
    if (ratio < 1.0f && !back->activeSelf()) back->SetActive(true);
    front->size = {0.9f * ratioView, 0.06f};
    front->color = color;
    // The bar shrinks toward its left end, where the background starts.
    if (const SpriteRenderer* backPicture = back->GetComponent<SpriteRenderer>()) {
        Transform& f = front->transform();
        // As a child of the background, the front is placed in the background's own coordinates.
        // Otherwise the background's position and scale have to be included. With a background 0.9
        // wide and a front 0.45 wide at scale 1, x is -0.45 + 0.225 = -0.225, which keeps the left
        // ends together.
        if (front->gameObject().parent() == back) {
            f.localPosition.x = -0.5f * backPicture->size.x + 0.5f * front->size.x * f.localScale.x;
        } else {
            const Transform& b = back->transform();
            const float left = b.localPosition.x - 0.5f * backPicture->size.x * b.localScale.x;
            f.localPosition.x = left + 0.5f * front->size.x * f.localScale.x;
        }
    }
}

void Cell::PerformTrait() {
    if (isDead) return;
    if (blockTrait == BlockTrait::HealMultiple) {
        if (GameManager* grid = Grid()) grid->HealMultiple(gridX, gridY);
    } else if (blockTrait == BlockTrait::Heal) {
        HealingTank();
    }
}

void Cell::HealingTank() {
    if (isDead) return;
    // Only a damaged block sparkles and sounds; a full one goes through the same steps with its
    // count unchanged.
    if (_count < maxCount) {
        if (EffectManager* fx = Effects()) fx->ShowSparkleGreenEffect(Position());
        if (SoundEffectManager* sfx = Sounds()) sfx->PlayHeal();
    }
    Count(CellRules::HealedCount(_count, maxCount));
    CaculateAndRefreshHPBar();
}

// Frame numbers serve only to tell pulses of this frame from earlier ones; without a scheduler
// each pulse reports frame 0.
uint64_t Cell::RoutineFrame() {
    const RoutineScheduler* scheduler = RoutineScheduler::Current();
    return scheduler ? scheduler->frame : 0;
}

bool Cell::StepPulse(PulseCurve& curve) {
    // One resumption of the pulse: down to mid over half the time, back to
    // rest over the other half, then rest.
    SpriteRenderer* picture = spriteRenderer.Live();
    for (;;) {
        // With a half time of 0.05 and frames of 0.02, three steps go down (k = 0.4, 0.8, 1),
        // three go back up, and the seventh sets the rest scale and returns false. A half time of
        // 0 skips both legs and so never divides by zero.
        if (curve.elapsed < curve.half) {
            curve.elapsed += Time::deltaTime();
            const float k = Mathf::Clamp01(curve.elapsed / curve.half);
            const Vector3 scale = curve.leg == 0 ? Vector3::Lerp(curve.rest, curve.mid, k)
                                                 : Vector3::Lerp(curve.mid, curve.rest, k);
            if (picture) picture->transform().localScale = scale;
            return true;
        }
        if (curve.leg == 0) {
            curve.leg = 1;
            curve.elapsed = 0.0f;
            // The return leg takes its first step in the same call, so no frame is lost at the
            // turning point.
            continue;
        }
        if (picture) picture->transform().localScale = curve.rest;
        return false;
    }
}

void Cell::DOPunchScaleCoroutine(float amplitude, float time) {
    // Pulses of quick successive hits overlap. They resume in the order they
    // started, so in every frame the newest pulse that began before that
    // frame writes the scale last; one routine per block plays exactly that.
    const uint64_t now = RoutineFrame();
    const bool running = RoutineScheduler::Current() && pulseRoutine_ &&
                         RoutineScheduler::Current()->IsRunning(pulseRoutine_);
    if (!running) {
        pulseCurrent_.active = false;
        pulsePending_.active = false;
    } else if (pulsePending_.active && pulsePendingFrame_ != now) {
        // Saves the earlier pulse before the new one overwrites the pending slot. A pending pulse
        // from this same frame is simply replaced.
        pulseCurrent_ = pulsePending_;  // the newest of an earlier frame
    }
    PulseCurve curve;
    // Starts from the resting scale rather than the present one, so hits in quick succession do
    // not shrink the block further and further. An amplitude of 0.1 dips to 0.9 of it.
    curve.rest = startScale;
    curve.mid = startScale * (1.0f - amplitude);
    curve.half = time / 2.0f;
    curve.active = StepPulse(curve);  // a routine's first step runs at its start
    pulsePending_ = curve;
    pulsePendingFrame_ = now;
    // A routine that is still running picks up the pending pulse by itself; a second one would
    // write the scale as well.
    if (!running && curve.active) pulseRoutine_ = StartRoutine(processPunchScale());
}

Routine Cell::processPunchScale() {
    // The pulses' later frames: DOPunchScaleCoroutine made the first step of each.
    for (;;) {
        co_await NextFrame();
        // A pulse begun in this frame has already taken its first step, so it waits for the next
        // frame while the older one goes on. Once promoted, it replaces the older pulse entirely.
        if (pulsePending_.active && pulsePendingFrame_ != RoutineFrame()) {
            pulseCurrent_ = pulsePending_;
            pulsePending_.active = false;
        }
        if (pulseCurrent_.active) pulseCurrent_.active = StepPulse(pulseCurrent_);
        // Ends only when neither slot holds a pulse, so one begun during the last step is still
        // played.
        if (!pulseCurrent_.active && !pulsePending_.active) break;
    }
    // Clears the handle so that the next hit starts a new routine.
    pulseRoutine_ = {};
}
