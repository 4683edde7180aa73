/*
 * Renders the text into a texture when an input has changed and lets the base widget draw it. Size
 * and texture are those of the last render, so code that changes the text and then reads them must
 * call Refresh first.
 */
#include "ui/UILabel.h"

namespace ui {

void UILabel::Refresh() {
    if (renderedOnce && text == renderedText && fontPath == renderedFont &&
        fontSize == renderedSize)
        return;
    // Recorded before the render, so a failed attempt is not repeated each frame.
    renderedOnce = true;
    renderedText = text;
    renderedFont = fontPath;
    renderedSize = fontSize;
    rendered = nullptr;
    if (text.empty()) return;
    std::shared_ptr<engine::Font> font;
    // The key joins path and size, so a font that failed at one size is still tried at another.
    if (failedFont != fontPath + "@" + std::to_string(fontSize)) {
        font = engine::Font::Load(fontPath, fontSize);
        if (!font) failedFont = fontPath + "@" + std::to_string(fontSize);
    }
    if (!font) return;
    rendered = font->Render(text);
    if (rendered) {
        width = rendered->width();
        height = rendered->height();
    }
}

engine::TexturePtr UILabel::MainTexture() const {
    return rendered;
}

std::optional<engine::Vec2> UILabel::NativeSize() const {
    if (!rendered) return std::nullopt;
    return engine::Vec2{static_cast<float>(rendered->width()),
                        static_cast<float>(rendered->height())};
}

void UILabel::Draw(engine::DrawList& list, const engine::Camera& camera) {
    Refresh();
    UIWidget::Draw(list, camera);
}

}  // namespace ui
