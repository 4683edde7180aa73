#include "app/browser/PageHook.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Letterbox.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "game/GameNavigationController.h"
#include "game/GameState.h"
#include "services/NorqUtilities.h"
#include "ui/UIButton.h"
#include "ui/UIEventSystem.h"

namespace app {

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// The page's canvas shows the window, and the window shows the game screen letterboxed.
struct WindowPlacement {
    engine::Letterbox box;
    engine::Rect placement;

    explicit WindowPlacement(engine::Engine& engine) {
        box.gameWidth = engine::Screen::width();
        box.gameHeight = engine::Screen::height();
        box.windowWidth = box.gameWidth;
        box.windowHeight = box.gameHeight;
        engine::Renderer* renderer = engine.services().renderer;
        if (SDL_Window* window = renderer ? renderer->NativeWindow() : nullptr)
            SDL_GetWindowSize(window, &box.windowWidth, &box.windowHeight);
        placement = box.Placement();
    }
    // A game-screen point (origin bottom left) in window units (origin top left).
    engine::Vec2 ToWindow(engine::Vec2 game) const {
        return {placement.x + game.x / static_cast<float>(box.gameWidth) * placement.width,
                placement.y + (1 - game.y / static_cast<float>(box.gameHeight)) * placement.height};
    }
};

// Buttons a tap at their centre would reach, seen through each event system's camera.
std::string ButtonsJson(engine::Scene& scene, const WindowPlacement& window) {
    std::string out = "[";
    bool first = true;
    std::vector<ui::UIButton*> buttons = scene.FindObjectsOfType<ui::UIButton>();
    for (ui::UIEventSystem* events : scene.FindObjectsOfType<ui::UIEventSystem>()) {
        const engine::Camera* camera = events->gameObject()->GetComponent<engine::Camera>();
        if (!camera || !events->enabled()) continue;
        for (ui::UIButton* button : buttons) {
            engine::GameObject* object = button->gameObject();
            if ((events->eventMask & (1 << object->layer)) == 0) continue;
            const auto* box = object->GetComponent<engine::BoxCollider>();
            if (!box || !box->enabled()) continue;
            const auto bounds = box->WorldBounds();
            if (!bounds) continue;
            const engine::Vec3 point = camera->WorldToScreenPoint(bounds->center());
            if (events->HitTest({point.x, point.y}) != object) continue;
            if (!first) out += ',';
            first = false;
            const engine::Vec2 inWindow = window.ToWindow({point.x, point.y});
            out += "{\"name\":" + Quoted(object->name) + ",\"x\":" + Number(point.x) +
                   ",\"y\":" + Number(point.y) + ",\"windowX\":" + Number(inWindow.x) +
                   ",\"windowY\":" + Number(inWindow.y) +
                   ",\"enabled\":" + (button->isEnabled() ? "true" : "false") + "}";
        }
    }
    return out + "]";
}

}  // namespace

void PageHook::FrameDone(double workMs) {
    recentWork[recentNext] = workMs;
    recentNext = (recentNext + 1) % 60;
    if (recentCount < 60) ++recentCount;
    if (firstMenuFrameMs < 0) {
        game::GameNavigationController* navigation = game::GameNavigationController::Instance();
        if (navigation && !navigation->navigationStack.empty() &&
            navigation->navigationStack.back() == game::GameState::MainMenu)
            firstMenuFrameMs = emscripten_get_now();
    }
}

std::string PageHook::StateJson() const {
    engine::Scene& scene = engine.scene();
    std::string screen;
    size_t depth = 0;
    if (game::GameNavigationController* navigation = game::GameNavigationController::Instance()) {
        depth = navigation->navigationStack.size();
        if (!navigation->navigationStack.empty())
            screen = game::GameStateName(navigation->navigationStack.back());
    }
    services::NorqUtilities* hub = services::NorqUtilities::Instance();
    const WindowPlacement window(engine);
    double work = 0;
    for (int i = 0; i < recentCount; ++i) work += recentWork[i];
    if (recentCount > 0) work /= recentCount;
    return "{\"frame\":" + std::to_string(engine.time().frameCount()) +
           ",\"screen\":" + Quoted(screen) + ",\"depth\":" + std::to_string(depth) +
           ",\"askingConsent\":" + (hub && hub->IsAskingForConsent() ? "true" : "false") +
           ",\"screenWidth\":" + std::to_string(engine::Screen::width()) +
           ",\"screenHeight\":" + std::to_string(engine::Screen::height()) +
           ",\"windowWidth\":" + std::to_string(window.box.windowWidth) +
           ",\"windowHeight\":" + std::to_string(window.box.windowHeight) +
           ",\"frameMs\":" + Number(work) + ",\"firstMenuFrameMs\":" + Number(firstMenuFrameMs) +
           ",\"buttons\":" + ButtonsJson(scene, window) + "}";
}

}  // namespace app
