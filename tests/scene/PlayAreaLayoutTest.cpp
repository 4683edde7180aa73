// The play area on the real screens: with the mediation banner at the bottom or at the top, and
// with the promotion banner in any of its top places, no touch box of a screen and no object a
// step shows lies under a banner. Boxes are measured at their largest (a pulse's grown scale),
// banners where the stand-in and the hub place them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "scene/SceneRig.h"
#include "sdk/MediationAgent.h"
#include "ui/TweenScale.h"
#include "ui/UIWidget.h"

namespace scene {
namespace {

using game::GameState;

struct PixelRect {
    float left, bottom, right, top;
    bool Meets(const PixelRect& other) const {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
};

std::ostream& operator<<(std::ostream& out, const PixelRect& r) {
    return out << "[" << r.left << ".." << r.right << " x " << r.bottom << ".." << r.top << "]";
}

engine::Camera* CameraOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::Camera>() : nullptr;
}

// The screen rectangle around local corners of `object`, grown by its pulse (if any).
PixelRect Measure(engine::GameObject* object, const engine::Camera& camera, engine::Vec3 centre,
                  engine::Vec2 size) {
    float grow = 1;
    for (engine::GameObject* at = object; at;
         at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr)
        if (auto* pulse = at->GetComponent<ui::TweenScale>();
            pulse && pulse->style == ui::UITweener::Style::PingPong)
            grow *= std::max(1.0f, pulse->to.x);
    PixelRect rect{1e9f, 1e9f, -1e9f, -1e9f};
    for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f}) {
            const engine::Vec3 local{centre.x + sx * size.x * grow, centre.y + sy * size.y * grow,
                                     0};
            const engine::Vec3 p =
                camera.WorldToScreenPoint(object->transform().TransformPoint(local));
            rect = {std::min(rect.left, p.x), std::min(rect.bottom, p.y), std::max(rect.right, p.x),
                    std::max(rect.top, p.y)};
        }
    return rect;
}

struct Measured {
    std::string name;
    PixelRect rect;
};

// Every touch box under `root` (shown or waiting for its step; the item window's full-screen veil
// is there to be tapped anywhere and is left out) and every object named in `shown`.
void Collect(engine::GameObject* root, const engine::Camera& camera,
             const std::set<std::string>& shown, std::vector<Measured>& out) {
    for (engine::Transform* child : root->transform().children()) {
        engine::GameObject* object = &child->gameObject();
        if (auto* box = object->GetComponent<engine::BoxCollider>(); box && object->name != "Veil")
            out.push_back({object->name + " (touch box)",
                           Measure(object, camera, box->center, {box->size.x, box->size.y})});
        if (auto* widget = object->GetComponent<ui::UIWidget>();
            widget && shown.count(object->name))
            out.push_back(
                {object->name,
                 Measure(object, camera,
                         {(0.5f - widget->pivot.x) * static_cast<float>(widget->width),
                          (0.5f - widget->pivot.y) * static_cast<float>(widget->height), 0},
                         {static_cast<float>(widget->width), static_cast<float>(widget->height)})});
        Collect(object, camera, shown, out);
    }
}

PixelRect FromBanner(const sdk::ScreenRect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// Where the mediation stand-in shows a smart banner at this position on the 1280x720 screen.
PixelRect MediationBanner(sdk::BannerPosition position) {
    sdk::MediationAgent agent;
    agent.Init("key");
    agent.LoadBanner(sdk::BannerSize::Smart, position);
    for (int frame = 0; frame < 120 && !agent.IsBannerVisible(); ++frame) agent.Step(1.0 / 60);
    EXPECT_TRUE(agent.IsBannerVisible());
    return FromBanner(agent.BannerRect());
}

struct Banner {
    std::string name;
    PixelRect rect;
};

// The mediation banner at both positions and the promotion banner at its three top places.
std::vector<Banner> Banners(engine::Scene& scene) {
    std::vector<Banner> banners{
        {"mediation banner at the bottom", MediationBanner(sdk::BannerPosition::Bottom)},
        {"mediation banner at the top", MediationBanner(sdk::BannerPosition::Top)}};
    engine::Camera* hubCamera = CameraOf(scene.Find("NorqUICamera"));
    engine::GameObject* canvas = scene.Find("NorqCrossPromoBannerCanvas");
    EXPECT_TRUE(hubCamera && canvas) << "the hub's promotion banner is not in the scene";
    if (!hubCamera || !canvas) return banners;
    for (const char* place : {"BannerTopLeft", "BannerTop", "BannerTopRight"}) {
        engine::GameObject* placement = FindChild(canvas, place);
        auto* widget = placement ? placement->GetComponent<ui::UIWidget>() : nullptr;
        EXPECT_TRUE(widget) << place;
        if (!widget) continue;
        banners.push_back(
            {std::string("promotion banner at ") + place,
             Measure(placement, *hubCamera, {0, 0, 0},
                     {static_cast<float>(widget->width), static_cast<float>(widget->height)})});
    }
    return banners;
}

struct ScreenCase {
    const char* name;
    GameState state;
    std::set<std::string> shown;  // objects a step shows that are not touch boxes
};

const ScreenCase kScreens[] = {
    {"MainMenu", GameState::MainMenu, {}},
    {"Egg", GameState::CookingEgg, {"fire", "offBtn", "Pan", "salt", "pepper"}},
    {"Sausage", GameState::CookingSausage, {"fire", "offBtn", "Pan", "salt", "pepper"}},
    {"Bacon", GameState::CookingBacon, {"fire", "offBtn", "Pan", "salt", "pepper"}},
    {"Toaster", GameState::Toster, {"Toaster", "simpleBread", "bakedBread"}},
    {"Plates", GameState::PlateSelection, {"1", "2", "3", "4", "5", "6"}},
    {"Decoration", GameState::Decoration, {"1", "2", "3", "4", "5", "6", "drinkTxt", "Food"}},
};

class PlayAreaLayout : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(PlayAreaLayout, NoTouchBoxOrStepObjectLiesUnderABanner) {
    SceneRig rig;
    const ScreenCase& screen = GetParam();
    // The promotion canvas is measured while the main menu shows it (a screen's start hides it).
    const std::vector<Banner> banners = Banners(rig.world.scene());
    if (screen.state != GameState::MainMenu) {
        rig.navigation().PushPanel(screen.state);
        rig.Frames(3);
    }
    engine::GameObject* live = rig.Screen(screen.state);
    ASSERT_NE(live, nullptr);
    engine::Camera* camera = CameraOf(rig.world.scene().FindWithTag("Camera"));
    ASSERT_TRUE(camera);
    std::vector<Measured> measured;
    Collect(live, *camera, screen.shown, measured);
    ASSERT_FALSE(measured.empty());
    for (const Banner& banner : banners)
        for (const Measured& object : measured)
            EXPECT_FALSE(object.rect.Meets(banner.rect))
                << object.name << " " << object.rect << " lies under the " << banner.name << " "
                << banner.rect;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, PlayAreaLayout, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scene
