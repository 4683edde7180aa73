/*
 * Shows the texture held in mainTexture. NativeSize goes through MainTexture, so a destroyed
 * texture has no size either.
 */
#include "ui/UITexture.h"

#include "ui/PictureLibrary.h"

namespace ui {

void UITexture::SetPicture(const std::string& name) {
    mainTexture = PictureLibrary::Default().Get(name);
}

engine::TexturePtr UITexture::MainTexture() const {
    if (!mainTexture || mainTexture->IsDestroyed()) return nullptr;
    return mainTexture;
}

std::optional<engine::Vec2> UITexture::NativeSize() const {
    engine::TexturePtr texture = MainTexture();
    if (!texture) return std::nullopt;
    // uvRect holds fractions: a width of 0.5 on a 512 pixel texture gives 256.
    return engine::Vec2{texture->width() * uvRect.width, texture->height() * uvRect.height};
}

}  // namespace ui
