/*
 * Pins down when the engine calls its components, and when objects wake, can be found and
 * disappear. Recorder and PhaseLogger append lines to the fixture's journal through static
 * pointers, and many tests compare what Take() returns after a step. The journal therefore has to
 * be emptied before the step that is being judged. Frame lengths are chosen to control fixed steps
 * and delays, so changing one can change the expected lines.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core_fixture.h"
#include "platform/core/registry.h"

namespace rk::testing {
namespace {

class LifecycleTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Recorder::journal = &journal;
  }
  // The engine ends first, while the journal pointer is still valid for any callback that runs on
  // the way. Only then is the static pointer cleared, so that it does not outlive this fixture's
  // vector.
  void TearDown() override {
    CoreTest::TearDown();
    Recorder::journal = nullptr;
  }
  // Hands over the lines recorded since the last call and leaves the journal empty, so each check
  // covers only the latest step.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
  std::vector<std::string> journal;
};

TEST_F(LifecycleTest, CallbacksRunInTheDocumentedOrder) {
  GameObject* o = engine->CreateObject("o");
  o->AddComponent<Recorder>();
  // Outside a build scope the component wakes inside AddComponent, before any frame has run.
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  // 0.02 s per frame: exactly one fixed step a frame.
  engine->Frame(0.02);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
  engine->Destroy(o);
  EXPECT_TRUE(Take().empty()) << "destroy takes effect at the end of the frame";
  engine->Frame(0.02);
  // The object still gets a full last frame before it is disabled and destroyed.
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:FixedUpdate", "r:Update", "r:LateUpdate", "r:OnDisable",
                                              "r:OnDestroy"}));
}

// Logs each phase it takes part in; one of them animates, the other runs game code.
class PhaseLogger : public Component {
 public:
  // Used without a null check, unlike Recorder's, so it must be set before the first frame that
  // updates a PhaseLogger.
  static inline std::vector<std::string>* journal = nullptr;
  std::string label;
  bool animates = false;
  void Update() override {
    journal->push_back(label + ":Update");
    // The animating logger stops here, so the routine and delayed call lines come from the game
    // logger alone.
    if (animates) return;
    StartCoroutine(Step());
    // Even with a delay of zero the call does not run inside this Update: it comes later in the
    // same frame, after the other objects' updates. The name is the one registered below.
    Invoke("Delayed", 0.0f);
  }
  void Animate() override {
    if (animates) journal->push_back(label + ":Animate");
  }
  void LateUpdate() override { journal->push_back(label + ":LateUpdate"); }
  void Delayed() { journal->push_back(label + ":delayed call"); }
  Routine Step() {
    co_await next_frame();
    journal->push_back(label + ":routine");
  }
};
RK_REGISTER(PhaseLogger) { r.op("Delayed", &PhaseLogger::Delayed); }

TEST_F(LifecycleTest, AnimationHasItsOwnPhaseWhateverTheActivationOrder) {
  PhaseLogger::journal = &journal;
  PhaseLogger* animator = engine->CreateObject("animated")->AddComponent<PhaseLogger>();
  animator->label = "anim";
  animator->animates = true;
  PhaseLogger* game = engine->CreateObject("game")->AddComponent<PhaseLogger>();
  game->label = "game";
  engine->Frame(0.02);
  // The first frame only warms up: no routine from an earlier frame could resume in it. Dropping
  // its lines leaves a steady frame to compare.
  journal.clear();
  engine->Frame(0.02);
  // The routine started last frame resumes, then the delayed call from this frame's Update, then animation.
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"anim:Update", "game:Update", "game:routine", "game:delayed call",
                                      "anim:Animate", "anim:LateUpdate", "game:LateUpdate"}));
  // Re-activated, the animated object is last in the update order, yet still animates after game code.
  animator->gameObject().SetActive(false);
  animator->gameObject().SetActive(true);
  engine->Frame(0.02);
  const std::vector<std::string> order = Take();
  // Gives the place of a line as an iterator, so order must stay unchanged while places are
  // compared.
  const auto at = [&order](const std::string& what) { return std::find(order.begin(), order.end(), what); };
  EXPECT_LT(at("game:Update"), at("anim:Update"));
  EXPECT_LT(at("game:delayed call"), at("anim:Animate"));
  EXPECT_LT(at("anim:Animate"), at("game:LateUpdate"));
  // The fixture's TearDown clears only Recorder's pointer, so this one is cleared here before the
  // journal goes away.
  PhaseLogger::journal = nullptr;
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilFieldsAreSet) {
  GameObject* o;
  {
    // Without the scope, Awake would run inside AddComponent and be noted as "r:Awake", before the
    // label is set.
    Engine::BuildScope scope(*engine);
    o = engine->CreateObject("o");
    o->AddComponent<Recorder>()->label = "built";
    EXPECT_TRUE(Take().empty());
  }
  EXPECT_EQ(Take(), (std::vector<std::string>{"built:Awake", "built:OnEnable"}));
  (void)o;
}

// Activation cases: which callbacks a change of the active flags delivers.
struct ActivationCase {
  const char* name;
  bool parent_active_at_start;
  bool child_active_at_start;
  std::function<void(GameObject& parent, GameObject& child)> change;
  // Holds only what the change itself delivers; lines from setting up the case are discarded
  // first.
  std::vector<std::string> expected;
};

TEST_F(LifecycleTest, ActivationTable) {
  const std::vector<ActivationCase> cases = {
      {"deactivate parent hides child",
       true,
       true,
       [](GameObject& p, GameObject&) { p.SetActive(false); },
       {"child:OnDisable"}},
      {"reactivate parent shows child",
       false,
       true,
       [](GameObject& p, GameObject&) { p.SetActive(true); },
       {"child:Awake", "child:OnEnable"}},
      {"inactive child stays hidden",
       true,
       false,
       [](GameObject& p, GameObject&) { p.SetActive(false); },
       {}},
      {"child under inactive parent stays hidden",
       false,
       false,
       [](GameObject&, GameObject& c) { c.SetActive(true); },
       {}},
      {"same value twice is no change",
       true,
       true,
       [](GameObject& p, GameObject&) { p.SetActive(true); },
       {}},
      {"disable component",
       true,
       true,
       [](GameObject&, GameObject& c) { c.GetComponent<Recorder>()->setEnabled(false); },
       {"child:OnDisable"}},
      {"off then on again",
       true,
       true,
       [](GameObject&, GameObject& c) {
         // Awake is not expected again, because the child already woke when its recorder was
         // added.
         c.SetActive(false);
         c.SetActive(true);
       },
       {"child:OnDisable", "child:OnEnable"}},
      {"reparent under inactive",
       true,
       true,
       [](GameObject& p, GameObject& c) {
         // Hiding the parent disables the child, and moving the child to the root frees it from
         // the inactive parent, which enables it again.
         p.SetActive(false);
         c.transform().SetParent(nullptr);
       },
       {"child:OnDisable", "child:OnEnable"}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    GameObject* parent = engine->CreateObject("parent");
    GameObject* child = engine->CreateObject("child", &parent->transform());
    // The flags are set before the recorder is added, so under an inactive parent it has not woken
    // yet. That is why reactivating the parent delivers Awake as well as OnEnable.
    parent->SetActive(tc.parent_active_at_start);
    child->SetActive(tc.child_active_at_start);
    child->AddComponent<Recorder>()->label = "child";
    Take();
    // Destroying the parent takes its children along and empties this handle. A child that was
    // moved to the root survives, and then has to be destroyed separately so it cannot disturb the
    // next case.
    Ref<GameObject> child_handle(child);
    tc.change(*parent, *child);
    EXPECT_EQ(Take(), tc.expected);
    engine->DestroyImmediate(parent);
    if (child_handle) engine->DestroyImmediate(child_handle.get());
    Take();
  }
}

TEST_F(LifecycleTest, StartRunsOnceBeforeFirstUpdateEvenAcrossReenable) {
  GameObject* o = engine->CreateObject("o");
  o->AddComponent<Recorder>();
  engine->Frame(0.001);
  o->SetActive(false);
  o->SetActive(true);
  engine->Frame(0.001);
  int starts = 0;
  // Reads the journal without taking it, since Start must appear once over the whole test.
  for (const auto& l : journal) starts += l == "r:Start";
  EXPECT_EQ(starts, 1);
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeToInactiveObjectWakesOnActivation) {
  GameObject* o = engine->CreateObject("o");
  o->SetActive(false);
  o->AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());
  o->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
}

TEST_F(LifecycleTest, WeakHandlesReadEmptyAfterDestroy) {
  GameObject* o = engine->CreateObject("o");
  auto* r = o->AddComponent<Recorder>();
  Ref<GameObject> ho(o);
  Ref<Recorder> hr(r);
  engine->Destroy(o);
  EXPECT_TRUE(ho) << "still there until the end of the frame";
  engine->Frame(0.01);
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hr);
  EXPECT_EQ(ho.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyAfterDelayUsesGameTime) {
  GameObject* o = engine->CreateObject("o");
  Ref<GameObject> h(o);
  engine->Destroy(o, 0.5f);
  // 27 frames of 1/60 s make 0.45 s, short of the 0.5 s delay. The 60 paused frames add nothing,
  // and the last 6 bring game time to 0.55 s, past the delay.
  Run(0.45);
  EXPECT_TRUE(h);
  Time::timeScale = 0.0f;
  Run(1.0);
  EXPECT_TRUE(h) << "paused game time does not count";
  Time::timeScale = 1.0f;
  Run(0.1);
  EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, FindByNameTagTypeAndChild) {
  GameObject* a = engine->CreateObject("car");
  a->tag = "Traffic";
  GameObject* b = engine->CreateObject("wheel", &a->transform());
  b->AddComponent<Recorder>();
  GameObject* hidden = engine->CreateObject("hidden");
  hidden->SetActive(false);
  EXPECT_EQ(engine->Find("car"), a);
  EXPECT_EQ(engine->Find("hidden"), nullptr) << "inactive objects are not found";
  EXPECT_EQ(engine->FindWithTag("Traffic"), a);
  EXPECT_EQ(engine->FindObjectOfType<Recorder>(), b->GetComponent<Recorder>());
  EXPECT_EQ(a->transform().GetChild(0), &b->transform());
  // An index past the last child gives null.
  EXPECT_EQ(a->transform().GetChild(1), nullptr);
  EXPECT_EQ(a->transform().Find("wheel"), &b->transform());
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), b->GetComponent<Recorder>());
}

TEST_F(LifecycleTest, TemplatesMakeNamedClonesAtAPose) {
  ObjectTemplate boost{"boost", [](GameObject& root) {
                         root.tag = "Boost";
                         root.AddComponent<Recorder>()->label = "clone";
                         root.engine().CreateObject("glow", &root.transform());
                       }};
  GameObject* parent = engine->CreateObject("lane");
  parent->transform().setPosition({10, 0, 0});
  GameObject* c = engine->Instantiate(boost, {12, 1, 2}, EulerDegrees({0, 90, 0}), &parent->transform());
  EXPECT_EQ(c->name, "boost(Clone)");
  EXPECT_EQ(c->transform().parent(), &parent->transform());
  EXPECT_NEAR(c->transform().position().x, 12.0f, 1e-5);
  // The pose is given in world space: with the parent at x = 10 and the clone at x = 12, the local
  // x is 2.
  EXPECT_NEAR(c->transform().localPosition().x, 2.0f, 1e-5);
  EXPECT_NEAR(c->transform().eulerAngles().y, 90.0f, 1e-3);
  EXPECT_EQ(c->transform().childCount(), 1);
  // The label set by the template's function is already in place at Awake, so the function runs
  // before the callbacks are delivered.
  EXPECT_EQ(Take(), (std::vector<std::string>{"clone:Awake", "clone:OnEnable"}));
}

class Singleton : public Component {
 public:
  static inline Singleton* instance = nullptr;
  void Awake() override { instance = this; }
  void OnDestroy() override {
    // Clears the pointer only if it still names this object, so destroying an older instance does
    // not wipe out a newer one.
    if (instance == this) instance = nullptr;
  }
};

TEST_F(LifecycleTest, SceneWideInstanceClearsItselfWhenDestroyed) {
  GameObject* o = engine->CreateObject("manager");
  o->AddComponent<Singleton>();
  EXPECT_NE(Singleton::instance, nullptr);
  engine->Destroy(o);
  engine->Frame(0.01);
  EXPECT_EQ(Singleton::instance, nullptr);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
  class Spawner : public Component {
   public:
    void Update() override {
      // Spawns once only; otherwise the second frame would add another object and its Awake and
      // OnEnable lines.
      if (!spawned) {
        spawned = true;
        // Holds back Awake until the label is set. The scope ends inside this Update, so Awake and
        // OnEnable still fall in the same frame, while Start waits for the next.
        Engine::BuildScope scope(engine());
        GameObject* o = engine().CreateObject("spawned");
        o->AddComponent<Recorder>()->label = "new";
      }
    }
    bool spawned = false;
  };
  engine->CreateObject("s")->AddComponent<Spawner>();
  engine->Frame(0.001);
  EXPECT_EQ(Take(), (std::vector<std::string>{"new:Awake", "new:OnEnable"}));
  engine->Frame(0.001);
  // There is no FixedUpdate line because two frames of 0.001 s fall short of one 0.02 s step.
  EXPECT_EQ(Take(), (std::vector<std::string>{"new:Start", "new:Update", "new:LateUpdate"}));
}

}  // namespace
}  // namespace rk::testing
