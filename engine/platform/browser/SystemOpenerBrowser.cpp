// In the browser the system's opener is the browser itself: the link opens in a new tab.
#include <emscripten.h>

#include <string>

#include "engine/system/Application.h"

namespace engine {

void Application::StartSystemOpener(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}

}  // namespace engine
