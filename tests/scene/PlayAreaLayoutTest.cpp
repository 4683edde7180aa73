// The play area on the real screens, at several screen sizes and shapes: no ad covers a touch
// box of any screen of the game's table (Screens.h) or an object a step shows for the child to
// watch (the table's `watched`), whichever ad is up (the mediation banner at the bottom or at the
// top, the promotion banner in each of its nine places, the promotion video with its name), and
// the button bar's slid-out buttons cover no target of their screen. Boxes are measured at their
// largest (a pulse's grown scale) and at both ends of a slide; every box of a screen counts, the
// ones still hidden for a later step (next, the item window, the eating buttons) included. Ads
// are measured where the stand-in and the hub place them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/CookingEgg_Breakfast.h"
#include "scene/SceneRig.h"
#include "scene/Screens.h"
#include "sdk/MediationAgent.h"
#include "ui/TweenPosition.h"
#include "ui/TweenScale.h"
#include "ui/UILabel.h"
#include "ui/UIWidget.h"

namespace scene {
namespace {

using game::GameState;

struct PixelRect {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    bool Meets(const PixelRect& other) const {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
    void Add(const PixelRect& other) {
        left = std::min(left, other.left);
        bottom = std::min(bottom, other.bottom);
        right = std::max(right, other.right);
        top = std::max(top, other.top);
    }
};

std::ostream& operator<<(std::ostream& out, const PixelRect& r) {
    return out << "[" << r.left << ".." << r.right << " x " << r.bottom << ".." << r.top << "]";
}

engine::Camera* CameraOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::Camera>() : nullptr;
}

engine::GameObject* ParentOf(engine::GameObject* object) {
    engine::Transform* parent = object->transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

// The screen rectangle around local corners of `object` where it stands now, grown by its pulse
// (if any).
PixelRect MeasureHere(engine::GameObject* object, const engine::Camera& camera, engine::Vec3 centre,
                      engine::Vec2 size) {
    float grow = 1;
    for (engine::GameObject* at = object; at; at = ParentOf(at))
        if (auto* pulse = at->GetComponent<ui::TweenScale>();
            pulse && pulse->style == ui::UITweener::Style::PingPong)
            grow *= std::max(1.0f, pulse->to.x);
    PixelRect rect;
    for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f}) {
            const engine::Vec3 local{centre.x + sx * size.x * grow, centre.y + sy * size.y * grow,
                                     0};
            const engine::Vec3 p =
                camera.WorldToScreenPoint(object->transform().TransformPoint(local));
            rect.Add({p.x, p.y, p.x, p.y});
        }
    return rect;
}

// The same over the object's slide (both ends; it moves in a straight line between them).
PixelRect Measure(engine::GameObject* object, const engine::Camera& camera, engine::Vec3 centre,
                  engine::Vec2 size) {
    PixelRect rect = MeasureHere(object, camera, centre, size);
    if (auto* slide = object->GetComponent<ui::TweenPosition>()) {
        const engine::Vec3 place = object->transform().localPosition;
        for (engine::Vec3 end : {slide->from, slide->to}) {
            object->transform().localPosition = end;
            rect.Add(MeasureHere(object, camera, centre, size));
        }
        object->transform().localPosition = place;
    }
    return rect;
}

PixelRect MeasureWidget(engine::GameObject* object, const ui::UIWidget& widget,
                        const engine::Camera& camera) {
    return Measure(object, camera,
                   {(0.5f - widget.pivot.x) * static_cast<float>(widget.width),
                    (0.5f - widget.pivot.y) * static_cast<float>(widget.height), 0},
                   {static_cast<float>(widget.width), static_cast<float>(widget.height)});
}

struct Measured {
    std::string name;
    PixelRect rect;
};

// Every touch box under `root` (shown or waiting for its step; the item window's full-screen veil
// is there to be tapped anywhere and is left out), every object named in `watched`, and nothing
// under an object named in `skipped`.
void Collect(engine::GameObject* root, const engine::Camera& camera,
             const std::set<std::string>& watched, std::vector<Measured>& out,
             const std::set<std::string>& skipped = {}) {
    for (engine::Transform* child : root->transform().children()) {
        engine::GameObject* object = &child->gameObject();
        if (skipped.count(object->name)) continue;
        if (auto* box = object->GetComponent<engine::BoxCollider>(); box && object->name != "Veil")
            out.push_back({object->name + " (touch box)",
                           Measure(object, camera, box->center, {box->size.x, box->size.y})});
        if (auto* widget = object->GetComponent<ui::UIWidget>();
            widget && watched.count(object->name))
            out.push_back({object->name, MeasureWidget(object, *widget, camera)});
        Collect(object, camera, watched, out, skipped);
    }
}

// A screen size and where the build puts the mediation banner.
struct ScreenSize {
    int width, height;
    bool bannerAtTop = false;
};

std::ostream& operator<<(std::ostream& out, const ScreenSize& size) {
    return out << size.width << "x" << size.height
               << (size.bannerAtTop ? " banner at the top" : "");
}

engine::Settings SettingsFor(const ScreenSize& size) {
    engine::Settings settings = app::DeclaredSettings();
    settings.Set("ironSourceBannerPosition", size.bannerAtTop ? "top" : "bottom");
    return settings;
}

PixelRect FromBanner(const sdk::ScreenRect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// Where the mediation stand-in shows a smart banner at this position on the screen.
PixelRect MediationBanner(sdk::BannerPosition position, ScreenSize size) {
    sdk::StandInConfig config;
    config.screenWidth = size.width;
    config.screenHeight = size.height;
    sdk::MediationAgent agent(config);
    agent.Init("key");
    agent.LoadBanner(sdk::BannerSize::Smart, position);
    for (int frame = 0; frame < 120 && !agent.IsBannerVisible(); ++frame) agent.Step(1.0 / 60);
    EXPECT_TRUE(agent.IsBannerVisible());
    return FromBanner(agent.BannerRect());
}

struct Ad {
    std::string name;
    PixelRect rect;
};

// Every widget under `object` (itself included), as one rectangle.
PixelRect MeasureAll(engine::GameObject* object, const engine::Camera& camera) {
    PixelRect rect;
    if (auto* widget = object->GetComponent<ui::UIWidget>())
        rect.Add(MeasureWidget(object, *widget, camera));
    for (engine::Transform* child : object->transform().children())
        rect.Add(MeasureAll(&child->gameObject(), camera));
    return rect;
}

// The mediation banner at both positions, the promotion banner at its nine places and the
// promotion video with a game's name beside it.
std::vector<Ad> Ads(engine::Scene& scene, ScreenSize size) {
    std::vector<Ad> ads{
        {"mediation banner at the bottom", MediationBanner(sdk::BannerPosition::Bottom, size)},
        {"mediation banner at the top", MediationBanner(sdk::BannerPosition::Top, size)}};
    engine::Camera* hubCamera = CameraOf(scene.Find("NorqUICamera"));
    engine::GameObject* hub = scene.Find("NorqUtilities");
    engine::GameObject* canvas = FindChild(hub, "NorqCrossPromoBannerCanvas");
    engine::GameObject* video = FindChild(hub, "CrossPromoVideoHolder");
    EXPECT_TRUE(hubCamera && canvas && video) << "the hub's promotion is not in the scene";
    if (!hubCamera || !canvas || !video) return ads;
    for (const char* place :
         {"BannerTopLeft", "BannerTop", "BannerTopRight", "BannerLeft", "BannerCenter",
          "BannerRight", "BannerBottomLeft", "BannerBottom", "BannerBottomRight"}) {
        engine::GameObject* placement = FindChild(canvas, place);
        auto* widget = placement ? placement->GetComponent<ui::UIWidget>() : nullptr;
        EXPECT_TRUE(widget) << place;
        if (!widget) continue;
        ads.push_back({std::string("promotion banner at ") + place,
                       MeasureWidget(placement, *widget, *hubCamera)});
    }
    engine::GameObject* name = FindChild(video, "Text_Label_Name");
    auto* label = name ? name->GetComponent<ui::UILabel>() : nullptr;
    EXPECT_TRUE(label);
    if (label) {
        label->text = "Pancake Party";
        label->Refresh();
    }
    ads.push_back({"promotion video", MeasureAll(video, *hubCamera)});
    return ads;
}

// The objects of a screen that no ad may cover besides its touch boxes.
std::set<std::string> Watched(const ScreenEntry& screen) {
    return {screen.watched.begin(), screen.watched.end()};
}

class PlayAreaLayout : public ::testing::TestWithParam<ScreenSize> {
  protected:
    PlayAreaLayout() : rig(SettingsFor(GetParam()), GetParam().width, GetParam().height) {}

    // The live copy of the screen, shown from the main menu.
    engine::GameObject* Show(GameState state) {
        if (state != GameState::MainMenu) {
            rig.navigation().PopMenuToState(GameState::MainMenu);
            rig.navigation().PushPanel(state);
            rig.Frames(3);
        }
        return rig.Screen(state);
    }
    engine::Camera* GameCamera() { return CameraOf(rig.world.scene().FindWithTag("Camera")); }

    SceneRig rig;
};

TEST_P(PlayAreaLayout, NoAdCoversATargetOfAnyScreen) {
    // The promotion is measured while the main menu is up (a screen's start hides it).
    const std::vector<Ad> ads = Ads(rig.world.scene(), GetParam());
    ASSERT_EQ(ads.size(), 12u);
    for (const ScreenEntry& screen : kScreens) {
        SCOPED_TRACE(game::GameStateName(screen.state));
        engine::GameObject* live = Show(screen.state);
        engine::Camera* camera = GameCamera();
        ASSERT_TRUE(live && camera);
        std::vector<Measured> measured;
        Collect(live, *camera, Watched(screen), measured);
        ASSERT_FALSE(measured.empty());
        for (const Ad& ad : ads)
            for (const Measured& object : measured)
                EXPECT_FALSE(object.rect.Meets(ad.rect))
                    << object.name << " " << object.rect << " lies under the " << ad.name << " "
                    << ad.rect;
    }
}

TEST_P(PlayAreaLayout, TheSlidOutButtonBarCoversNoTargetOfItsScreen) {
    int screensWithBar = 0;
    for (const ScreenEntry& screen : kScreens) {
        SCOPED_TRACE(game::GameStateName(screen.state));
        engine::GameObject* live = Show(screen.state);
        engine::Camera* camera = GameCamera();
        ASSERT_TRUE(live && camera);
        engine::GameObject* bar = FindChild(live, "ButtonBar");
        if (!bar) continue;
        ++screensWithBar;
        std::vector<Measured> buttons, targets;
        Collect(bar, *camera, {}, buttons);
        ASSERT_EQ(buttons.size(), 4u) << "menu, home, replay and sound";
        Collect(live, *camera, Watched(screen), targets, {"ButtonBar"});
        for (const Measured& button : buttons)
            for (const Measured& target : targets)
                EXPECT_FALSE(button.rect.Meets(target.rect))
                    << "the bar's " << button.name << " " << button.rect << " covers "
                    << target.name << " " << target.rect;
    }
    EXPECT_EQ(screensWithBar, 7);
}

// The places the hub chooses itself (the middle row, the video) take the band the mediation
// banner leaves free.
TEST_P(PlayAreaLayout, ThePromotionPlacesOfTheHubsChoiceStayClearOfTheMediationBanner) {
    const std::vector<Ad> ads = Ads(rig.world.scene(), GetParam());
    ASSERT_EQ(ads.size(), 12u);
    const Ad& mediation = ads[GetParam().bannerAtTop ? 1 : 0];
    int chosen = 0;
    for (const Ad& ad : ads)
        for (const char* place : {"BannerLeft", "BannerCenter", "BannerRight", "video"}) {
            if (ad.name.find(place) == std::string::npos) continue;
            ++chosen;
            EXPECT_FALSE(ad.rect.Meets(mediation.rect))
                << "the " << ad.name << " " << ad.rect << " lies under the " << mediation.name;
        }
    EXPECT_EQ(chosen, 4);
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, PlayAreaLayout,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1920, 1080},
                                           ScreenSize{2400, 1080}, ScreenSize{960, 540},
                                           ScreenSize{1280, 720, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) +
                                    (info.param.bannerAtTop ? "BannerAtTop" : "");
                         });

// What a child does with the bar left open: the tap on the pulsing bottle's neck, where the slid
// buttons would lie if they went out to the right, pours the oil and stays on the station.
TEST(ButtonBarSlideOut, ATapOnTheBottleNeckPoursTheOilWithTheBarOut) {
    SceneRig rig;
    auto* egg = rig.Show<game::CookingEgg_Breakfast>(GameState::CookingEgg);
    ASSERT_TRUE(egg);
    rig.Tap(GameState::CookingEgg, "MenuButton");
    rig.Seconds(0.5);
    engine::GameObject* bottle = rig.Find(GameState::CookingEgg, "oilBtn");
    ASSERT_TRUE(bottle && bottle->activeSelf());
    const engine::Vec3 neck = bottle->transform().TransformPoint({0, 100, 0});
    rig.TapAt(SceneRig::At(neck.x, neck.y));
    ASSERT_EQ(rig.Stack().back(), GameState::CookingEgg) << "the tap left the station";
    egg = rig.Panel<game::CookingEgg_Breakfast>(GameState::CookingEgg);
    ASSERT_TRUE(egg && egg->oilBtn && egg->oilTxt);
    EXPECT_FALSE(egg->oilBtn->activeSelf()) << "the tap did not reach the bottle";
    EXPECT_TRUE(egg->oilTxt->activeSelf());
}

}  // namespace
}  // namespace scene
