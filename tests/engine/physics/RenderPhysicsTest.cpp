// Ray casts (nearest hit, layer masks, live colliders, mesh texture coordinates, flat boxes) and
// trigger hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriggerSystem.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// Checks ray casting and trigger events against small scenes built in code. Test rays come mostly
// from Forward, which starts at z = -10, so an expected distance is the z of the struck face plus
// 10. Box and CanvasQuad supply the targets, and each test builds its own Engine before it adds
// objects or casts. The trigger test instead moves objects between calls to RunFrame and reads the
// enter events from a shared journal.
constexpr float kTolerance = 1e-4f;

// The direction has length 1, so distances along the ray are in world units.
Ray Forward(float x, float y) {
    return {{x, y, -10}, {0, 0, 1}};
}

// The position is the box's centre and the size its full extent, so a size of 2 reaches 1 unit to
// either side.
GameObject* Box(Scene& scene, const char* name, Vec3 position, Vec3 size, int layer = 0) {
    GameObject* object = scene.CreateObject(name);
    object->layer = layer;
    object->transform().localPosition = position;
    object->AddComponent<BoxCollider>()->size = size;
    return object;
}

TEST(RenderPhysics, NearestHitWinsWhateverTheCreationOrder) {
    Engine engine;
    // The far box is created first, so a cast that returned the first collider it found would name
    // the wrong one.
    Box(engine.scene(), "far", {0, 0, 5}, {2, 2, 2});
    Box(engine.scene(), "near", {0, 0, 1}, {2, 2, 2});
    auto hit = Physics::Raycast(Forward(0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->transform->gameObject().name, "near");
    EXPECT_NEAR(hit->distance, 10.0f, kTolerance);  // front face at z = 0
    EXPECT_NEAR(hit->point.z, 0.0f, kTolerance);
    EXPECT_NEAR(hit->normal.z, -1.0f, kTolerance);
    EXPECT_EQ(Physics::RaycastAll(engine.scene(), Forward(0, 0)).size(), 2u);
    // The near face is 10 units away, so a limit of 9.5 ends the ray half a unit before it.
    EXPECT_FALSE(Physics::Raycast(Forward(0, 0), 9.5f));  // too short to reach
    EXPECT_FALSE(Physics::Raycast(Forward(3, 0)));        // passes beside both
}

TEST(RenderPhysics, LayerMaskSelectsTheCollidersItHolds) {
    Engine engine;
    // The ui box has no depth and lies at z = 0, in front of the world box, whose face is at z =
    // 2. The world box can therefore win only when the mask leaves layer 5 out.
    Box(engine.scene(), "ui", {0, 0, 0}, {2, 2, 0}, 5);
    Box(engine.scene(), "world", {0, 0, 3}, {2, 2, 2}, 0);
    struct Case {
        int mask;
        const char* expected;  // nullptr: no hit
    };
    const Case cases[] = {
        {Physics::kAllLayers, "ui"},
        {Physics::LayerBit(5), "ui"},
        {Physics::LayerBit(0), "world"},
        {Physics::LayerBit(3), nullptr},
        {0, nullptr},
    };
    // A mask has one bit per layer. Layer 3 holds no box here and a mask of 0 holds no layer, so
    // both must miss although the ray passes through two colliders.
    for (const Case& c : cases) {
        auto hit = Physics::Raycast(Forward(0.5f, 0.5f), Physics::kInfinity, c.mask);
        // The null case has to branch off before the name comparison, because a std::string must
        // not be compared with a null char pointer.
        if (!c.expected) {
            EXPECT_FALSE(hit) << "mask " << c.mask;
        } else {
            ASSERT_TRUE(hit) << "mask " << c.mask;
            EXPECT_EQ(hit->transform->gameObject().name, c.expected) << "mask " << c.mask;
        }
    }
}

TEST(RenderPhysics, OnlyLiveCollidersAreHit) {
    Engine engine;
    GameObject* front = Box(engine.scene(), "front", {0, 0, 0}, {2, 2, 0});
    Box(engine.scene(), "back", {0, 0, 4}, {2, 2, 0});
    // Casts anew at each call, so it sees the scene as it stands then. A miss becomes "none",
    // which keeps an empty hit from being dereferenced.
    auto nameHit = [] {
        auto hit = Physics::Raycast(Forward(0, 0));
        return hit ? hit->transform->gameObject().name : std::string("none");
    };
    EXPECT_EQ(nameHit(), "front");
    front->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(nameHit(), "back");
    // The collider is switched on again first, so that the next miss can come only from the
    // inactive object.
    front->GetComponent<BoxCollider>()->SetEnabled(true);
    front->SetActive(false);
    EXPECT_EQ(nameHit(), "back");
    // Active again before the destroy, so that the destroy alone must take it out of play. No
    // frame runs between Destroy and the cast.
    front->SetActive(true);
    engine.scene().Destroy(front);  // pending destroy: already out of play
    EXPECT_EQ(nameHit(), "back");
}

// With zero scale along z the box's transform has no inverse, so a cast cannot simply carry the
// ray into local space by inverting it. The box must still be hit on its turned outline.
TEST(RenderPhysics, FlatRotatedAndScaledBoxesAreHitOnTheirShape) {
    Engine engine;
    GameObject* button = Box(engine.scene(), "button", {10, 0, 0}, {1, 1, 0});
    button->transform().localScale = {4, 2, 0};  // a flat widget: zero scale along z
    button->transform().localRotation = Quat::AngleAxis(90, {0, 0, 1});
    // Turned 90 degrees the 4 x 2 box spans x 9..11 and y -2..2.
    EXPECT_TRUE(Physics::Raycast(Forward(10.9f, 1.9f)));
    // Without the turn the box would span x 8..12 and y -1..1, so this ray would hit and the one
    // at (10.9, 1.9) would miss. Together they show that the rotation counts.
    EXPECT_FALSE(Physics::Raycast(Forward(11.5f, 0)));
    EXPECT_FALSE(Physics::Raycast(Forward(10, 2.5f)));
    EXPECT_FALSE(Physics::Raycast({{10, 0, -10}, {0, 0, 0}}));  // no direction
}

// The paint canvas's full-screen quad: vertex order and uvs as the canvas builds them.
MeshPtr CanvasQuad(float w, float h) {
    MeshPtr mesh = Mesh::Create();
    mesh->vertices = {{0, 0, 0}, {0, h, 0}, {w, h, 0}, {w, 0, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Both triangles share the diagonal from (0, 0) to (w, h). Triangle 0 lies above it and
    // triangle 1 below it, which the expected triangle indices rely on.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

TEST(RenderPhysics, MeshHitReportsTheInterpolatedTextureCoordinate) {
    Engine engine;
    GameObject* canvas = engine.scene().CreateObject("canvas");
    canvas->layer = 8;
    canvas->AddComponent<MeshFilter>()->mesh = CanvasQuad(16, 9);
    canvas->AddComponent<MeshCollider>();  // no mesh of its own: uses the filter's
    struct Case {
        float x, y;
        Vec2 uv;
        int triangle;
    };
    // The expected uv is x / 16 and y / 9. At (1, 8) that gives 0.0625 and 0.889, above the
    // diagonal and so in triangle 0. A triangle of -1 skips the index check, also for the corner
    // points, which lie too near the diagonal to insist on one side.
    const Case cases[] = {
        {8, 4.5f, {0.5f, 0.5f}, -1},  // on the shared edge: either triangle
        {1, 8, {1 / 16.0f, 8 / 9.0f}, 0},
        {15, 1, {15 / 16.0f, 1 / 9.0f}, 1},
        {0.001f, 0.001f, {0.001f / 16, 0.001f / 9}, -1},
        {15.999f, 8.999f, {15.999f / 16, 8.999f / 9}, -1},
    };
    for (const Case& c : cases) {
        auto hit = Physics::Raycast(Forward(c.x, c.y), Physics::kInfinity, Physics::LayerBit(8));
        ASSERT_TRUE(hit) << c.x << "," << c.y;
        EXPECT_NEAR(hit->textureCoord.x, c.uv.x, kTolerance) << c.x << "," << c.y;
        EXPECT_NEAR(hit->textureCoord.y, c.uv.y, kTolerance) << c.x << "," << c.y;
        if (c.triangle >= 0) {
            EXPECT_EQ(hit->triangleIndex, c.triangle);
        }
        EXPECT_NEAR(hit->distance, 10, kTolerance);
    }
    // The first ray passes beside the 16-wide quad. The second would strike it, but asks for layer
    // 9 while the canvas is on layer 8.
    EXPECT_FALSE(Physics::Raycast(Forward(16.5f, 4), Physics::kInfinity, Physics::LayerBit(8)));
    EXPECT_FALSE(Physics::Raycast(Forward(8, 4), Physics::kInfinity, Physics::LayerBit(9)));
}

TEST(RenderPhysics, MeshColliderFollowsItsTransformAndMeshChanges) {
    Engine engine;
    GameObject* canvas = engine.scene().CreateObject("canvas");
    canvas->transform().localPosition = {100, 0, 0};
    canvas->transform().localScale = {2, 2, 1};
    auto* collider = canvas->AddComponent<MeshCollider>();
    collider->sharedMesh = CanvasQuad(10, 10);  // now spans x 100..120, y 0..20
    // Undoing the transform gives (105 - 100) / 2 = 2.5 and 15 / 2 = 7.5 on the 10 x 10 quad,
    // hence a uv of (0.25, 0.75).
    auto hit = Physics::Raycast(Forward(105, 15));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->textureCoord.x, 0.25f, kTolerance);
    EXPECT_NEAR(hit->textureCoord.y, 0.75f, kTolerance);
    // The mesh is emptied in place and not assigned again, so a collider that went on using
    // triangles it had copied earlier would still report a hit here.
    collider->sharedMesh->Clear();  // the canvas clears its mesh before rebuilding it
    EXPECT_FALSE(Physics::Raycast(Forward(105, 15)));
}

TEST(RenderPhysics, CameraRayThroughAScreenPointHitsTheCanvasUnderIt) {
    Engine engine;
    GameObject* camObject = engine.scene().CreateObject("cam");
    camObject->transform().localPosition = {0, 0, -10};
    Camera* camera = camObject->AddComponent<Camera>();
    camera->orthographicSize = 360;  // one unit per pixel of the 1280 x 720 screen
    GameObject* canvas = engine.scene().CreateObject("canvas");
    // Moves the quad's lower left corner to the screen's, so that screen pixel and canvas unit
    // coincide: 320 / 1280 = 0.25 and 540 / 720 = 0.75.
    canvas->transform().localPosition = {-640, -360, 0};
    canvas->AddComponent<MeshCollider>()->sharedMesh = CanvasQuad(1280, 720);
    auto hit = Physics::Raycast(camera->ScreenPointToRay({320, 540, 0}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->textureCoord.x, 0.25f, kTolerance);
    EXPECT_NEAR(hit->textureCoord.y, 0.75f, kTolerance);
    // The camera's ray starts on the near plane and not at the camera, so the distance is shorter
    // by nearClipPlane.
    EXPECT_NEAR(hit->distance, 10 - camera->nearClipPlane, 1e-3f);
}

// Writes an entry "own<other" for each enter it hears. The journal is not owned and is used
// without a null check, so it must be set before a frame can raise an enter.
class TriggerLog : public Component {
  public:
    std::vector<std::string>* journal = nullptr;
    void OnTriggerEnter(Collider& other) override {
        journal->push_back(gameObject()->name + "<" + other.gameObject()->name);
    }
};

TEST(RenderPhysics, TriggersRaiseEnterOnceOnBothObjectsPerOverlap) {
    Engine engine;
    TriggerSystem triggers(engine);
    std::vector<std::string> journal;
    GameObject* zone = Box(engine.scene(), "zone", {0, 0, 0}, {2, 2, 1});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    zone->AddComponent<TriggerLog>()->journal = &journal;
    GameObject* item = Box(engine.scene(), "item", {5, 0, 3}, {1, 1, 1});  // z does not matter
    item->AddComponent<TriggerLog>()->journal = &journal;
    GameObject* wall = Box(engine.scene(), "wall", {5, 0, 0}, {1, 1, 1});  // solid, overlaps item
    wall->AddComponent<TriggerLog>()->journal = &journal;

    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(journal.empty());  // item and wall overlap, but neither is a trigger

    // The item now spans x 0.9..1.9 and the zone -1..1, an overlap of 0.1. Along z they stay
    // apart, 2.5..3.5 against -0.5..0.5, and the enter is still expected.
    item->transform().localPosition = {1.4f, 0, 3};
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"zone<item", "item<zone"}));
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(journal.size(), 2u);  // still inside: no new enter

    item->transform().localPosition = {5, 0, 3};
    // This frame has to run while the item is outside. Without it the system would never see the
    // pair apart, and the return would not count as a new overlap.
    engine.RunFrame(1.0 / 60);
    item->transform().localPosition = {0, 0, 3};
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(journal.size(), 4u);  // left and came back: a second enter

    zone->GetComponent<TriggerLog>()->SetEnabled(false);  // disabled components hear nothing
    item->transform().localPosition = {5, 0, 3};
    engine.RunFrame(1.0 / 60);
    item->transform().localPosition = {0, 0, 3};
    engine.RunFrame(1.0 / 60);
    // The zone's log is off, so the new overlap adds one entry, from the item's side: 4 + 1 = 5.
    EXPECT_EQ(journal.back(), "item<zone");
    EXPECT_EQ(journal.size(), 5u);
}

}  // namespace
}  // namespace engine
