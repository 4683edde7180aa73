/*
 * Decides whether a window draws in software. OfThisMachine() collects the facts about the GPU and
 * the environment, and DrawsInSoftware() judges from them without touching the machine, so the
 * rule can be tried with made-up facts. Off desktop Linux the outlook keeps its defaults, and Auto
 * then means accelerated.
 */
#include "engine/render/WindowRenderer.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace engine {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {
// Unset, empty, "0" and "false" count as off, anything else as on.
bool Truthy(const char* value) {
    return value && *value && std::string_view(value) != "0" && std::string_view(value) != "false";
}

// A render or card node of the kernel's DRM (any GPU with a Mesa or vendor driver), or the
// proprietary NVIDIA driver's own node.
bool HasGpuDevice() {
    std::error_code error;
    // With the error code, a missing /dev/dri gives an empty loop instead of an exception, and the
    // NVIDIA node is still tried.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", error);
}
}  // namespace
#endif

OpenGlOutlook OpenGlOutlook::OfThisMachine() {
    OpenGlOutlook outlook;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    outlook.gpuDevice = HasGpuDevice();
    const char* gallium = std::getenv("GALLIUM_DRIVER");
    // A string_view must not be built from the null that getenv returns for an unset variable.
    const std::string_view driver = gallium ? gallium : "";
    outlook.forcedSoftware = Truthy(std::getenv("LIBGL_ALWAYS_SOFTWARE")) || driver == "llvmpipe" ||
                             driver == "softpipe" || driver == "swrast";
#endif
    return outlook;
}

bool DrawsInSoftware(WindowRenderer choice, const OpenGlOutlook& outlook) {
    switch (choice) {
        case WindowRenderer::Accelerated:
            return false;
        case WindowRenderer::Software:
            return true;
        case WindowRenderer::Auto:
            break;
    }
    return outlook.forcedSoftware || !outlook.gpuDevice;
}

}  // namespace engine
