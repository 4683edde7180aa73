// Order and count of the lifecycle hooks, destroy and handles, clone, finds and reload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/Frames.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes "label.hook" to a journal for each hook it receives, so a test can compare the exact
// order and count of calls. The journal is only pointed to and has to outlive the component,
// OnDestroy included. Without a journal the recorder is silent and serves just to run onUpdate
// inside a frame.
class Recorder : public Component {
  public:
    Recorder() = default;
    Recorder(Journal* j, std::string n) : journal(j), label(std::move(n)) {}
    Journal* journal = nullptr;
    std::string label;
    // Lets a test act in the middle of a frame, such as showing or destroying another object while
    // updates are running.
    std::function<void(Recorder&)> onUpdate;

  protected:
    void Note(const char* hook) {
        if (journal) journal->push_back(label + "." + hook);
    }
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Update() override {
        Note("Update");
        // Runs after the note, so entries the callback causes come after this component's own
        // "Update".
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
};

using testsupport::kFrame;

// One row of the table: the script drives a fresh engine and may add its own "--" marks to the
// journal, and expected is the whole journal afterwards. The name becomes part of the test's name,
// so it may hold only letters, digits and underscores.
struct LifecycleCase {
    const char* name;
    std::function<void(Engine&, Journal&)> script;
    Journal expected;
};

class LifecycleTable : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTable, HooksRunInOrderAndCount) {
    Journal journal;  // outlives the engine, whose shutdown runs destroy hooks
    Engine engine;
    GetParam().script(engine, journal);
    // Compared while the engine is still alive, so the hooks its shutdown runs are not part of the
    // expected lists.
    EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, LifecycleTable,
    ::testing::Values(
        LifecycleCase{"CreatedActive",
                      [](Engine& e, Journal& j) {
                          auto* o = e.scene().CreateObject("a");
                          // Awake and OnEnable run inside AddComponent because the object is
                          // active; Start waits for the next frame, which is why the mark falls
                          // between them.
                          o->AddComponent<Recorder>(&j, "a");
                          j.push_back("--frame");
                          e.RunFrame(kFrame);
                      },
                      {"a.Awake", "a.OnEnable", "--frame", "a.Start", "a.Update", "a.LateUpdate"}},
        LifecycleCase{
            "CreatedInactiveThenActivated",
            [](Engine& e, Journal& j) {
                auto* o = e.scene().CreateObject("a");
                o->SetActive(false);
                o->AddComponent<Recorder>(&j, "a");
                // A frame passes while the object is inactive and leaves no entry, so the expected
                // list opens with the mark.
                e.RunFrame(kFrame);
                j.push_back("--activate");
                // The hooks held back at creation run inside this call, and Start follows in the
                // next frame.
                o->SetActive(true);
                e.RunFrame(kFrame);
            },
            {"--activate", "a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
        LifecycleCase{"DisabledAtCreationStartsOnlyWhenEnabled",
                      [](Engine& e, Journal& j) {
                          auto* o = e.scene().CreateObject("a");
                          o->SetActive(false);
                          auto* r = o->AddComponent<Recorder>(&j, "a");
                          r->SetEnabled(false);
                          // Awake depends only on the object being active, so it runs now although
                          // the component is disabled. OnEnable and Start wait until the component
                          // is enabled as well.
                          o->SetActive(true);
                          e.RunFrame(kFrame);
                          j.push_back("--enable");
                          r->SetEnabled(true);
                          e.RunFrame(kFrame);
                      },
                      {"a.Awake", "--enable", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
        LifecycleCase{"DeactivateReactivateNeverRepeatsCreationOrStart",
                      [](Engine& e, Journal& j) {
                          auto* parent = e.scene().CreateObject("p");
                          auto* child = e.scene().CreateObject("c", parent);
                          child->AddComponent<Recorder>(&j, "c");
                          e.RunFrame(kFrame);
                          // Drops the entries from creation and the first frame, so a second Awake
                          // or Start would stand out in the rest.
                          j.clear();
                          // Only the parent is switched; the child keeps its own active flag but
                          // is disabled and enabled along with the parent. The frame in between
                          // adds no Update.
                          parent->SetActive(false);
                          e.RunFrame(kFrame);
                          parent->SetActive(true);
                          e.RunFrame(kFrame);
                      },
                      {"c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"}},
        LifecycleCase{"ShownDuringFrameStartsNextFrame",
                      [](Engine& e, Journal& j) {
                          auto* trigger = e.scene().CreateObject("t");
                          auto* panel = e.scene().CreateObject("panel");
                          panel->SetActive(false);
                          panel->AddComponent<Recorder>(&j, "panel");
                          auto* r = trigger->AddComponent<Recorder>();
                          // The panel is shown in the middle of the update pass. Its Awake and
                          // OnEnable run at once inside SetActive, but Start, Update and
                          // LateUpdate must not run until the next frame, even though the current
                          // one still has its late updates to do.
                          r->onUpdate = [panel, &j](Recorder& self) {
                              if (!panel->activeSelf()) {
                                  j.push_back("--show");
                                  panel->SetActive(true);
                              }
                              self.onUpdate = nullptr;
                          };
                          e.RunFrame(kFrame);
                          j.push_back("--frame");
                          e.RunFrame(kFrame);
                      },
                      {"--show", "panel.Awake", "panel.OnEnable", "--frame", "panel.Start",
                       "panel.Update", "panel.LateUpdate"}},
        LifecycleCase{"DestroyIsDeferredChildrenFirst",
                      [](Engine& e, Journal& j) {
                          auto* parent = e.scene().CreateObject("p");
                          parent->AddComponent<Recorder>(&j, "p");
                          auto* child = e.scene().CreateObject("c", parent);
                          child->AddComponent<Recorder>(&j, "c");
                          e.RunFrame(kFrame);
                          j.clear();
                          // Only asks for the destruction. Both objects still get their Update and
                          // LateUpdate in the coming frame and are taken down at its end, the
                          // child completely before its parent.
                          e.scene().Destroy(parent);
                          j.push_back("--still-alive");
                          e.RunFrame(kFrame);
                      },
                      {"--still-alive", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate",
                       "c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}},
        LifecycleCase{"DestroyOfNeverAwokenComponentRunsNoHooks",
                      [](Engine& e, Journal& j) {
                          auto* o = e.scene().CreateObject("a");
                          o->SetActive(false);
                          o->AddComponent<Recorder>(&j, "a");
                          // The object was never active, so Awake never ran; the matching
                          // OnDisable and OnDestroy must then be left out too.
                          e.scene().DestroyImmediate(o);
                      },
                      {}},
        LifecycleCase{"ApplicationPauseReachesActiveComponents",
                      [](Engine& e, Journal& j) {
                          e.scene().CreateObject("a")->AddComponent<Recorder>(&j, "a");
                          auto* off = e.scene().CreateObject("b");
                          off->AddComponent<Recorder>(&j, "b");
                          // The component on b has been awake, so it is the inactive object alone
                          // that keeps the pause from reaching it. The clear that follows drops
                          // the entries from this setup.
                          off->SetActive(false);
                          j.clear();
                          // Both calls reach the components directly; no frame has to run in
                          // between.
                          e.SetApplicationPaused(true);
                          e.SetApplicationPaused(false);
                      },
                      {"a.Pause", "a.Resume"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Engine, DestroyDuringUpdateLeavesHandlesNoneAfterTheFrame) {
    Journal journal;  // outlives the engine, whose shutdown runs destroy hooks
    Engine engine;
    auto* victim = engine.scene().CreateObject("victim");
    auto* victimComponent = victim->AddComponent<Recorder>(&journal, "v");
    auto* killer = engine.scene().CreateObject("killer")->AddComponent<Recorder>();
    Ref<GameObject> objectRef(victim);
    Ref<Recorder> componentRef(victimComponent);
    // Destroys the object through its handle during the update pass; the effect on the handles is
    // checked once the frame is over.
    killer->onUpdate = [&](Recorder&) { engine.scene().Destroy(objectRef.Get()); };
    engine.RunFrame(kFrame);
    EXPECT_FALSE(objectRef);
    // The handle to the component also turns to none, although only its object was named in the
    // call to Destroy.
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
    EXPECT_EQ(engine.scene().Find("victim"), nullptr);
    // With OnDestroy as the last entry, no hook ran on the component after it.
    EXPECT_EQ(journal.back(), "v.OnDestroy");
}

// Holds the three forms of reference that a clone has to handle: to an object, to a component, and
// a list of objects.
class Linker : public Component {
  public:
    Ref<GameObject> target;
    Ref<Linker> partner;
    std::vector<Ref<GameObject>> list;
};

TEST(Engine, CloneRemapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
    Engine engine;
    Scene& scene = engine.scene();
    auto* outside = scene.CreateObject("outside");
    auto* root = scene.CreateObject("root");
    root->tag = "Panel";
    root->transform().localPosition = {1, 2, 3};
    auto* child = scene.CreateObject("child", root);
    auto* a = root->AddComponent<Linker>();
    auto* b = child->AddComponent<Linker>();
    // The links from here on cover each direction: from root down to the child, from the child
    // back up to root, which makes a cycle, and out of the tree. The list mixes inside and outside
    // targets, so its entries have to be handled one by one and keep their order.
    a->target = child;
    a->partner = b;
    b->partner = a;
    b->target = outside;
    a->list = {child, outside, root};

    GameObject* copy = scene.Clone(*root);
    ASSERT_NE(copy, root);
    EXPECT_EQ(copy->name, "root");
    EXPECT_EQ(copy->tag, "Panel");
    EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 3}));
    ASSERT_EQ(copy->transform().childCount(), 1u);
    // Reached through the copy's own transform and not by name, since the original child has the
    // same name.
    GameObject* childCopy = &copy->transform().GetChild(0)->gameObject();
    auto* a2 = copy->GetComponent<Linker>();
    auto* b2 = childCopy->GetComponent<Linker>();
    // Stops the test here if a component was not copied, because the checks below go through both
    // pointers.
    ASSERT_TRUE(a2 && b2);
    EXPECT_EQ(a2->target.Get(), childCopy);
    EXPECT_EQ(a2->partner.Get(), b2);
    EXPECT_EQ(b2->partner.Get(), a2);
    // The target is not part of the cloned tree, so the copy shares it with the original.
    EXPECT_EQ(b2->target.Get(), outside);
    ASSERT_EQ(a2->list.size(), 3u);
    EXPECT_EQ(a2->list[0].Get(), childCopy);
    EXPECT_EQ(a2->list[1].Get(), outside);
    // The root is part of its own tree, so a reference to it becomes one to the copy.
    EXPECT_EQ(a2->list[2].Get(), copy);
    // The original is untouched.
    EXPECT_EQ(a->partner.Get(), b);
    // Cloning must not redirect the references of the original while it sets those of the copy.
    EXPECT_EQ(a->target.Get(), child);
}

TEST(Engine, CloneOfAnInactiveTemplateRunsHooksOnlyWhenActivated) {
    Journal journal;  // outlives the engine, whose shutdown runs destroy hooks
    Engine engine;
    auto* original = engine.scene().CreateObject("template");
    original->SetActive(false);
    original->AddComponent<Recorder>(&journal, "t");
    GameObject* copy = engine.scene().Clone(*original);
    // The copy takes over the inactive state, so cloning runs no hook on it.
    EXPECT_TRUE(journal.empty());
    copy->SetActive(true);
    // The copied recorder has the same journal and label as the original. These entries are from
    // the copy, as the template itself is still inactive.
    EXPECT_EQ(journal, (Journal{"t.Awake", "t.OnEnable"}));
}

TEST(Engine, FindsSeeActiveObjectsInCreationOrder) {
    Engine engine;
    Scene& scene = engine.scene();
    auto* first = scene.CreateObject("same");
    auto* second = scene.CreateObject("same");
    first->tag = second->tag = "T";
    first->AddComponent<Linker>();
    second->AddComponent<Linker>();
    // Two objects share the name, and the one created first wins. The tag and type searches below
    // follow the same order.
    EXPECT_EQ(scene.Find("same"), first);
    EXPECT_EQ(scene.FindWithTag("T"), first);
    EXPECT_EQ(scene.FindObjectOfType<Linker>(), first->GetComponent<Linker>());
    EXPECT_EQ(scene.FindGameObjectsWithTag("T").size(), 2u);
    first->SetActive(false);
    // An inactive object is passed over, so the search goes on to the next one with that name.
    EXPECT_EQ(scene.Find("same"), second);
    EXPECT_EQ(scene.FindObjectsOfType<Linker>().size(), 1u);
    auto* hiddenParent = scene.CreateObject("hidden");
    scene.CreateObject("inner", hiddenParent);
    hiddenParent->SetActive(false);
    // The inner object was never switched off itself; its inactive parent is enough to hide it
    // from the search.
    EXPECT_EQ(scene.Find("inner"), nullptr);
}

TEST(Engine, ReloadKeepsSurvivingRootsAndRebuildsTheRest) {
    Engine engine;
    Scene& scene = engine.scene();
    int builds = 0;
    // The scene calls this on each reload to make its content anew. The counter tells whether a
    // reload really ran and how often.
    scene.SetBuilder([&](Scene& s) {
        ++builds;
        s.CreateObject("level");
    });
    // Runs the builder at once, which makes the first of the two builds counted below.
    scene.ReloadNow();
    auto* keeper = scene.CreateObject("keeper");
    // Marks the root to be carried over a reload; "level" has no such mark and is destroyed.
    keeper->SetSurviveSceneChanges(true);
    Ref<GameObject> keeperRef(keeper);
    Ref<GameObject> levelRef(scene.Find("level"));
    // Only notes the wish. The old level stays valid until the frame ends, so code that asks for a
    // reload can finish its work on the current objects.
    scene.RequestReload();
    EXPECT_TRUE(levelRef);  // not before the end of the frame
    engine.RunFrame(kFrame);
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(levelRef);
    // The builder has made a new object with the old name; the handle to the old one stays none
    // and does not move over to it.
    EXPECT_NE(scene.Find("level"), nullptr);
}

TEST(Engine, TransformDerivesWorldValuesAndReparentingKeepsWorldPlacement) {
    Journal journal;
    Engine engine;
    Scene& scene = engine.scene();
    auto* parent = scene.CreateObject("parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 1};
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    auto* child = scene.CreateObject("child", parent);
    child->transform().localPosition = {1, 0, 0};
    // The local point is scaled, then turned, then moved: (1, 0, 0) times 2 is (2, 0, 0), a turn
    // of 90 degrees about z makes it (0, 2, 0), and the parent's position gives (10, 2, 0).
    Vec3 world = child->transform().position();
    EXPECT_NEAR(world.x, 10, 1e-5);
    EXPECT_NEAR(world.y, 2, 1e-5);
    // With true the world placement is kept. There is no parent left, so the local values must now
    // equal the former world values: position (10, 2), scale 2 and a turn of 90 degrees.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().localPosition.x, 10, 1e-5);
    EXPECT_NEAR(child->transform().localPosition.y, 2, 1e-5);
    EXPECT_NEAR(child->transform().localScale.x, 2, 1e-5);
    EXPECT_NEAR(child->transform().localEulerAngles().z, 90, 1e-3);
    // A reparent under an inactive object deactivates.
    child->AddComponent<Recorder>(&journal, "c");
    parent->SetActive(false);
    child->transform().SetParent(&parent->transform(), false);
    // The child was active as a root, so it had Awake and OnEnable when the recorder was added;
    // moving it under the inactive parent disables it at once, without a frame.
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable", "c.OnDisable"}));
}

}  // namespace
}  // namespace engine
