// In the browser the system's opener is the browser itself: the link opens in a new tab, and a
// file handed out is downloaded under its own name (the bytes read from the game's file system).
#include <emscripten.h>

#include <string>

#include "engine/system/Application.h"

namespace engine {

void Application::StartSystemOpener(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}

void Application::StartSystemSharer(const std::string& file) {
    EM_ASM(
        {
            var path = UTF8ToString($0);
            try {
                var blob = new Blob([FS.readFile(path)], {
                    type:
                        "image/png"
                });
                var url = URL.createObjectURL(blob);
                var link = document.createElement("a");
                link.href = url;
                link.download = path.substring(path.lastIndexOf("/") + 1);
                document.body.appendChild(link);
                link.click();
                link.remove();
                setTimeout(
                    function() { URL.revokeObjectURL(url); }, 10000);
            } catch (e) {
                console.warn("system: cannot download " + path + ": " + e);
            }
        },
        file.c_str());
}

}  // namespace engine
