/*
 * Creates the sprites, buttons and tweens of a frying screen once and hands them to the station
 * through its object fields. Only the oil button starts armed; the other step buttons are visible
 * but take no press, and everything that appears as a result of a step starts inactive. The small
 * helpers return the object they made, so calls nest and the result goes straight into a field.
 * Handlers are bound at the end through those same fields, so the fields must be filled first.
 */
#include "scene/FryingStationLayout.h"

#include "engine/physics/BoxCollider.h"
#include "game/NotNowAnswer.h"
#include "scene/SceneKit.h"
#include "scene/WaitDial.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenPosition.h"

namespace scene {

namespace {
// High enough that the flame under the pan stays above a bottom banner.
constexpr engine::Vec3 kPan{90, -60, 0};
// Middle of the food in screen coordinates, not an offset from kPan. Flame, oil, smoke, pieces and
// grains are all placed relative to it, so moving the pan means changing both constants.
constexpr engine::Vec3 kPanFood{-20, -40, 0};
constexpr engine::Vec2 kShakerSize{100, 158};

engine::GameObject* Hidden(engine::GameObject* object) {
    object->SetActive(false);
    return object;
}

// A step button whose collider and pulse wait until the step before arms it; until then a tap
// on it wiggles it with the not-now sound.
engine::GameObject* StepButton(engine::GameObject* screen, const std::string& name,
                               const std::string& picture, engine::Vec3 at, bool armed,
                               engine::Vec2 size = {0, 0}) {
    engine::GameObject* button = AddButton(screen, name, picture, at, 20, size);
    AddPulse(button, armed);
    // The size is read back from the button's collider because `size` may be the default {0, 0},
    // as for the oil bottle; the catcher then covers the same area as the button.
    const engine::Vec3 box = button->GetComponent<engine::BoxCollider>()->size;
    game::NotNowAnswer::AddCatcher(button, {box.x, box.y});
    if (!armed) DisableTouch(button);
    return button;
}

// The cooked look fades in over the raw one while the piece fries.
engine::GameObject* CookedLook(engine::GameObject* screen, const std::string& name,
                               const std::string& picture, engine::Vec3 at, float angle) {
    engine::GameObject* look = Hidden(AddSprite(screen, name, picture, at, 8));
    look->transform().SetLocalEulerAngles({0, 0, angle});
    // Starts fully transparent so the cooked picture does not cover the raw one during the
    // half-second delay. With the 3.5 second fade, the piece is fully cooked 4 seconds after the
    // tween starts.
    look->GetComponent<ui::UISprite>()->alpha = 0;
    auto* fry = look->AddComponent<ui::TweenAlpha>();
    fry->from = 0;
    fry->to = 1;
    fry->duration = 3.5f;
    fry->delay = 0.5f;
    return look;
}
}  // namespace

// `first` and `second` must refer to different fields of the station, otherwise the second piece
// overwrites the first one's objects.
void BuildFryingStation(engine::GameObject* screen, game::FryingStation* station,
                        const FryingPieces& pieces, const FryingPieceFields& first,
                        const FryingPieceFields& second) {
    // Lands at (-20, -160) with depth 1, behind the pan's depth 3.
    auto* flame =
        Hidden(AddSprite(screen, "fire", "cooking/flame", kPanFood + engine::Vec3{0, -120, 0}, 1));
    AddPulse(flame, true, 1.06f)->duration = 0.25f;
    // The pan takes no step: a touch rocks it gently.
    AnswerTouchesNotNow(AddSprite(screen, "Pan", "cooking/pan", kPan, 3), 6);
    engine::GameObject* oil = Hidden(AddSprite(screen, "oilTxt", "cooking/oil_pool", kPanFood, 4));
    oil->AddComponent<ui::TweenScale>()->from = {0.3f, 0.3f, 1};
    engine::GameObject* smoke =
        Hidden(AddSprite(screen, "smoke", "cooking/smoke", kPanFood + engine::Vec3{0, 230, 0}, 30));
    smoke->GetComponent<ui::UISprite>()->alpha = 0.8f;
    auto* rise = smoke->AddComponent<ui::TweenPosition>();
    // Taken from the sprite's own place, so the drift of 25 units, from y 190 to 215 and back,
    // follows if the smoke is moved.
    rise->from = smoke->transform().localPosition;
    rise->to = rise->from + engine::Vec3{0, 25, 0};
    rise->duration = 1.2f;
    rise->style = ui::UITweener::Style::PingPong;

    station->oilTxt = oil;
    station->fire = flame;
    station->smoke = smoke;
    station->oilBtn = StepButton(screen, "oilBtn", "cooking/oil_bottle", {-430, 60, 0}, true);
    // Right of the button bar's column (the screen's left edge), under the bottle.
    constexpr engine::Vec3 kSwitch{-420, -175, 0};
    // Both switch pictures share one place and depth, so only one should be active at a time.
    // `onBtn` is the one to press and therefore shows the switch in its off state.
    station->onBtn = StepButton(screen, "onBtn", "cooking/fire_switch_off", kSwitch, false);
    station->offBtn = Hidden(AddSprite(screen, "offBtn", "cooking/fire_switch_on", kSwitch, 20));
    AnswerTouchesNotNow(station->offBtn.Get());  // the fire is on: nothing more to switch

    // Under the shelf's jars (drawn high on the wall) and above the shakers.
    const engine::Vec3 firstButton{440, 150, 0};
    const engine::Vec3 secondButton{440, -5, 0};
    // `fields` is const, yet its members are references, so the assignments here write into the
    // station's own fields.
    auto piece = [&](const FryingPieceFields& fields, engine::Vec3 buttonAt, engine::Vec3 inPan) {
        auto named = [&](const char* kind) { return fields.stem + kind + fields.tail; };
        fields.button = StepButton(screen, named("Btn"), pieces.rawPicture, buttonAt, false);
        // Depth 6 puts the raw piece above the oil (4) and below its cooked look (8), which has
        // the same place and rotation and so covers it exactly.
        engine::GameObject* simple =
            Hidden(AddSprite(screen, named("Simple"), pieces.rawPicture, inPan, 6));
        simple->transform().SetLocalEulerAngles({0, 0, pieces.pieceRotation});
        fields.simple = simple;
        fields.baked =
            CookedLook(screen, named("Baked"), pieces.cookedPicture, inPan, pieces.pieceRotation);
    };
    piece(first, firstButton, kPanFood + pieces.firstInPan);
    piece(second, secondButton, kPanFood + pieces.secondInPan);

    station->saltBtn =
        StepButton(screen, "saltBtn", "cooking/salt_shaker", {380, -175, 0}, false, kShakerSize);
    station->pepperBtn = StepButton(screen, "pepperBtn", "cooking/pepper_shaker", {530, -175, 0},
                                    false, kShakerSize);
    // Depths 12 and 13 keep the grains visible over both the raw and the cooked pieces.
    station->salt = Hidden(
        AddSprite(screen, "salt", "cooking/salt_grains", kPanFood + engine::Vec3{-30, 10, 0}, 12));
    station->pepper = Hidden(AddSprite(screen, "pepper", "cooking/pepper_grains",
                                       kPanFood + engine::Vec3{30, -10, 0}, 13));

    engine::GameObject* next =
        Hidden(AddButton(screen, "nextBtn", "button_next", {480, 90, 0}, 25, {150, 150}));
    AddPulse(next, true);
    OnClick(next, station, &game::FryingStation::NextBtnClicked);
    station->nextBtn = next;
    station->sparkle = AddSparkle(screen);
    // Uses the station's own delay constant, so changing that delay changes the dial with it.
    station->waitDial = AddWaitDial(screen, "waitDial", {250, 130, 0}, 26,
                                    static_cast<float>(game::FryingStation::kNextButtonDelay));

    OnClick(station->oilBtn.Get(), station, &game::FryingStation::OilBtnClicked);
    OnClick(station->onBtn.Get(), station, &game::FryingStation::OnBtnCLicked);
    OnClick(station->saltBtn.Get(), station, &game::FryingStation::SaltBtnClicked);
    OnClick(station->pepperBtn.Get(), station, &game::FryingStation::PepperBtnClicked);
}

}  // namespace scene
