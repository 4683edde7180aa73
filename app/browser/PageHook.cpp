/*
 * Turns the running game into one JSON text that the page can read, and keeps a small record of
 * frame times. FrameDone feeds that record: a ring of work times and the moment the main menu was
 * first on top. StateJson averages the ring, builds one WindowPlacement and hands it to the
 * helpers that report points, so the ad, the food and the buttons share one mapping from game to
 * window. Each helper looks up its objects afresh in the scene or the services and returns a
 * complete JSON value, with null or an empty container when there is nothing to tell. StateJson
 * joins those values as they are, so a helper must never return an empty text.
 */
#include "app/browser/PageHook.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>

#include "catalog/ItemCatalog.h"
#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/browser/BrowserStorage.h"
#include "engine/render/Camera.h"
#include "engine/render/Letterbox.h"
#include "engine/render/NativeWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/system/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/GameNavigationController.h"
#include "game/GameState.h"
#include "sdk/HouseAd.h"
#include "sdk/MediationAgent.h"
#include "sdk/VideoAds.h"
#include "services/BasicAdNetwork.h"
#include "services/NorqParentalGate.h"
#include "services/NorqUtilities.h"
#include "ui/UIButton.h"
#include "ui/UIEventSystem.h"
#include "ui/UIPopUp.h"

namespace app {

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            // An escape is six characters plus the terminating zero, so eight bytes are enough.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Fixed notation with three decimals, so no exponent appears: 2.5 gives 2.500. The -1 that stands
// for "no menu frame yet" comes out as -1.000.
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
        // Starts from a window as large as the game screen, so the placement still has sizes to
        // work with when there is no renderer or no SDL window to ask.
        box.windowWidth = box.gameWidth;
        box.windowHeight = box.gameHeight;
        engine::Renderer* renderer = engine.services().renderer;
        if (SDL_Window* window = renderer ? engine::NativeWindow(*renderer) : nullptr)
            SDL_GetWindowSize(window, &box.windowWidth, &box.windowHeight);
        // Must come after the window size is known, since the placement is computed from all four
        // sizes in the box.
        placement = box.Placement();
    }
    // A game-screen point (origin bottom left) in window units (origin top left).
    engine::Vec2 ToWindow(engine::Vec2 game) const {
        // Scales the point's share of the game screen into the placement and flips y. With a
        // 1000x500 game placed at x 100, y 0, 800 wide and 400 high, the point (250, 100) lands at
        // x = 100 + 0.25 * 800 = 300 and y = (1 - 0.2) * 400 = 320.
        return {placement.x + game.x / static_cast<float>(box.gameWidth) * placement.width,
                placement.y + (1 - game.y / static_cast<float>(box.gameHeight)) * placement.height};
    }
};

// Gives the four fields without braces, so that a caller can set them among fields of its own, as
// ButtonsJson does, or wrap them in an object, as AdJson does.
std::string PointJson(engine::Vec2 game, const WindowPlacement& window) {
    const engine::Vec2 inWindow = window.ToWindow(game);
    return "\"x\":" + Number(game.x) + ",\"y\":" + Number(game.y) +
           ",\"windowX\":" + Number(inWindow.x) + ",\"windowY\":" + Number(inWindow.y);
}

// The game's shared component, looked up without creating one (Instance() would).
game::GameManager* FindManager(engine::Scene& scene) {
    std::vector<game::GameManager*> found = scene.FindObjectsOfType<game::GameManager>();
    // Null until a manager exists in the scene; callers must test for it. With several, the first
    // one found is used.
    return found.empty() ? nullptr : found.front();
}

// The full-screen house ad that is up, of either stand-in, with its close button; null when none.
std::string AdJson(const WindowPlacement& window) {
    const sdk::HouseAd* ad = nullptr;
    const sdk::StandInConfig* config = nullptr;
    const char* by = "";
    // The mediation is asked first, so its ad is the one reported should both have one up. The ad
    // and its config are set together, which is why testing the ad alone is enough before the
    // config is used.
    if (const sdk::MediationAgent* mediation = sdk::MediationAgent::Current();
        mediation && mediation->ShowingAd()) {
        ad = mediation->ShowingAd();
        config = &mediation->Config();
        by = "mediation";
    } else if (const sdk::VideoAds* videoAds = sdk::VideoAds::Current();
               videoAds && videoAds->ShowingAd()) {
        ad = videoAds->ShowingAd();
        config = &videoAds->Config();
        by = "videoAds";
    }
    if (!ad) return "null";
    // The button's place depends on the screen size, so it is computed from the config of the same
    // agent that shows the ad.
    const sdk::ScreenRect close =
        sdk::HouseAd::CloseButtonRect(config->screenWidth, config->screenHeight);
    const engine::Vec2 centre{close.x + close.width * 0.5f, close.y + close.height * 0.5f};
    return std::string("{\"kind\":") +
           (ad->Kind() == sdk::HouseAdKind::RewardedVideo ? "\"RewardedVideo\""
                                                          : "\"Interstitial\"") +
           ",\"by\":" + Quoted(by) + ",\"placement\":" + Quoted(ad->Placement()) +
           ",\"secondsShown\":" + std::to_string(ad->SecondsShown()) +
           ",\"countdownFinished\":" + (ad->CountdownFinished() ? "true" : "false") +
           ",\"closeButton\":{" + PointJson(centre, window) + "}}";
}

// Asks the same two sources as AdJson. A further source of full-screen ads has to be added to
// both, or buttons would be listed beneath an ad.
bool AdCoversScreen() {
    const sdk::MediationAgent* mediation = sdk::MediationAgent::Current();
    const sdk::VideoAds* videoAds = sdk::VideoAds::Current();
    return (mediation && mediation->ShowingAd()) || (videoAds && videoAds->ShowingAd());
}

// The catalog item a decoration screen's item button stands for (the n-th button of a window is
// the n-th entry of its catalog), or none for any other button.
const catalog::BaseItem* ItemOfButton(engine::Scene& scene, const engine::GameObject* button) {
    game::GameManager* manager = FindManager(scene);
    if (!manager) return nullptr;
    for (decoration::ToppingsSceneOne_Breakfast* screen :
         scene.FindObjectsOfType<decoration::ToppingsSceneOne_Breakfast>()) {
        // Each button list is paired with the catalog that fills it; a wrong pairing would report
        // another item's lock. The pairs hold pointers, so nothing is copied, and the returned
        // item lives in the manager's catalog.
        const std::pair<const std::vector<engine::Ref<engine::GameObject>>*,
                        const catalog::ItemCatalog*>
            windows[] = {{&screen->fruits, &manager->breakfast_fruitsList},
                         {&screen->breads, &manager->breakfast_breadsList},
                         {&screen->drinks, &manager->breakfast_drinksList},
                         {&screen->extras, &manager->breakfast_extrasList}};
        // Both sizes bound the index, so surplus buttons or surplus catalog entries are left
        // without a partner.
        for (const auto& [buttons, catalog] : windows)
            for (size_t i = 0; i < buttons->size() && i < catalog->size(); ++i)
                if ((*buttons)[i].Get() == button) return &(*catalog)[i].item;
    }
    return nullptr;
}

// Every catalog item's lock state as the preference store holds it, by its preference key.
// While the plate is being eaten: a point of food to bite (the food pixel nearest the food's
// centre; the eating canvas covers the game screen pixel for pixel). Null otherwise.
std::string EatingJson(engine::Scene& scene, const WindowPlacement& window) {
    std::vector<decoration::ToppingsSceneOne_Breakfast*> found =
        scene.FindObjectsOfType<decoration::ToppingsSceneOne_Breakfast>();
    const decoration::ToppingsSceneOne_Breakfast* deco = found.empty() ? nullptr : found.front();
    if (!deco || !deco->isEatingStarted || deco->isPlateEaten || !deco->mpaint) return "null";
    const int width = deco->mpaint->texWidth;
    const std::vector<uint8_t>& food = deco->foodPixels;
    // The width divides the pixel indexes below, so it must be above zero.
    if (width <= 0 || food.empty()) return "null";
    double sumX = 0, sumY = 0;
    size_t count = 0;
    // The mask is stored row by row: with a width of 100, index 250 is column 50 of row 2. The
    // sums collect the columns and rows of the food pixels.
    for (size_t i = 0; i < food.size(); ++i)
        if (food[i])
            sumX += static_cast<double>(i % width), sumY += static_cast<double>(i / width), ++count;
    if (count == 0) return "null";
    const double centreX = sumX / count, centreY = sumY / count;
    // The average itself may fall on a spot without food, such as the hole of a ring, so the food
    // pixel closest to it is taken. Squared distances suffice for comparing, a negative best means
    // none yet, and on a tie the lower index stays.
    size_t nearest = 0;
    double best = -1;
    for (size_t i = 0; i < food.size(); ++i) {
        if (!food[i]) continue;
        const double dx = static_cast<double>(i % width) - centreX;
        const double dy = static_cast<double>(i / width) - centreY;
        if (best < 0 || dx * dx + dy * dy < best) best = dx * dx + dy * dy, nearest = i;
    }
    // Half a pixel is added to aim at the pixel's middle rather than its corner.
    const engine::Vec2 point{static_cast<float>(nearest % width) + 0.5f,
                             static_cast<float>(nearest / width) + 0.5f};
    // Whether that point has been bitten: the canvas shows (almost) nothing of the plate there.
    const std::vector<uint8_t>& canvas = deco->mpaint->pixels;
    // The canvas has four bytes per pixel and the fourth is tested, so pixel 250 is judged by byte
    // 1003. Values of 0 to 127 count as bitten; a canvas too small to hold the pixel counts as not
    // bitten.
    const bool bitten = nearest * 4 + 3 < canvas.size() && canvas[nearest * 4 + 3] < 128;
    return "{\"food\":{" + PointJson(point, window) +
           "},\"foodBitten\":" + (bitten ? "true" : "false") + "}";
}

// Joins the four breakfast catalogs into one object, in catalog order. The keys are the same
// preference keys ButtonsJson gives as "item", so the two can be matched. Without a manager the
// object is empty.
std::string StoredLocksJson(engine::Scene& scene) {
    std::string out = "{";
    game::GameManager* manager = FindManager(scene);
    if (!manager) return out + "}";
    bool first = true;
    for (const catalog::ItemCatalog* catalog :
         {&manager->breakfast_fruitsList, &manager->breakfast_breadsList,
          &manager->breakfast_drinksList, &manager->breakfast_extrasList})
        for (const catalog::ItemCatalog::Entry& entry : *catalog) {
            // The flag lives outside both loops, so the comma is also right between the last entry
            // of one catalog and the first of the next.
            if (!first) out += ',';
            first = false;
            out += Quoted(entry.item.PreferenceKey()) + ":" +
                   (entry.item.isLocked() ? "true" : "false");
        }
    return out + "}";
}

// The grown-ups' gate while it asks: its question and the buttons that answer it, in order.
std::string GateJson(const services::NorqUtilities* hub) {
    const services::NorqParentalGate* gate = hub ? hub->parentalGate.Get() : nullptr;
    if (!gate || !gate->IsShown()) return "null";
    std::string answer;
    for (int number : gate->AskedNumbers()) {
        const engine::GameObject* button = gate->AnswerButton(number);
        // Testing the text for emptiness works as a comma rule because every entry adds at least
        // its two quotes, even for an empty name.
        if (!answer.empty()) answer += ',';
        // A number without a button still gets an entry, so the answers keep their positions.
        answer += Quoted(button ? button->name : "");
    }
    return "{\"question\":" + Quoted(gate->Question()) + ",\"answer\":[" + answer + "]}";
}

// Buttons a tap at their centre would reach, seen through each event system's camera; none
// while a house ad covers the screen (it takes every press).
std::string ButtonsJson(engine::Scene& scene, const WindowPlacement& window) {
    std::string out = "[";
    if (AdCoversScreen()) return out + "]";
    bool first = true;
    std::vector<ui::UIButton*> buttons = scene.FindObjectsOfType<ui::UIButton>();
    for (ui::UIEventSystem* events : scene.FindObjectsOfType<ui::UIEventSystem>()) {
        // The camera is looked for on the event system's own object; a system without one, or a
        // disabled one, contributes no buttons.
        const engine::Camera* camera = events->gameObject()->GetComponent<engine::Camera>();
        if (!camera || !events->enabled()) continue;
        for (ui::UIButton* button : buttons) {
            engine::GameObject* object = button->gameObject();
            // The mask has one bit per layer: an object on layer 5 needs bit 32 set.
            if ((events->eventMask & (1 << object->layer)) == 0) continue;
            const auto* box = object->GetComponent<engine::BoxCollider>();
            if (!box || !box->enabled()) continue;
            const auto bounds = box->WorldBounds();
            if (!bounds) continue;
            const engine::Vec3 point = camera->WorldToScreenPoint(bounds->center());
            // The hit must be the button's own object. Whatever else the test finds at that point,
            // even a child of the button, keeps the button off the list.
            if (events->HitTest({point.x, point.y}) != object) continue;
            if (!first) out += ',';
            first = false;
            out += "{\"name\":" + Quoted(object->name) + "," +
                   PointJson({point.x, point.y}, window) +
                   ",\"enabled\":" + (button->isEnabled() ? "true" : "false");
            if (const catalog::BaseItem* item = ItemOfButton(scene, object)) {
                // The item button's first child is read as its lock overlay. Its own active flag
                // is reported apart from the stored lock, so a difference between the two can be
                // seen; without a child it counts as not shown.
                const engine::Transform* overlay = object->transform().GetChild(0);
                out += ",\"item\":" + Quoted(item->PreferenceKey()) +
                       ",\"locked\":" + (item->isLocked() ? "true" : "false") + ",\"lockShown\":" +
                       (overlay && overlay->gameObject().activeSelf() ? "true" : "false");
            }
            out += "}";
        }
    }
    return out + "]";
}

}  // namespace

void PageHook::FrameDone(double workMs) {
    // Once 60 times are stored, each new one overwrites the oldest. The count stops at 60 while
    // the next index wraps from 59 to 0.
    recentWork[recentNext] = workMs;
    recentNext = (recentNext + 1) % 60;
    if (recentCount < 60) ++recentCount;
    // Negative means not yet recorded, so the time is taken once and later returns to the menu
    // leave it alone.
    if (firstMenuFrameMs < 0) {
        game::GameNavigationController* navigation = game::GameNavigationController::Instance();
        if (navigation && !navigation->navigationStack.empty() &&
            navigation->navigationStack.back() == game::GameState::MainMenu)
            firstMenuFrameMs = emscripten_get_now();
    }
}

int PageHook::Depth() const {
    game::GameNavigationController* navigation = game::GameNavigationController::Instance();
    return navigation ? static_cast<int>(navigation->navigationStack.size()) : 0;
}

int PageHook::OnTop() const {
    return ui::UIPopUp::ShownCount(engine.scene());
}

std::string PageHook::StateJson() const {
    engine::Scene& scene = engine.scene();
    std::string screen;
    const int depth = Depth();
    if (game::GameNavigationController* navigation = game::GameNavigationController::Instance()) {
        if (!navigation->navigationStack.empty())
            screen = game::GameStateName(navigation->navigationStack.back());
    }
    services::NorqUtilities* hub = services::NorqUtilities::Instance();
    const WindowPlacement window(engine);
    // Until the ring is full, the filled slots are 0 to recentCount - 1, and afterwards all 60, so
    // this loop reads no unused slot. Times of 4, 5 and 9 give 6.000; before the first frame the
    // mean stays 0.
    double work = 0;
    for (int i = 0; i < recentCount; ++i) work += recentWork[i];
    if (recentCount > 0) work /= recentCount;
    bool rewardedReady = false;
    // One network still present in the queue is enough.
    if (hub)
        for (const engine::Ref<services::BasicAdNetwork>& network : hub->videoAdQueue)
            rewardedReady = rewardedReady || static_cast<bool>(network);
    const engine::Preferences* preferences = engine::PreferenceStore();
    // Both stages must be finished: no change waiting in the preferences, and the browser's
    // storage up to date. Without a preference store the answer is false.
    const bool saved = preferences && !preferences->IsDirty() && engine::BrowserStorage::IsSaved();
    return "{\"frame\":" + std::to_string(engine.time().frameCount()) +
           ",\"screen\":" + Quoted(screen) + ",\"depth\":" + std::to_string(depth) +
           ",\"onTop\":" + std::to_string(OnTop()) +
           ",\"askingConsent\":" + (hub && hub->IsAskingForConsent() ? "true" : "false") +
           ",\"screenWidth\":" + std::to_string(engine::Screen::width()) +
           ",\"screenHeight\":" + std::to_string(engine::Screen::height()) +
           ",\"windowWidth\":" + std::to_string(window.box.windowWidth) +
           ",\"windowHeight\":" + std::to_string(window.box.windowHeight) +
           ",\"frameMs\":" + Number(work) + ",\"firstMenuFrameMs\":" + Number(firstMenuFrameMs) +
           ",\"ad\":" + AdJson(window) + ",\"gate\":" + GateJson(hub) +
           ",\"rewardedReady\":" + (rewardedReady ? "true" : "false") +
           ",\"saved\":" + (saved ? "true" : "false") + ",\"eating\":" + EatingJson(scene, window) +
           ",\"storedLocks\":" + StoredLocksJson(scene) +
           ",\"buttons\":" + ButtonsJson(scene, window) + "}";
}

}  // namespace app
