// Headless drawing checked on real pixels of the game screen: placement, orientation, depth
// order, alpha blending, textures and their uploads, clipping, cameras and overlays.
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderTestScene.h"
#include "engine/base/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Routine.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

using testing::ExpectColour;
using testing::QuadAt;
using testing::RenderScene;

// Alpha is 255 in these four, so they can be compared with whole screen pixels; kBlack is also
// what the tests expect where nothing was drawn.
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// The quad starts at (10, 20) and is 30 by 5, so it ends at column 39 and row 24. Probes on both
// sides of each edge, at tolerance 0, catch a placement that is off by a single pixel.
TEST(RenderDraw, QuadCoversExactlyItsPixels) {
    RenderScene s;
    s.AddQuads({QuadAt(RenderScene::Pixels(10, 20, 30, 5), {1, 0, 0, 1})});
    TexturePtr shot = s.Frame();
    struct Probe {
        int x, y;
        Color32 expected;
    };
    const Probe probes[] = {
        {10, 20, kRed},  {39, 20, kRed},   {10, 24, kRed},   {39, 24, kRed},
        {25, 22, kRed},                                                         // inside, corners
        {9, 22, kBlack}, {40, 22, kBlack}, {25, 19, kBlack}, {25, 25, kBlack},  // just outside
    };
    for (const Probe& p : probes) {
        std::string where = "pixel " + std::to_string(p.x) + "," + std::to_string(p.y);
        ExpectColour(shot->GetPixel32(p.x, p.y), p.expected, 0, where.c_str());
    }
}

TEST(RenderDraw, ScreenReadBackStartsAtTheBottomLeft) {
    RenderScene s;
    s.AddQuads({QuadAt(RenderScene::Pixels(0, 0, 4, 2), {0, 1, 0, 1}),      // bottom-left corner
                QuadAt(RenderScene::Pixels(76, 58, 4, 2), {0, 0, 1, 1})});  // top-right corner
    // Runs the frame without taking its returned picture, because the pixels are fetched below
    // through ReadPixels, whose origin is what is being checked.
    s.engine.RunFrame(1.0 / 60.0);
    TexturePtr part = Texture::Create(6, 3, TextureFormat::ARGB32);
    ASSERT_TRUE(part->ReadPixels({0, 0, 6, 3}, 0, 0));
    EXPECT_EQ(part->GetPixel32(0, 0), kGreen);
    // The green block is 4 by 2, so (3, 1) is its last pixel; (4, 0) lies just right of it and (0,
    // 2) just above. A read that started at the top would find no green here.
    EXPECT_EQ(part->GetPixel32(3, 1), kGreen);
    EXPECT_EQ(part->GetPixel32(4, 0), kBlack);
    EXPECT_EQ(part->GetPixel32(0, 2), kBlack);
    // ARGB32 keeps its byte order: alpha first.
    EXPECT_EQ(part->GetRawTextureData()[0], 255);
    // Pixel (0, 0) is opaque green, so in the order A, R, G, B its green is at index 2. In R, G,
    // B, A order both checked bytes would be 0.
    EXPECT_EQ(part->GetRawTextureData()[2], 255);

    TexturePtr top = Texture::Create(2, 2);
    ASSERT_TRUE(top->ReadPixels({78, 58, 2, 2}, 0, 0));
    // Pixel (1, 1) of this read is screen pixel (79, 59), the very last one of the 80 by 60
    // screen.
    EXPECT_EQ(top->GetPixel32(1, 1), kBlue);
    // A rectangle reaching past the screen is clipped; the rest of the texture stays untouched.
    TexturePtr edge = Texture::Create(4, 4);
    // Only 2 of the 4 columns and 2 of the 4 rows exist on the screen, and the read still reports
    // success.
    EXPECT_TRUE(edge->ReadPixels({78, 58, 4, 4}, 0, 0));
    EXPECT_EQ(edge->GetPixel32(1, 1), kBlue);
    // This would have come from screen pixel (81, 61), so it keeps the zeros the new texture
    // started with.
    EXPECT_EQ(edge->GetPixel32(3, 3), (Color32{0, 0, 0, 0}));
}

// Both quads cover the same pixels, so the colour at (15, 15) tells which was drawn last. The pair
// -3 and -7 shows that depths compare by signed value, and the pair 5 and 5 that a tie goes to the
// later quad.
TEST(RenderDraw, HigherDepthIsDrawnOnTopAndEqualDepthsKeepSubmissionOrder) {
    struct Case {
        float firstDepth, secondDepth;
        Color32 expected;  // first quad red, second green, both over the same pixels
    };
    const Case cases[] = {
        {0, 1, kGreen},
        {1, 0, kRed},
        {5, 5, kGreen},
        {-3, -7, kRed},
    };
    for (const Case& c : cases) {
        RenderScene s;
        s.AddQuads({QuadAt(RenderScene::Pixels(10, 10, 10, 10), {1, 0, 0, 1}, c.firstDepth),
                    QuadAt(RenderScene::Pixels(10, 10, 10, 10), {0, 1, 0, 1}, c.secondDepth)});
        TexturePtr shot = s.Frame();
        std::string where =
            "depths " + std::to_string(c.firstDepth) + " / " + std::to_string(c.secondDepth);
        ExpectColour(shot->GetPixel32(15, 15), c.expected, 0, where.c_str());
    }
}

TEST(RenderDraw, DepthOrderHoldsAcrossDrawablesAndMeshes) {
    RenderScene s;
    // Created first but deeper: must still cover the later, shallower mesh.
    s.AddQuads({QuadAt(RenderScene::Pixels(10, 10, 10, 10), {1, 0, 0, 1}, 10)});
    GameObject* mesh = s.engine.scene().CreateObject("mesh");
    // Pixel 15 less half the screen, 40 across and 30 up, gives -25 and -15 at one world unit per
    // pixel.
    mesh->transform().localPosition = {-25, -15, 0};  // centre of pixels 10..19
    mesh->transform().localScale = {10, 10, 1};
    mesh->AddComponent<MeshFilter>()->mesh = Mesh::Quad();
    auto* meshRenderer = mesh->AddComponent<MeshRenderer>();
    meshRenderer->material = Material::Create("green", "Unlit/Color");
    meshRenderer->material->color = {0, 1, 0, 1};
    // A mesh's sortingOrder is ranked on the same scale as a quad's depth: 3 puts it below the
    // quad at 10, and 11 below puts it above.
    meshRenderer->sortingOrder = 3;
    EXPECT_EQ(s.Frame()->GetPixel32(15, 15), kRed);
    meshRenderer->sortingOrder = 11;
    EXPECT_EQ(s.Frame()->GetPixel32(15, 15), kGreen);
}

// Each channel is above * alpha + below * (1 - alpha). White at 0.5 over red leaves red at 255 and
// lifts green and blue to about 128; green at 0.25 over blue gives 64 and 191. The last two cases
// are the ends of the range: alpha 1 replaces what is below and alpha 0 leaves it as it was.
TEST(RenderDraw, AlphaBlendsOverWhatIsBelow) {
    // Tolerance: SDL blends in 8-bit integers; 2 levels cover its rounding.
    constexpr int kTolerance = 2;
    struct Case {
        Color below, above;
        Color32 expected;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, {1, 1, 1, 0.5f}, {255, 128, 128, 255}},
        {{0, 0, 1, 1}, {0, 1, 0, 0.25f}, {0, 64, 191, 255}},
        {{1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 255}},
        {{1, 1, 1, 1}, {0, 0, 0, 0}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        RenderScene s;
        s.AddQuads({QuadAt(RenderScene::Pixels(0, 0, 20, 20), c.below, 0),
                    QuadAt(RenderScene::Pixels(0, 0, 20, 20), c.above, 1)});
        TexturePtr shot = s.Frame();
        ExpectColour(shot->GetPixel32(5, 5), c.expected, kTolerance, "blended pixel");
    }
}

// Taking either alpha alone would give about half red and half green, far outside the tolerance of
// 2, so the test fails unless both are applied.
TEST(RenderDraw, TextureAlphaAndTintMultiply) {
    RenderScene s;
    TexturePtr half = Texture::Create(1, 1);
    half->SetPixel32(0, 0, {0, 255, 0, 128});  // half-transparent green
    half->Apply();
    s.AddQuads({QuadAt(RenderScene::Pixels(0, 0, 20, 20), {1, 0, 0, 1}, 0),
                QuadAt(RenderScene::Pixels(0, 0, 20, 20), {1, 1, 1, 0.5f}, 1, half)});
    // Effective alpha 128/255 * 0.5 = 0.25: a quarter green over red.
    ExpectColour(s.Frame()->GetPixel32(5, 5), {191, 64, 0, 255}, 2, "tinted texture");
}

// Stretched to 20 by 10, the left texel fills columns 0 to 9 and the right one columns 10 to 19;
// the probes at 4 and 15 sit well inside each half.
TEST(RenderDraw, OpaquePixelsCoverAndTranslucentOnesBlendInEitherLayout) {
    // Over red: a 2x1 picture, left pixel green, right pixel as the case says.
    struct Case {
        const char* name;
        // At 255 the whole picture is opaque; a lower value makes one texel translucent beside an
        // opaque one. With 64 the share is 64 / 255, about a quarter, hence 191 red and 64 green,
        // while the left half must stay pure green.
        uint8_t rightAlpha;  // of the right pixel (green too)
        float tintAlpha;
        Color32 left, right;
    };
    const Case cases[] = {
        {"opaque picture", 255, 1.0f, kGreen, kGreen},
        {"opaque picture, half tint", 255, 0.5f, {128, 128, 0, 255}, {128, 128, 0, 255}},
        {"one translucent pixel", 64, 1.0f, kGreen, {191, 64, 0, 255}},
        {"transparent pixel", 0, 1.0f, kGreen, kRed},
    };
    // Alpha is the last byte of a pixel in one layout and the first in the other, so finding it at
    // a fixed offset would fail one of the two rounds.
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::ARGB32})
        for (const Case& c : cases) {
            RenderScene s;
            TexturePtr picture = Texture::Create(2, 1, format);
            // Point filtering keeps the two texels apart; smooth filtering could mix the right
            // one's alpha into the left half.
            picture->filterMode = FilterMode::Point;
            picture->SetPixel32(0, 0, kGreen);
            picture->SetPixel32(1, 0, {0, 255, 0, c.rightAlpha});
            picture->Apply();
            s.AddQuads(
                {QuadAt(RenderScene::Pixels(0, 0, 20, 10), {1, 0, 0, 1}, 0),
                 QuadAt(RenderScene::Pixels(0, 0, 20, 10), {1, 1, 1, c.tintAlpha}, 1, picture)});
            TexturePtr shot = s.Frame();
            std::string where =
                std::string(c.name) + (format == TextureFormat::RGBA32 ? " (RGBA32)" : " (ARGB32)");
            ExpectColour(shot->GetPixel32(4, 5), c.left, 2, where.c_str());
            ExpectColour(shot->GetPixel32(15, 5), c.right, 2, where.c_str());
        }
}

// The same texture is applied three times with alpha 255, then 0, then 255. Anything the renderer
// remembers about a picture being opaque or empty has to be renewed at each Apply, or one of the
// later frames shows the wrong colour.
TEST(RenderDraw, APictureBlendsByTheAlphaOfItsLatestAppliedPixels) {
    RenderScene s;
    TexturePtr picture = Texture::Create(1, 1);
    picture->SetPixel32(0, 0, kGreen);
    picture->Apply();
    s.AddQuads({QuadAt(RenderScene::Pixels(0, 0, 10, 10), {1, 0, 0, 1}, 0),
                QuadAt(RenderScene::Pixels(0, 0, 10, 10), {1, 1, 1, 1}, 1, picture)});
    EXPECT_EQ(s.Frame()->GetPixel32(5, 5), kGreen);
    picture->SetPixel32(0, 0, {0, 255, 0, 0});
    picture->Apply();
    EXPECT_EQ(s.Frame()->GetPixel32(5, 5), kRed);
    // Wholly transparent pictures are skipped; one painted again shows again.
    picture->SetPixel32(0, 0, {0, 0, 255, 255});
    picture->Apply();
    EXPECT_EQ(s.Frame()->GetPixel32(5, 5), kBlue);
}

// The quads share depth 0, which does no harm since their visible parts do not overlap. Two of
// them, at column 200 and at column -40 (ending at -21), lie wholly off the screen and must leave
// no trace.
TEST(RenderDraw, PicturesReachingPastTheScreenOrTheClipShowTheirInsidePart) {
    RenderScene s;
    // Drawn at its own size, so that SDL's rounding of a clipped magnified picture stays out.
    TexturePtr picture = Texture::Create(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) picture->SetPixel32(x, y, kGreen);
    picture->Apply();
    auto at = [&](int px, int py) {
        return QuadAt(RenderScene::Pixels(px, py, 20, 20), {1, 1, 1, 1}, 0, picture);
    };
    // The picture spans 30 to 49 both ways and the clip starts at (45, 35), so what shows is
    // columns 45 to 49 and rows 35 to 49.
    QuadDraw clipped = at(30, 30);
    clipped.clip = RenderScene::Pixels(45, 35, 20, 20);
    // The picture ends at column 19 and the clip begins at 21, so they share nothing. Below, (10,
    // 40) is inside the picture and (22, 32) inside the clip, and both must stay black.
    QuadDraw clippedAway = at(0, 30);
    clippedAway.clip = RenderScene::Pixels(21, 30, 5, 5);
    s.AddQuads({at(-15, -15), at(75, 0), at(200, 10), at(-40, 40), clipped, clippedAway});
    TexturePtr shot = s.Frame();
    // The picture placed at (-15, -15) reaches to 4 in both directions, so (4, 4) is its last
    // pixel and (5, 5) the first one outside.
    EXPECT_EQ(shot->GetPixel32(0, 0), kGreen);
    EXPECT_EQ(shot->GetPixel32(4, 4), kGreen);
    EXPECT_EQ(shot->GetPixel32(5, 5), kBlack);
    EXPECT_EQ(shot->GetPixel32(79, 2), kGreen);
    EXPECT_EQ(shot->GetPixel32(74, 2), kBlack);
    EXPECT_EQ(shot->GetPixel32(44, 40), kBlack);
    EXPECT_EQ(shot->GetPixel32(45, 35), kGreen);
    EXPECT_EQ(shot->GetPixel32(49, 49), kGreen);
    EXPECT_EQ(shot->GetPixel32(50, 49), kBlack);
    EXPECT_EQ(shot->GetPixel32(45, 34), kBlack);
    EXPECT_EQ(shot->GetPixel32(10, 40), kBlack) << "a picture outside its clip shows nothing";
    EXPECT_EQ(shot->GetPixel32(22, 32), kBlack);
}

// A picture of one colour.
TexturePtr Uniform(int w, int h, Color32 colour) {
    TexturePtr picture = Texture::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture->SetPixel32(x, y, colour);
    // Set pixels are not drawn until applied, so callers get a picture that is ready to use. With
    // one colour throughout, smooth filtering mixes equal texels and the tests can compare
    // exactly.
    picture->Apply();
    return picture;
}

// One scene lives through every step, so a stretched copy kept from an earlier frame would show up
// as a stale colour, size or tint. The blue quad beneath makes uncovered pixels tell apart from
// the picture.
TEST(RenderDraw, AStretchedPictureShowsItsLatestPixelsSizeAndTint) {
    // Smoothly filtered pictures drawn at another size (kept stretched between frames).
    RenderScene s;
    TexturePtr picture = Uniform(3, 3, kGreen);
    testing::QuadSource* source =
        s.AddQuads({QuadAt(RenderScene::Pixels(0, 0, 40, 30), {0, 0, 1, 1}, 0),
                    QuadAt(RenderScene::Pixels(5, 5, 30, 20), {1, 1, 1, 1}, 1, picture)});
    EXPECT_EQ(s.Frame()->GetPixel32(20, 15), kGreen);
    EXPECT_EQ(s.Frame()->GetPixel32(20, 15), kGreen) << "the second frame draws the same";
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) picture->SetPixel32(x, y, kRed);
    picture->Apply();
    EXPECT_EQ(s.Frame()->GetPixel32(20, 15), kRed) << "changed pixels show";
    // The picture shrinks from columns 5 to 34 to columns 5 to 14. Pixel (10, 10) is inside both
    // sizes; (25, 15) was covered before and must now show the blue below.
    source->quads[1].local = RenderScene::Pixels(5, 5, 10, 10);
    TexturePtr smaller = s.Frame();
    EXPECT_EQ(smaller->GetPixel32(10, 10), kRed);
    EXPECT_EQ(smaller->GetPixel32(25, 15), kBlue) << "a smaller size leaves the rest uncovered";
    // Half red over blue is 128, 0, 128; only the tint has changed, while the texture and the size
    // stay the same.
    source->quads[1].tint = {1, 1, 1, 0.5f};
    ExpectColour(s.Frame()->GetPixel32(10, 10), {128, 0, 128, 255}, 2, "half tint over blue");
}

TEST(RenderDraw, AStretchedPictureAcrossTheScreenEdgeKeepsItsClip) {
    RenderScene s;
    // The picture spans columns 60 to 99, past the screen's last column 79, and its clip leaves
    // columns 65 to 74 and rows 15 to 24.
    QuadDraw stretched =
        QuadAt(RenderScene::Pixels(60, 10, 40, 30), {1, 1, 1, 1}, 0, Uniform(3, 3, kGreen));
    stretched.clip = RenderScene::Pixels(65, 15, 10, 10);
    // A second draw with another clip, to catch state left by the stretching: with the first clip
    // still set, (5, 5) would be black, and with none set, (15, 5) would be red.
    QuadDraw after = QuadAt(RenderScene::Pixels(0, 0, 30, 30), {1, 0, 0, 1}, 1);
    after.clip = RenderScene::Pixels(0, 0, 10, 10);
    s.AddQuads({stretched, after});
    TexturePtr shot = s.Frame();
    EXPECT_EQ(shot->GetPixel32(65, 15), kGreen);
    EXPECT_EQ(shot->GetPixel32(74, 24), kGreen);
    EXPECT_EQ(shot->GetPixel32(64, 20), kBlack);
    EXPECT_EQ(shot->GetPixel32(76, 20), kBlack);
    EXPECT_EQ(shot->GetPixel32(70, 26), kBlack);
    EXPECT_EQ(shot->GetPixel32(5, 5), kRed) << "the next draw goes to the screen";
    EXPECT_EQ(shot->GetPixel32(15, 5), kBlack) << "with its own clip";
}

TEST(RenderDraw, TextureRowZeroIsDrawnAtTheBottom) {
    // Upright quads take the rectangle-copy path, meshes and turned quads the triangle path:
    // both must show the picture the same way up.
    enum class Way { UprightQuad, Mesh, HalfTurnedQuad };
    // Each way places a 20 by 20 picture over pixels 20 to 39 in both directions, 10 pixels to a
    // texel, so the same four probes serve all three.
    for (Way way : {Way::UprightQuad, Way::Mesh, Way::HalfTurnedQuad}) {
        RenderScene s;
        TexturePtr picture = Texture::Create(2, 2);
        picture->filterMode = FilterMode::Point;
        picture->SetPixel32(0, 0, kRed);    // bottom-left
        picture->SetPixel32(1, 0, kGreen);  // bottom-right
        picture->SetPixel32(0, 1, kBlue);   // top-left
        picture->SetPixel32(1, 1, {255, 255, 255, 255});
        picture->Apply();
        if (way == Way::Mesh) {
            GameObject* object = s.engine.scene().CreateObject("mesh");
            object->transform().localPosition = {-10, 0, 0};  // centre of pixels 20..39
            object->transform().localScale = {20, 20, 1};
            object->AddComponent<MeshFilter>()->mesh = Mesh::Quad();
            auto* meshRenderer = object->AddComponent<MeshRenderer>();
            meshRenderer->material = Material::Create("picture");
            meshRenderer->material->SetMainTexture(picture);
        } else {
            // The rectangle is centred on its own origin, so the half turn below turns it in place
            // over the same pixels.
            QuadDraw q = QuadAt({-10, -10, 20, 20}, {1, 1, 1, 1}, 0, picture);
            q.world = Mat4::TRS({-10, 0, 0}, Quat::Identity(), Vec3::One());
            if (way == Way::HalfTurnedQuad) {
                // Turned half a turn and its picture turned back by swapped texture corners.
                q.world = Mat4::TRS({-10, 0, 0}, Quat::AngleAxis(180, {0, 0, 1}), Vec3::One());
                // The texture rectangle starts at the far corner and runs backwards on both axes.
                // That swaps left with right and bottom with top, which is just what the half turn
                // does, so the two cancel.
                q.uv = {1, 1, -1, -1};
            }
            s.AddQuads({q});
        }
        TexturePtr shot = s.Frame();
        const char* where = way == Way::Mesh          ? "mesh"
                            : way == Way::UprightQuad ? "upright quad"
                                                      : "turned quad";
        ExpectColour(shot->GetPixel32(24, 24), kRed, 0, where);
        ExpectColour(shot->GetPixel32(35, 24), kGreen, 0, where);
        ExpectColour(shot->GetPixel32(24, 35), kBlue, 0, where);
        ExpectColour(shot->GetPixel32(35, 35), {255, 255, 255, 255}, 0, where);
    }
}

// The two texels differ, so a wrong part of the texture would show as red.
TEST(RenderDraw, SubRectangleOfTextureShowsOnlyThatPart) {
    RenderScene s;
    TexturePtr picture = Texture::Create(2, 1);
    picture->filterMode = FilterMode::Point;
    picture->SetPixel32(0, 0, kRed);
    picture->SetPixel32(1, 0, kGreen);
    picture->Apply();
    QuadDraw q = QuadAt(RenderScene::Pixels(0, 0, 20, 20), {1, 1, 1, 1}, 0, picture);
    // Given as x, y, width and height in fractions of the texture: starting at 0.5 with width 0.5
    // picks the right texel, which then fills the whole quad. The probes near both ends would
    // catch red leaking in at the left.
    q.uv = {0.5f, 0, 0.5f, 1};
    s.AddQuads({q});
    TexturePtr shot = s.Frame();
    EXPECT_EQ(shot->GetPixel32(1, 1), kGreen);
    EXPECT_EQ(shot->GetPixel32(18, 18), kGreen);
}

TEST(RenderDraw, PixelChangesShowOnlyAfterApply) {
    RenderScene s;
    TexturePtr picture = Texture::Create(1, 1);
    picture->SetPixel32(0, 0, kRed);
    picture->Apply();
    s.AddQuads({QuadAt(RenderScene::Pixels(0, 0, 10, 10), {1, 1, 1, 1}, 0, picture)});
    EXPECT_EQ(s.Frame()->GetPixel32(5, 5), kRed);
    picture->SetPixel32(0, 0, kGreen);
    // The new pixel is set but not applied, so this frame still shows the red one.
    EXPECT_EQ(s.Frame()->GetPixel32(5, 5), kRed);
    picture->Apply();
    EXPECT_EQ(s.Frame()->GetPixel32(5, 5), kGreen);
    // The quad still refers to the texture after it is destroyed; it then draws nothing and the
    // cleared background shows.
    picture->Destroy();
    EXPECT_EQ(s.Frame()->GetPixel32(5, 5), kBlack);
}

TEST(RenderDraw, APreparedPictureIsNotUploadedAgainByItsFirstFrameUntilItChanges) {
    RenderScene s;
    TexturePtr picture = Texture::Create(4, 4);
    picture->SetPixel32(1, 1, kRed);
    picture->Apply();
    EXPECT_TRUE(s.renderer->Prepare(picture));
    // A null picture is refused with false.
    EXPECT_FALSE(s.renderer->Prepare(nullptr));
    s.AddQuads({QuadAt(RenderScene::Pixels(0, 0, 4, 4), {1, 1, 1, 1}, 0, picture)});
    EXPECT_EQ(s.Frame()->GetPixel32(1, 1), kRed);
    // The counters describe the last frame alone, so 0 means that the upload made by Prepare was
    // still good when the frame drew the picture. The changed pixels below cost exactly one more.
    EXPECT_EQ(s.renderer->LastFrameStats().uploads, 0u);
    picture->SetPixel32(1, 1, kGreen);
    picture->Apply();
    EXPECT_EQ(s.Frame()->GetPixel32(1, 1), kGreen);
    EXPECT_EQ(s.renderer->LastFrameStats().uploads, 1u);
}

TEST(RenderDraw, APictureStretchedAheadIsDrawnFromItsKeptCopyUntilItChanges) {
    // Prepared at the size it is later drawn at, frames after that do not drop the copy.
    RenderScene s;
    TexturePtr picture = Uniform(4, 3, kGreen);
    // One corner differs in colour, so smoothing leaves a gradient and the byte comparison below
    // has something to compare; in a uniform picture a wrongly sampled copy would look the same.
    picture->SetPixel32(0, 0, kRed);
    picture->Apply();
    EXPECT_TRUE(s.renderer->Prepare(picture, RenderScene::W, RenderScene::H));
    // A width of 0 is refused, even for a picture that was just prepared at a usable size.
    EXPECT_FALSE(s.renderer->Prepare(picture, 0, RenderScene::H));
    // Nothing draws the picture in these frames, so the copy has to outlast frames that do not use
    // it.
    for (int i = 0; i < 3; ++i) s.Frame();
    QuadDraw whole =
        QuadAt(RenderScene::Pixels(0, 0, RenderScene::W, RenderScene::H), {1, 1, 1, 1}, 0, picture);
    testing::QuadSource* source = s.AddQuads({whole});
    TexturePtr kept = s.Frame();
    EXPECT_EQ(s.renderer->LastFrameStats().stretches, 0u) << "drawn from the kept copy";
    // The same pixels as a copy stretched in the frame that draws it.
    RenderScene fresh;
    fresh.AddQuads({whole});
    TexturePtr drawn = fresh.Frame();
    EXPECT_EQ(fresh.renderer->LastFrameStats().stretches, 1u);
    const auto a = kept->GetRawTextureData(), b = drawn->GetRawTextureData();
    // The form of std::equal with both ends given also fails when the lengths differ.
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
    // New pixels are stretched anew; then the kept copy is gone for good.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) picture->SetPixel32(x, y, kBlue);
    picture->Apply();
    EXPECT_EQ(s.Frame()->GetPixel32(40, 30), kBlue);
    EXPECT_EQ(s.renderer->LastFrameStats().stretches, 1u);
    // One frame without the picture is enough to drop its copy now, though the prepared one
    // outlasted three. Waiting unused is for copies that have not been drawn yet; after that they
    // live only from frame to frame.
    source->quads.clear();
    s.Frame();
    source->quads = {whole};
    EXPECT_EQ(s.Frame()->GetPixel32(40, 30), kBlue);
    EXPECT_EQ(s.renderer->LastFrameStats().stretches, 1u) << "not kept once drawn as usual";
}

// Unlike Prepare, PrepareDrawing is given no size: it takes the object, whose quad says that the 3
// by 3 picture is to be 40 by 30. The fresh scene supplies both the expected pixels and the proof
// that this drawing needs a stretch, without which the 0 below would mean little.
TEST(RenderDraw, ADrawingPreparedAheadNeedsNoStretchInItsFirstFrame) {
    // A hidden object prepared where it stands: shown later, it draws from what is ready, with
    // the pixels a frame that stretches it itself gives.
    const QuadDraw stretched =
        QuadAt(RenderScene::Pixels(4, 4, 40, 30), {1, 1, 1, 1}, 0, Uniform(3, 3, kGreen));
    RenderScene fresh;
    fresh.AddQuads({stretched});
    const TexturePtr expected = fresh.Frame();
    EXPECT_EQ(fresh.renderer->LastFrameStats().stretches, 1u);

    RenderScene s;
    testing::QuadSource* hidden = s.AddQuads({stretched});
    // Hidden before it is prepared, so preparing has to work on an inactive object. The three
    // frames that follow do not draw it and must not discard what is ready.
    hidden->gameObject()->SetActive(false);
    s.renderer->PrepareDrawing(*hidden->gameObject());
    for (int i = 0; i < 3; ++i) s.Frame();
    hidden->gameObject()->SetActive(true);
    const TexturePtr shown = s.Frame();
    EXPECT_EQ(s.renderer->LastFrameStats().stretches, 0u);
    const auto a = shown->GetRawTextureData(), b = expected->GetRawTextureData();
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
}

// The clip leaves columns 10 to 19 and rows 5 to 24 of a 40 by 40 quad, and each black probe is
// still inside the quad, so only the clip can have kept it black. The green neighbour lies outside
// that clip and would vanish if the clip carried over to it.
TEST(RenderDraw, ClipRectangleLimitsTheQuad) {
    RenderScene s;
    QuadDraw q = QuadAt(RenderScene::Pixels(0, 0, 40, 40), {1, 0, 0, 1});
    q.clip = RenderScene::Pixels(10, 5, 10, 20);
    s.AddQuads({q, QuadAt(RenderScene::Pixels(50, 0, 5, 5), {0, 1, 0, 1})});  // unclipped neighbour
    TexturePtr shot = s.Frame();
    EXPECT_EQ(shot->GetPixel32(10, 5), kRed);
    EXPECT_EQ(shot->GetPixel32(19, 24), kRed);
    EXPECT_EQ(shot->GetPixel32(9, 10), kBlack);
    EXPECT_EQ(shot->GetPixel32(20, 10), kBlack);
    EXPECT_EQ(shot->GetPixel32(15, 4), kBlack);
    EXPECT_EQ(shot->GetPixel32(15, 25), kBlack);
    EXPECT_EQ(shot->GetPixel32(52, 2), kGreen);
}

// Turned, the bar covers columns 38 to 41 and rows 10 to 49. Left unturned it would cover columns
// 20 to 59, so (50, 30) would be red and (40, 48) black.
TEST(RenderDraw, RotatedQuadTurnsAboutItsCentre) {
    RenderScene s;
    // A 40 x 4 bar turned 90 degrees about z stands 4 wide and 40 tall.
    QuadDraw q = QuadAt({-20, -2, 40, 4}, {1, 0, 0, 1});
    q.world = Mat4::TRS({0, 0, 0}, Quat::AngleAxis(90, {0, 0, 1}), Vec3::One());
    s.AddQuads({q});
    TexturePtr shot = s.Frame();
    EXPECT_EQ(shot->GetPixel32(40, 48), kRed);
    EXPECT_EQ(shot->GetPixel32(40, 12), kRed);
    EXPECT_EQ(shot->GetPixel32(40, 52), kBlack);
    EXPECT_EQ(shot->GetPixel32(50, 30), kBlack);
}

TEST(RenderDraw, CamerasDrawInDepthOrderAndCullByLayer) {
    RenderScene s;
    s.AddQuads({QuadAt(RenderScene::Pixels(0, 0, 10, 10), {1, 0, 0, 1})}, 0);
    // Overlaps the red quad in columns 5 to 9, where (7, 2) shows which camera drew last; columns
    // 10 to 14 belong to this quad alone.
    s.AddQuads({QuadAt(RenderScene::Pixels(5, 0, 10, 10), {0, 1, 0, 1})}, 5);
    s.camera->cullingMask = Physics::LayerBit(0);
    s.camera->depth = 0;
    GameObject* uiObject = s.engine.scene().CreateObject("UICamera");
    uiObject->transform().localPosition = {0, 0, -10};
    Camera* ui = uiObject->AddComponent<Camera>();
    // The size is half the view's height, so 30 units up and 30 down over 60 rows keep one world
    // unit to a pixel.
    ui->orthographicSize = RenderScene::H / 2.0f;
    ui->cullingMask = Physics::LayerBit(5);
    // Without this the second camera would clear the screen and the red at (2, 2) would be lost.
    ui->clearFlags = CameraClearFlags::Nothing;
    ui->depth = 1;
    TexturePtr shot = s.Frame();
    EXPECT_EQ(shot->GetPixel32(2, 2), kRed);
    EXPECT_EQ(shot->GetPixel32(7, 2), kGreen);  // the later camera draws over
    ui->depth = -1;                             // now it draws first and the main camera clears it
    shot = s.Frame();
    EXPECT_EQ(shot->GetPixel32(7, 2), kRed);
    EXPECT_EQ(shot->GetPixel32(12, 2), kBlack);
}

// A camera with a target texture draws when Render is called and not as part of the frame, so its
// texture is checked both before and after that call.
TEST(RenderDraw, CameraRendersOnceIntoItsTargetTexture) {
    RenderScene s;
    s.AddQuads({QuadAt({-5, -5, 10, 10}, {0, 0, 1, 1})});
    GameObject* object = s.engine.scene().CreateObject("shot");
    object->transform().localPosition = {0, 0, -10};
    Camera* shotCamera = object->AddComponent<Camera>();
    shotCamera->orthographicSize = 5;  // 10 world units over 20 pixels
    // White stands out from both the quad and the untouched texture, so a render that cleared but
    // missed the quad would not pass for blue.
    shotCamera->backgroundColor = {1, 1, 1, 1};
    shotCamera->targetTexture = Texture::Create(20, 20);
    TexturePtr screen = s.Frame();  // the target camera takes no part in the frame
    // Still the zeros it was created with: the frame has not drawn into it.
    EXPECT_EQ(shotCamera->targetTexture->GetPixel32(10, 10), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(screen->GetPixel32(40, 30), kBlue);
    // The main camera shows the quad in columns 35 to 44, which leaves (60, 30) black. Had the
    // second camera drawn on the screen as well, its closer view would have covered this pixel.
    EXPECT_EQ(screen->GetPixel32(60, 30), kBlack);
    ASSERT_TRUE(shotCamera->Render());
    EXPECT_EQ(shotCamera->targetTexture->GetPixel32(10, 10), kBlue);
    // Two pixels to a unit make the 10 unit quad exactly 20 pixels wide, so it reaches the corner.
    EXPECT_EQ(shotCamera->targetTexture->GetPixel32(0, 0), kBlue);
    EXPECT_EQ(shotCamera->pixelWidth(), 20);
}

// Reads the screen from inside a frame. Its routine waits for the end of the frame and then copies
// the screen into a texture of the same size, which the test inspects once the frame is over.
class EndOfFrameReader : public Component {
  public:
    TexturePtr seen = Texture::Create(RenderScene::W, RenderScene::H);
    Routine Read() {
        // Without this wait the copy would be taken at whatever point the routine started,
        // possibly before the cameras had drawn.
        co_await WaitForEndOfFrame{};
        seen->ReadPixels({0, 0, RenderScene::W, RenderScene::H}, 0, 0);
    }
};

TEST(RenderDraw, ACameraDrawnOffscreenIsReadBackAFrameLaterAsItWasDrawn) {
    RenderScene s;
    testing::QuadSource* quads = s.AddQuads({QuadAt({-5, -5, 10, 10}, {0, 0, 1, 1})});
    s.Frame();
    ASSERT_TRUE(s.renderer->DrawCameraOffscreen(*s.camera, RenderScene::W, RenderScene::H));
    // Changed after the offscreen drawing and before it is read, so the colours tell the two
    // apart: the screen must turn red while the kept drawing stays blue.
    quads->quads[0].tint = {1, 0, 0, 1};
    EXPECT_EQ(s.Frame()->GetPixel32(40, 30), kRed);
    TexturePtr drawn = Texture::Create(RenderScene::W, RenderScene::H);
    ASSERT_TRUE(s.renderer->ReadDrawnCamera(*drawn));
    EXPECT_EQ(drawn->GetPixel32(40, 30), kBlue) << "the drawing of the frame before";
    EXPECT_EQ(drawn->GetPixel32(60, 30), kBlack);
    TexturePtr otherSize = Texture::Create(RenderScene::W / 2, RenderScene::H);
    // Set up before the call it observes, so the message is caught. A size that does not match the
    // drawing gives false and exactly one log line, naming the size that was asked for.
    LogCapture log;
    EXPECT_FALSE(s.renderer->ReadDrawnCamera(*otherSize));
    EXPECT_EQ(log.Count("render: no camera drawing of 40x60 to read; nothing read"), 1u);
}

TEST(RenderDraw, OverlaysComeAfterEndOfFrameCapturesAndStayOutOfThem) {
    RenderScene s;
    s.AddQuads({QuadAt(RenderScene::Pixels(0, 0, 10, 10), {1, 0, 0, 1})});
    int overlay = s.renderer->AddOverlay([](ScreenPainter& p) {
        // Covers a corner of the red quad: (2, 2) is under both, while (7, 7) has the quad alone
        // and shows that the rest of the scene remains.
        p.Fill({0, 0, 5, 5}, {0, 1, 0, 1});
    });
    auto* reader = s.engine.scene().CreateObject("reader")->AddComponent<EndOfFrameReader>();
    // Started before the frame, so that this same frame yields both the capture and the shown
    // picture.
    reader->StartRoutine(reader->Read());
    TexturePtr screen = s.Frame();
    EXPECT_EQ(reader->seen->GetPixel32(2, 2), kRed);  // the capture has the scene only
    EXPECT_EQ(screen->GetPixel32(2, 2), kGreen);      // the shown frame has the overlay
    EXPECT_EQ(screen->GetPixel32(7, 7), kRed);
    s.renderer->RemoveOverlay(overlay);
    EXPECT_EQ(s.Frame()->GetPixel32(2, 2), kRed);
}

// The scaled mesh covers columns 30 to 49 around the centre. A white texel times the material's
// colour gives that colour itself, so magenta proves the tint was applied.
TEST(RenderDraw, MeshRendererDrawsItsMaterialTextureTinted) {
    RenderScene s;
    GameObject* object = s.engine.scene().CreateObject("canvas");
    object->transform().localScale = {20, 20, 1};
    object->AddComponent<MeshFilter>()->mesh = Mesh::Quad();
    auto* meshRenderer = object->AddComponent<MeshRenderer>();
    meshRenderer->material = Material::Create("canvas", "Unlit/Transparent");
    TexturePtr picture = Texture::Create(1, 1);
    picture->SetPixel32(0, 0, {255, 255, 255, 255});
    picture->Apply();
    // Sets the texture by its property name, where other tests here use SetMainTexture.
    meshRenderer->material->SetTexture("_MainTex", picture);
    meshRenderer->material->color = {1, 0, 1, 1};
    EXPECT_EQ(s.Frame()->GetPixel32(40, 30), (Color32{255, 0, 255, 255}));
    object->SetActive(false);
    EXPECT_EQ(s.Frame()->GetPixel32(40, 30), kBlack);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Large textured triangles (the whole 1280 x 720 screen) go through SDL's triangle filler in
// pieces; drawn whole it overflows and crashes. Each quarter of the picture has its own colour.
TEST(RenderDraw, ScreenSizedTexturedMeshesDrawWholeWhateverTheirPath) {
    constexpr int W = 1280, H = 720;
    // Built by hand because RenderScene has a fixed size of 80 by 60, too small for triangles this
    // large.
    Engine engine;
    auto renderer = Renderer::CreateHeadless(engine, W, H);
    GameObject* camObject = engine.scene().CreateObject("cam");
    camObject->transform().localPosition = {0, 0, -10};
    // Half of 720 gives one world unit to a pixel, so the mesh scaled to W by H fills the screen
    // exactly.
    camObject->AddComponent<Camera>()->orthographicSize = H / 2.0f;
    TexturePtr picture = Texture::Create(W, H);
    picture->filterMode = FilterMode::Point;
    const Color32 quarters[4] = {kRed, kGreen, kBlue, {255, 255, 0, 255}};  // BL, BR, TL, TR
    // The index adds 1 for the right half and 2 for the upper half: (1000, 100) gives 1, green,
    // and (100, 600) gives 2, blue.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            picture->SetPixel32(x, y, quarters[(x >= W / 2 ? 1 : 0) + (y >= H / 2 ? 2 : 0)]);
    picture->Apply();
    GameObject* canvas = engine.scene().CreateObject("canvas");
    canvas->transform().localScale = {W, H, 1};
    canvas->AddComponent<MeshFilter>()->mesh = Mesh::Quad();
    auto* meshRenderer = canvas->AddComponent<MeshRenderer>();
    meshRenderer->material = Material::Create("canvas");
    meshRenderer->material->SetMainTexture(picture);

    struct Case {
        const char* name;
        // The 0.01 degrees make the mesh no longer upright yet move its far edges by only about a
        // tenth of a pixel, so the same colours are expected as for no turn.
        float degrees;  // about z; the picture turns with the mesh
        bool mirrored;  // quarter indices swap when turned half a turn
    };
    const Case cases[] = {
        {"upright", 0, false}, {"half turn", 180, true}, {"slightly turned", 0.01f, false}};
    for (const Case& c : cases) {
        // Sets the rotation afresh, so the angles do not add up from case to case.
        canvas->transform().localRotation = Quat::AngleAxis(c.degrees, {0, 0, 1});
        engine.RunFrame(1.0 / 60);
        TexturePtr shot = renderer->CaptureScreen();
        // Each probe lies 100 pixels in from its corner, far from the borders between the quarters
        // at column 640 and row 360.
        const int probes[4][2] = {{100, 100}, {W - 100, 100}, {100, H - 100}, {W - 100, H - 100}};
        for (int q = 0; q < 4; ++q) {
            // Half a turn swaps both left with right and bottom with top, which takes 0 to 3 and 1
            // to 2, hence 3 - q. The bottom-left probe then expects the yellow of the top-right
            // quarter.
            int expected = c.mirrored ? 3 - q : q;
            ExpectColour(shot->GetPixel32(probes[q][0], probes[q][1]), quarters[expected], 0,
                         c.name);
        }
    }
}

}  // namespace
}  // namespace engine
