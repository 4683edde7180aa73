#include "engine/render/Screen.h"

#include "engine/base/Settings.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

int Screen::width() {
    if (Renderer* r = Renderer::Current()) return r->width();
    Engine* e = Engine::Current();
    if (e && e->services().settings) return e->services().settings->screenWidth;
    return 1280;
}

int Screen::height() {
    if (Renderer* r = Renderer::Current()) return r->height();
    Engine* e = Engine::Current();
    if (e && e->services().settings) return e->services().settings->screenHeight;
    return 720;
}

}  // namespace engine
