// A text widget: `text` in a TrueType font (DejaVu Sans from Debian's fonts-dejavu-core unless
// `fontPath` names another) at `fontSize` pixels, tinted by `color`, one line per '\n'. The text
// is rendered again only when text, font or size change. The widget takes the size of its text
// (at the UI's 1 unit = 1 pixel) each time it is rendered; `pivot` places it.
// A font that cannot be loaded logs once per font and shows nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "ui/UIWidget.h"

namespace ui {

class UILabel : public UIWidget {
  public:
    std::string text;
    int fontSize = 32;
    std::string fontPath = engine::Font::kDefaultPath;

    engine::TexturePtr MainTexture() const override;
    std::optional<engine::Vec2> NativeSize() const override;
    // Renders now if something changed (also done before each draw).
    void Refresh();

    void Draw(engine::DrawList& list, const engine::Camera& camera) override;

  private:
    engine::TexturePtr rendered;
    std::string renderedText;
    std::string renderedFont;
    int renderedSize = 0;
    bool renderedOnce = false;
    std::string failedFont;  // logged once
};

}  // namespace ui
