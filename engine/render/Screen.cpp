/*
 * Each size query is answered afresh, from the live renderer first and the settings otherwise,
 * with nothing cached, so the answer can change once a renderer exists.
 */
#include "engine/render/Screen.h"

#include "engine/base/Settings.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenSettings.h"

namespace engine {

namespace {
ScreenSettings Configured() {
    const Settings* settings = CurrentServices().settings;
    // Null settings are allowed here: the defaults built into ScreenSettings then give the size.
    return settings ? ScreenSettings::Read(*settings) : ScreenSettings{};
}
}  // namespace

int Screen::width() {
    if (Renderer* r = Renderer::Current()) return r->width();
    return Configured().width;
}

int Screen::height() {
    if (Renderer* r = Renderer::Current()) return r->height();
    return Configured().height;
}

}  // namespace engine
