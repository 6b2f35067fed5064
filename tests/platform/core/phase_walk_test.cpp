// The frame phases call components in creation order, each judged at its own
// turn: what an earlier one changes during a phase decides whether a later
// one runs in it. These tests pin that down, whatever the scene keeps to
// find the few that run among the many that do not.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/testing/harness.h"

namespace {

// One line per frame, "Fa Fb Ua ..." (F fixed step, S Start, U Update,
// L LateUpdate, A Awake, + OnEnable, - OnDisable, x OnDestroy).
struct Journal {
    std::string text;
    void Add(char event, const std::string& who) {
        if (!text.empty()) text += ' ';
        text += event;
        text += who;
    }
    std::string Take() {
        std::string out = std::move(text);
        text.clear();
        return out;
    }
};

enum class Phase { Fixed, Update, Late };

struct Probe : Behaviour {
    Journal* journal;
    std::string label;
    // Run at this probe's turn in a phase, then cleared.
    std::function<void()> onFixed, onUpdate, onLate;
    Probe(Journal* j, std::string l) : journal(j), label(std::move(l)) {}
    static void Fire(std::function<void()>& action) {
        if (!action) return;
        auto run = std::move(action);
        action = nullptr;
        run();
    }
    std::function<void()>& Action(Phase p) {
        return p == Phase::Fixed ? onFixed : p == Phase::Update ? onUpdate : onLate;
    }
    void Awake() override { journal->Add('A', label); }
    void OnEnable() override { journal->Add('+', label); }
    void Start() override { journal->Add('S', label); }
    void FixedUpdate() override {
        journal->Add('F', label);
        Fire(onFixed);
    }
    void Update() override {
        journal->Add('U', label);
        Fire(onUpdate);
    }
    void LateUpdate() override {
        journal->Add('L', label);
        Fire(onLate);
    }
    void OnDisable() override { journal->Add('-', label); }
    void OnDestroy() override { journal->Add('x', label); }
};

// Uses only Update; its other phases keep the empty defaults.
struct UpdateOnly : Behaviour {
    Journal* journal;
    std::string label;
    UpdateOnly(Journal* j, std::string l) : journal(j), label(std::move(l)) {}
    void Update() override { journal->Add('U', label); }
};

// 50 frames a second: one fixed step in every frame.
struct World {
    Harness h;
    Journal journal;
    World() { h.SetFrameRate(50); }
    Scene& scene() { return h.scene(); }
    Probe& Make(const std::string& label, GameObject* parent = nullptr, bool active = true) {
        GameObject& go = scene().CreateGameObject(label, parent, active);
        return go.AddComponent<Probe>(&journal, label);
    }
    std::string Frame() {
        h.Step();
        return journal.Take();
    }
};

// ---------------------------------------------------------------- order

TEST(PhaseWalkTest, EveryPhaseCallsInCreationOrderWhateverTheHierarchy) {
    World w;
    // Hierarchy order differs from creation order: c is the root's first
    // child, d was added to a's object last, b moved under c.
    GameObject& root = w.scene().CreateGameObject("Root");
    Probe& a = w.Make("a", &root);
    Probe& b = w.Make("b");
    Probe& c = w.Make("c", &root);
    c.gameObject().SetAsFirstSibling();
    b.gameObject().SetParent(&c.gameObject());
    a.gameObject().AddComponent<Probe>(&w.journal, "d");
    w.journal.Take();
    EXPECT_EQ(w.Frame(), "Sa Sb Sc Sd Ua Ub Uc Ud La Lb Lc Ld");
    EXPECT_EQ(w.Frame(), "Fa Fb Fc Fd Ua Ub Uc Ud La Lb Lc Ld");
    // Switched off and on again in another order, they keep their places.
    for (Probe* p : {&c, &a, &b}) p->gameObject().SetActive(false);
    w.Frame();
    for (Probe* p : {&b, &c, &a}) p->gameObject().SetActive(true);
    w.journal.Take();
    EXPECT_EQ(w.Frame(), "Fa Fb Fc Fd Ua Ub Uc Ud La Lb Lc Ld");
    // A freed neighbour leaves the order of the rest alone.
    w.scene().Destroy(&b.gameObject());
    w.Frame();
    EXPECT_EQ(w.Frame(), "Fa Fc Fd Ua Uc Ud La Lc Ld");
}

// ---------------------------------------------------------------- mid-phase changes

enum class Act {
    Enable,            // target disabled after it started
    Disable,           //
    Reenable,          // disabled and enabled again in one call
    Activate,          // target's object deactivated after it started
    ActivateNew,       // target's object created inactive: never woken
    Deactivate,        //
    DeactivateParent,  // target's object under a parent that goes inactive
    Destroy,           // the target's object
    DestroyComponent,  //
    Create,            // a new object with a probe "d"
};

struct MidPhaseCase {
    const char* name;
    Phase phase;  // b acts at its turn in this phase
    Act act;
    char target;        // 'a' (created before b) or 'c' (after)
    const char* frame;  // the acting frame
    const char* next;   // the frame after
};

class MidPhaseTest : public ::testing::TestWithParam<MidPhaseCase> {};

TEST_P(MidPhaseTest, LaterOnesAreJudgedAtTheirTurn) {
    const MidPhaseCase& k = GetParam();
    World w;
    // Each probe on its own object under its own parent.
    auto withParent = [&w](const std::string& label, bool active) -> Probe& {
        GameObject& parent = w.scene().CreateGameObject(label + "Parent");
        return w.Make(label, &parent, active);
    };
    const bool startsInactive = k.act == Act::ActivateNew;
    Probe& a = withParent("a", !(startsInactive && k.target == 'a'));
    Probe& b = withParent("b", true);
    Probe& c = withParent("c", !(startsInactive && k.target == 'c'));
    Probe& t = k.target == 'a' ? a : c;
    w.Frame();
    if (k.act == Act::Enable) t.SetEnabled(false);
    if (k.act == Act::Activate) t.gameObject().SetActive(false);
    w.journal.Take();

    b.Action(k.phase) = [&] {
        switch (k.act) {
            case Act::Enable:
                t.SetEnabled(true);
                break;
            case Act::Disable:
                t.SetEnabled(false);
                break;
            case Act::Reenable:
                t.SetEnabled(false);
                t.SetEnabled(true);
                break;
            case Act::Activate:
            case Act::ActivateNew:
                t.gameObject().SetActive(true);
                break;
            case Act::Deactivate:
                t.gameObject().SetActive(false);
                break;
            case Act::DeactivateParent:
                t.gameObject().parent()->SetActive(false);
                break;
            case Act::Destroy:
                w.scene().Destroy(&t.gameObject());
                break;
            case Act::DestroyComponent:
                w.scene().Destroy(&t);
                break;
            case Act::Create:
                w.Make("d");
                break;
        }
    };
    EXPECT_EQ(w.Frame(), k.frame);
    EXPECT_EQ(w.Frame(), k.next);
}

// clang-format off
const MidPhaseCase kMidPhaseCases[] = {
    {"EnableLaterInUpdate", Phase::Update, Act::Enable, 'c',
     "Fa Fb Ua Ub +c Uc La Lb Lc", "Fa Fb Fc Ua Ub Uc La Lb Lc"},
    {"EnableEarlierInUpdate", Phase::Update, Act::Enable, 'a',
     "Fb Fc Ub +a Uc La Lb Lc", "Fa Fb Fc Ua Ub Uc La Lb Lc"},
    {"EnableLaterInFixed", Phase::Fixed, Act::Enable, 'c',
     "Fa Fb +c Fc Ua Ub Uc La Lb Lc", "Fa Fb Fc Ua Ub Uc La Lb Lc"},
    {"EnableEarlierInLate", Phase::Late, Act::Enable, 'a',
     "Fb Fc Ub Uc Lb +a Lc", "Fa Fb Fc Ua Ub Uc La Lb Lc"},
    {"DisableLaterInUpdate", Phase::Update, Act::Disable, 'c',
     "Fa Fb Fc Ua Ub -c La Lb", "Fa Fb Ua Ub La Lb"},
    {"DisableEarlierInUpdate", Phase::Update, Act::Disable, 'a',
     "Fa Fb Fc Ua Ub -a Uc Lb Lc", "Fb Fc Ub Uc Lb Lc"},
    {"DisableLaterInFixed", Phase::Fixed, Act::Disable, 'c',
     "Fa Fb -c Ua Ub La Lb", "Fa Fb Ua Ub La Lb"},
    {"ReenableLaterInUpdate", Phase::Update, Act::Reenable, 'c',
     "Fa Fb Fc Ua Ub -c +c Uc La Lb Lc", "Fa Fb Fc Ua Ub Uc La Lb Lc"},
    {"ReenableEarlierInLate", Phase::Late, Act::Reenable, 'a',
     "Fa Fb Fc Ua Ub Uc La Lb -a +a Lc", "Fa Fb Fc Ua Ub Uc La Lb Lc"},
    {"ActivateLaterInUpdate", Phase::Update, Act::Activate, 'c',
     "Fa Fb Ua Ub +c Uc La Lb Lc", "Fa Fb Fc Ua Ub Uc La Lb Lc"},
    {"ActivateEarlierInUpdate", Phase::Update, Act::Activate, 'a',
     "Fb Fc Ub +a Uc La Lb Lc", "Fa Fb Fc Ua Ub Uc La Lb Lc"},
    {"ActivateLaterInLate", Phase::Late, Act::Activate, 'c',
     "Fa Fb Ua Ub La Lb +c Lc", "Fa Fb Fc Ua Ub Uc La Lb Lc"},
    // Woken now, it starts in the next frame's Start phase, not this one.
    {"ActivateNewLaterInFixed", Phase::Fixed, Act::ActivateNew, 'c',
     "Fa Fb Ac +c Ua Ub La Lb", "Fa Fb Sc Ua Ub Uc La Lb Lc"},
    {"ActivateNewLaterInUpdate", Phase::Update, Act::ActivateNew, 'c',
     "Fa Fb Ua Ub Ac +c La Lb", "Fa Fb Sc Ua Ub Uc La Lb Lc"},
    {"DeactivateLaterInUpdate", Phase::Update, Act::Deactivate, 'c',
     "Fa Fb Fc Ua Ub -c La Lb", "Fa Fb Ua Ub La Lb"},
    {"DeactivateEarlierInFixed", Phase::Fixed, Act::Deactivate, 'a',
     "Fa Fb -a Fc Ub Uc Lb Lc", "Fb Fc Ub Uc Lb Lc"},
    {"DeactivateParentOfLaterInLate", Phase::Late, Act::DeactivateParent, 'c',
     "Fa Fb Fc Ua Ub Uc La Lb -c", "Fa Fb Ua Ub La Lb"},
    {"DestroyLaterInUpdate", Phase::Update, Act::Destroy, 'c',
     "Fa Fb Fc Ua Ub -c La Lb xc", "Fa Fb Ua Ub La Lb"},
    {"DestroyEarlierInUpdate", Phase::Update, Act::Destroy, 'a',
     "Fa Fb Fc Ua Ub -a Uc Lb Lc xa", "Fb Fc Ub Uc Lb Lc"},
    {"DestroyComponentLaterInFixed", Phase::Fixed, Act::DestroyComponent, 'c',
     "Fa Fb -c Ua Ub La Lb xc", "Fa Fb Ua Ub La Lb"},
    // Made during a phase, it wakes at once and starts in the next frame, after
    // that frame's fixed step.
    {"CreateInFixed", Phase::Fixed, Act::Create, 'c',
     "Fa Fb Ad +d Fc Ua Ub Uc La Lb Lc", "Fa Fb Fc Sd Ua Ub Uc Ud La Lb Lc Ld"},
    {"CreateInUpdate", Phase::Update, Act::Create, 'c',
     "Fa Fb Fc Ua Ub Ad +d Uc La Lb Lc", "Fa Fb Fc Sd Ua Ub Uc Ud La Lb Lc Ld"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, MidPhaseTest, ::testing::ValuesIn(kMidPhaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Switched back on while a construction scope holds its enable, a started
// component already counts as running: a frame run inside the scope calls it.
TEST(PhaseWalkTest, AStartedOneSwitchedOnInsideAConstructionScopeRunsBeforeItsEnable) {
    World w;
    Probe& a = w.Make("a");
    w.Frame();
    a.gameObject().SetActive(false);
    w.Frame();
    w.journal.Take();
    {
        ConstructionScope scope(w.scene());
        a.gameObject().SetActive(true);
        EXPECT_EQ(w.Frame(), "Fa Ua La");
    }
    EXPECT_EQ(w.journal.Take(), "+a");
}

// ---------------------------------------------------------------- pools

TEST(PhaseWalkTest, PooledObjectsToggledEveryFrameRunInTheFramesTheyAreOn) {
    World w;
    Probe& keeper = w.Make("k");
    std::vector<Probe*> pool;
    for (const char* label : {"p", "q", "r"}) pool.push_back(&w.Make(label));
    Probe& tail = w.Make("t");
    w.Frame();
    // The keeper takes p back in its Update and hands it out again in its
    // LateUpdate; q goes off and on inside one call; r is off every odd frame.
    for (int frame = 0; frame < 6; ++frame) {
        keeper.onUpdate = [&] {
            pool[0]->gameObject().SetActive(false);
            pool[1]->gameObject().SetActive(false);
            pool[1]->gameObject().SetActive(true);
            pool[2]->gameObject().SetActive(frame % 2 == 0);
        };
        keeper.onLate = [&] { pool[0]->gameObject().SetActive(true); };
        const std::string got = w.Frame();
        const bool rOn = frame % 2 == 0;
        const bool rWasOn = frame == 0 || frame % 2 == 1;  // as the last frame left it
        std::string want = std::string("Fk Fp Fq") + (rWasOn ? " Fr" : "") + " Ft Uk -p -q +q" +
                           (rOn ? (rWasOn ? "" : " +r") : (rWasOn ? " -r" : "")) + " Uq" +
                           (rOn ? " Ur" : "") + " Ut Lk +p Lp Lq" + (rOn ? " Lr" : "") + " Lt";
        EXPECT_EQ(got, want) << "frame " << frame;
        (void)tail;
    }
}

// ---------------------------------------------------------------- quiet phases

TEST(PhaseWalkTest, PhasesAClassLeavesEmptyAreSkippedButTheOthersRun) {
    World w;
    Probe& a = w.Make("a");
    GameObject& u = w.scene().CreateGameObject("u");
    u.AddComponent<UpdateOnly>(&w.journal, "u");
    Probe& b = w.Make("b");
    w.Frame();
    for (int i = 0; i < 3; ++i) {
        u.SetActive(false);
        u.SetActive(true);
        EXPECT_EQ(w.Frame(), "Fa Fb Ua Uu Ub La Lb");
    }
    // Switched on from a phase by an earlier component, it still runs in it.
    u.SetActive(false);
    a.onUpdate = [&] { u.SetActive(true); };
    EXPECT_EQ(w.Frame(), "Fa Fb Ua Uu Ub La Lb");
    // A second instance of the class, made later, runs from its Start on.
    GameObject& v = w.scene().CreateGameObject("v");
    v.AddComponent<UpdateOnly>(&w.journal, "v");
    EXPECT_EQ(w.Frame(), "Fa Fb Ua Uu Ub Uv La Lb");
    (void)b;
}

// Its Update hands over to the empty default once: from then on the scene
// leaves that phase out for this instance, through any later switching.
struct GivesUpUpdate : Behaviour {
    Journal* journal;
    explicit GivesUpUpdate(Journal* j) : journal(j) {}
    void Update() override {
        journal->Add('U', "g");
        Behaviour::Update();
    }
    void LateUpdate() override { journal->Add('L', "g"); }
};

TEST(PhaseWalkTest, AnInstanceThatRanAnEmptyPhaseBodyIsLeftOutOfThatPhase) {
    World w;
    GameObject& g = w.scene().CreateGameObject("g");
    g.AddComponent<GivesUpUpdate>(&w.journal);
    GameObject& g2 = w.scene().CreateGameObject("g2", nullptr, false);
    g2.AddComponent<GivesUpUpdate>(&w.journal);
    w.journal.Take();
    EXPECT_EQ(w.Frame(), "Ug Lg");
    EXPECT_EQ(w.Frame(), "Lg");
    g.SetActive(false);
    w.Frame();
    g.SetActive(true);
    EXPECT_EQ(w.Frame(), "Lg");
    // Another instance of the class has its own first call.
    g2.SetActive(true);
    w.journal.Take();
    EXPECT_EQ(w.Frame(), "Ug Lg Lg");
    EXPECT_EQ(w.Frame(), "Lg Lg");
}

// ---------------------------------------------------------------- a mixed run

// 64-bit FNV-1a.
uint64_t Hash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : s) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

// Probes on a small tree switch each other on and off, destroy and create
// from every phase, seeded; two drivers (the first component and one in the
// middle) keep it going. The journal of the whole run is the one the scene's
// plain walk over every component gave.
TEST(PhaseWalkTest, ASeededRunOfMixedChangesKeepsItsJournal) {
    World w;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    std::vector<Handle<GameObject>> objects;
    std::vector<Handle<Component>> probes;
    int made = 0;
    std::function<void(Probe&, int)> arm;
    auto anyObject = [&]() -> GameObject* {
        return objects.empty() ? nullptr : objects[next(objects.size())].Live();
    };
    auto make = [&](GameObject* parent) {
        const std::string label = std::to_string(made++);
        GameObject& go = w.scene().CreateGameObject(label, parent, next(4) != 0);
        objects.emplace_back(&go);
        Probe& p = go.AddComponent<Probe>(&w.journal, label);
        probes.emplace_back(&p);
        arm(p, 1);
    };
    auto act = [&] {
        const uint32_t roll = next(40);
        if (roll < 12) {
            if (auto* c = probes[next(probes.size())].Live()) c->SetEnabled(!c->enabled());
        } else if (roll < 26) {
            if (auto* o = anyObject()) o->SetActive(!o->activeSelf());
        } else if (roll < 28) {
            if (auto* o = anyObject()) o->SetParent(next(2) ? anyObject() : nullptr);
        } else if (roll == 28) {
            if (auto* o = anyObject()) w.scene().Destroy(o);
        } else if (roll == 29) {
            if (auto* c = probes[next(probes.size())].Live()) w.scene().Destroy(c);
        } else if (roll < 32) {
            make(next(2) ? anyObject() : nullptr);
        }
    };
    arm = [&](Probe& p, int acts) {
        for (Phase phase : {Phase::Fixed, Phase::Update, Phase::Late}) {
            Handle<Component> self(&p);
            p.Action(phase) = [&act, &arm, self, acts] {
                for (int i = 0; i < acts; ++i) act();
                if (auto* again = static_cast<Probe*>(self.Live())) arm(*again, acts);
            };
        }
    };
    Probe& first = w.Make("D");
    arm(first, 3);
    for (int i = 0; i < 8; ++i) make(i > 2 ? anyObject() : nullptr);
    Probe& middle = w.Make("M");
    arm(middle, 3);
    for (int i = 0; i < 8; ++i) make(anyObject());
    std::string all = w.journal.Take();
    for (int frame = 0; frame < 120; ++frame) all += "|" + w.Frame();
    EXPECT_EQ(Hash(all), 3815025128023064928u) << all.size() << " characters of journal";
}

}  // namespace
