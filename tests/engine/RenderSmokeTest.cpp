/*
 * Renders one frame of a red unit quad through an orthographic camera into a 64 x 32 headless
 * target and reads two pixels back. The view is 2 units high, so one unit takes 16 pixels: the
 * middle pixel shows the quad, the corner lies well outside it.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Renderer.h"

using namespace engine;

TEST(RenderSmoke, QuadLandsOnScreen) {
    Engine e;
    auto r = Renderer::CreateHeadless(e, 64, 32);
    ASSERT_TRUE(r);
    GameObject* camObj = e.scene().CreateObject("cam");
    camObj->transform().localPosition = {0, 0, -10};
    Camera* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 1;
    GameObject* q = e.scene().CreateObject("quad");
    q->AddComponent<MeshFilter>()->mesh = Mesh::Quad(1, 1);
    auto mat = Material::Create("m", "Unlit/Color");
    mat->color = {1, 0, 0, 1};
    q->AddComponent<MeshRenderer>()->material = mat;
    e.RunFrame(1.0 / 60);
    auto shot = r->CaptureScreen();
    Color32 c = shot->GetPixel32(32, 16);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    Color32 corner = shot->GetPixel32(1, 1);
    EXPECT_EQ(corner.r, 0);
}
