// The renderer's SDL window, for the app and the platform's input source only (none when
// headless). Kept out of Renderer.h so that no folder above the engine sees an SDL type.
#pragma once

struct SDL_Window;

namespace engine {

class Renderer;

SDL_Window* NativeWindow(const Renderer& renderer);

}  // namespace engine
