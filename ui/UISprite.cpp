/*
 * Looks the picture up by name at each call and keeps no texture; an empty name is answered
 * without asking the library.
 */
#include "ui/UISprite.h"

#include "ui/PictureLibrary.h"

namespace ui {

engine::TexturePtr UISprite::MainTexture() const {
    if (spriteName.empty()) return nullptr;
    return PictureLibrary::Default().Get(spriteName);
}

std::optional<engine::Vec2> UISprite::NativeSize() const {
    if (spriteName.empty()) return std::nullopt;
    return PictureLibrary::Default().Size(spriteName);
}

}  // namespace ui
