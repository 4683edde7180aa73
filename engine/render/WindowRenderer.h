// Which of SDL's renderers a window draws with. Accelerated is SDL's first accelerated one
// (OpenGL on a desktop), Software is SDL's own software renderer drawing into the window's
// surface, the same renderer and so the same pixels as the headless run. Auto takes the
// accelerated one unless OpenGL could only be Mesa's software rasterizer (llvmpipe): no GPU
// device on the machine, or Mesa told to draw in software. That rasterizer is slower to start
// (it loads and runs LLVM to compile its shaders) and slower per frame than SDL's own software
// renderer for this game's drawing, so Auto draws in software there.
#pragma once

namespace engine {

enum class WindowRenderer { Auto, Accelerated, Software };

// What decides Auto, read from the machine (OfThisMachine) or given by a test.
struct OpenGlOutlook {
    bool gpuDevice = true;        // a GPU device node, or a platform where OpenGL is the GPU's
    bool forcedSoftware = false;  // LIBGL_ALWAYS_SOFTWARE, or GALLIUM_DRIVER naming a rasterizer

    static OpenGlOutlook OfThisMachine();
};

bool DrawsInSoftware(WindowRenderer choice, const OpenGlOutlook& outlook);

}  // namespace engine
