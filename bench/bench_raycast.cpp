// links: box2d::box2d
// One fixed step of the battle's ball look-ahead: 2,726 balls each cast one
// short ray into a field of 63 blocks (9 x 7 unit cells, boxes a little
// smaller than their cells) inside four walls. Our grid against testing every
// collider, and against Box2D's world ray cast over the same boxes.
//
// Units are field steps: the game's default speed of 10 units/s on a
// 0.625-unit step is 16 steps/s, so each ray is 16 x 0.02 x 1.2 = 0.384 long.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/random.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/testing/harness.h"

namespace {

constexpr int kBalls = 2726;
constexpr int kColumns = 9;
constexpr int kRows = 7;
constexpr float kFieldHeight = 10.0f;
constexpr float kBlockSize = 0.9f;
constexpr float kSpeed = 16.0f;
constexpr float kRayLength = kSpeed * 0.02f * 1.2f;
constexpr int kBallMask = ~(1 << 8);

struct Ray {
    Vector2 origin;
    Vector2 direction;
};

struct BoxSpec {
    Vector2 centre;
    Vector2 size;
    const char* tag;
};

// Blocks fill rows 2..8 (the top of the play area); walls close the field.
std::vector<BoxSpec> FieldBoxes() {
    std::vector<BoxSpec> boxes;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            boxes.push_back({{col + 0.5f, 2 + row + 0.5f}, {kBlockSize, kBlockSize}, "Hitable"});
        }
    }
    const float w = kColumns, h = kFieldHeight, t = 0.25f;
    boxes.push_back({{-t / 2, h / 2}, {t, h + 1}, "Side"});
    boxes.push_back({{w + t / 2, h / 2}, {t, h + 1}, "Side"});
    boxes.push_back({{w / 2, h + t / 2}, {w + 1, t}, "Untagged"});
    boxes.push_back({{w / 2, -t / 2}, {w + 1, t}, "Floor"});
    return boxes;
}

bool InsideBlock(Vector2 p) {
    static const std::vector<BoxSpec> boxes = FieldBoxes();
    for (const BoxSpec& b : boxes) {
        if (std::fabs(p.x - b.centre.x) <= b.size.x / 2 &&
            std::fabs(p.y - b.centre.y) <= b.size.y / 2)
            return true;
    }
    return false;
}

// Balls fly between the blocks, never inside one.
std::vector<Ray> Balls() {
    RandomStream rng(20260101);
    std::vector<Ray> rays;
    while (static_cast<int>(rays.size()) < kBalls) {
        const Vector2 p{rng.Range(0.0f, float(kColumns)), rng.Range(0.0f, kFieldHeight)};
        if (InsideBlock(p)) continue;
        const float a = rng.Range(0.0f, 2.0f * Mathf::PI);
        rays.push_back({p, {std::cos(a), std::sin(a)}});
    }
    return rays;
}

// Casts every ball's ray in its fixed update, as the balls do.
struct BallCaster : Behaviour {
    const std::vector<Ray>* rays = nullptr;
    int hits = 0;
    void FixedUpdate() override {
        hits = 0;
        for (const Ray& r : *rays) {
            RaycastHit2D hit = Physics2D::Raycast(r.origin, r.direction, kRayLength, kBallMask);
            benchmark::DoNotOptimize(hit.distance);
            hits += hit ? 1 : 0;
        }
    }
};

struct OurField {
    Harness h;
    std::vector<Ray> rays = Balls();
    BallCaster* caster = nullptr;

    explicit OurField(TransformSync2D sync = TransformSync2D::OncePerFixedStep,
                      bool bruteForce = false) {
        Physics2D::ResetForTests();
        Physics2D::SetGrid(1.0f, {0.0f, 0.0f});  // cell lines between the blocks
        Physics2D::SetTransformSync(sync);
        Physics2D::SetBruteForce(bruteForce);
        for (const BoxSpec& b : FieldBoxes()) {
            GameObject& go = h.scene().CreateGameObject(b.tag);
            go.tag = b.tag;
            go.transform().localPosition = b.centre;
            go.AddComponent<BoxCollider2D>().size = b.size;
        }
        caster = &h.scene().CreateGameObject("Balls").AddComponent<BallCaster>();
        caster->rays = &rays;
        h.StepSeconds(0.02);  // starts the caster
    }
    ~OurField() { Physics2D::ResetForTests(); }

    // One frame of exactly one fixed step.
    int Step() {
        h.engine().StepMicros(Engine::kFixedStepMicros);
        return caster->hits;
    }
};

class ClosestHit : public b2RayCastCallback {
  public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        hit = fixture;
        this->point = point;
        this->normal = normal;
        this->fraction = fraction;
        return fraction;  // clip the ray here: only nearer fixtures report next
    }
    b2Fixture* hit = nullptr;
    b2Vec2 point{0, 0};
    b2Vec2 normal{0, 0};
    float fraction = 1.0f;
};

struct Box2DField {
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<Ray> rays = Balls();

    Box2DField() {
        for (const BoxSpec& b : FieldBoxes()) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(b.centre.x, b.centre.y);
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(b.size.x / 2, b.size.y / 2);
            body->CreateFixture(&shape, 0.0f);
        }
        world.Step(0.02f, 1, 1);
    }

    int Step() {
        int hits = 0;
        for (const Ray& r : rays) {
            ClosestHit cb;
            const b2Vec2 a(r.origin.x, r.origin.y);
            const b2Vec2 b(r.origin.x + r.direction.x * kRayLength,
                           r.origin.y + r.direction.y * kRayLength);
            world.RayCast(&cb, a, b);
            benchmark::DoNotOptimize(cb.fraction);
            hits += cb.hit ? 1 : 0;
        }
        return hits;
    }
};

void Report(benchmark::State& state, int hits) {
    state.counters["rays"] = kBalls;
    state.counters["hits"] = hits;
    state.counters["ns_per_ray"] =
        benchmark::Counter(double(kBalls), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

void BM_RayStepOurs(benchmark::State& state) {
    OurField f;
    int hits = 0;
    for (auto _ : state) hits = f.Step();
    Report(state, hits);
}

// Every cast checks every collider's transform, as casts outside fixed steps do.
void BM_RayStepOursEveryQuerySync(benchmark::State& state) {
    OurField f(TransformSync2D::EveryQuery);
    int hits = 0;
    for (auto _ : state) hits = f.Step();
    Report(state, hits);
}

void BM_RayStepBruteForce(benchmark::State& state) {
    OurField f(TransformSync2D::OncePerFixedStep, true);
    int hits = 0;
    for (auto _ : state) hits = f.Step();
    Report(state, hits);
}

// The engine's frame around the step, with nothing cast: what Step adds.
void BM_EmptyStep(benchmark::State& state) {
    OurField f;
    const std::vector<Ray> none;
    f.caster->rays = &none;
    for (auto _ : state) f.Step();
}

void BM_RayStepBox2D(benchmark::State& state) {
    Box2DField f;
    int hits = 0;
    for (auto _ : state) hits = f.Step();
    Report(state, hits);
}

// Not timed: how often the two engines agree on what each ray hits first.
void BM_Agreement(benchmark::State& state) {
    OurField ours;
    Box2DField theirs;
    int same = 0, both = 0;
    for (auto _ : state) {
        same = both = 0;
        for (size_t i = 0; i < ours.rays.size(); ++i) {
            const Ray& r = ours.rays[i];
            RaycastHit2D a = Physics2D::Raycast(r.origin, r.direction, kRayLength, kBallMask);
            ClosestHit cb;
            theirs.world.RayCast(&cb, b2Vec2(r.origin.x, r.origin.y),
                                 b2Vec2(r.origin.x + r.direction.x * kRayLength,
                                        r.origin.y + r.direction.y * kRayLength));
            if (bool(a) != (cb.hit != nullptr)) continue;
            if (!a) {
                ++same;
                continue;
            }
            ++both;
            if (std::fabs(a.point.x - cb.point.x) < 1e-4f &&
                std::fabs(a.point.y - cb.point.y) < 1e-4f &&
                std::fabs(a.normal.x - cb.normal.x) < 1e-4f &&
                std::fabs(a.normal.y - cb.normal.y) < 1e-4f) {
                ++same;
            }
        }
    }
    state.counters["agree"] = same;
    state.counters["rays"] = kBalls;
    state.counters["both_hit"] = both;
    if (same != kBalls) state.SkipWithError("the engines disagree on some rays");
}

// Both steps, interleaved in one loop so they share the machine's load: the
// counter is Box2D's time over ours.
void BM_RayStepRatio(benchmark::State& state) {
    OurField ours;
    Box2DField theirs;
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, theirTime{};
    for (auto _ : state) {
        const auto a = Clock::now();
        benchmark::DoNotOptimize(ours.Step());
        const auto b = Clock::now();
        benchmark::DoNotOptimize(theirs.Step());
        const auto c = Clock::now();
        oursTime += b - a;
        theirTime += c - b;
    }
    state.counters["box2d_over_ours"] =
        std::chrono::duration<double>(theirTime).count() /
        std::max(1e-12, std::chrono::duration<double>(oursTime).count());
}

}  // namespace

BENCHMARK(BM_RayStepOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RayStepOursEveryQuerySync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RayStepBruteForce)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RayStepBox2D)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Agreement)->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RayStepRatio)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
