#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/ui/UiRect.h"

#include <imgui.h>

#include <unordered_map>
#include <unordered_set>

namespace engine {
class Graphic;
class Image;
class SceneObject;
class Selectable;
class Slider;
class TextGraphic;
class Toggle;
class UiSystem;
} // namespace engine

namespace app {

class FontSet;
class TouchControls;
class UiTextures;

// Draws the UI canvases into an ImGui draw list: every enabled root canvas
// back to front, each tree in child order with later siblings on top.
// Images show their colour or sprite (alpha included, cut by their fill
// amount), texts their styled runs, sliders a fill and a handle, toggles
// their checkmark only while on (or a box of their own when they have no
// checkmark). Each widget's graphic takes its state tint, the focused
// widget gets an outline, and scroll views clip their content.
class UiPainter {
public:
    UiPainter(const FontSet& fonts, UiTextures& textures) : m_fonts(fonts), m_textures(textures) {}

    void paint(engine::UiSystem& ui, ImDrawList& list, engine::Vec2 screenSize);
    // The on-screen stick and buttons, half see-through, lit while held.
    void paintTouchControls(const TouchControls& controls, ImDrawList& list) const;

private:
    struct CanvasState {
        std::unordered_map<const engine::Graphic*, const engine::Selectable*> tintedBy;
        std::unordered_set<const engine::Graphic*> hidden; // checkmarks of toggles that are off
        const engine::SceneObject* focused = nullptr;
    };

    void paintObject(const engine::SceneObject& object, const CanvasState& canvas);
    engine::Color colorOf(const engine::Graphic& graphic, const CanvasState& canvas) const;
    void paintImage(const engine::Image& image, const engine::UiRect& rect, engine::Color color);
    void paintText(const engine::TextGraphic& text, const engine::UiRect& rect, engine::Color color);
    void paintSlider(const engine::Slider& slider, const engine::UiRect& rect);
    void paintToggleBox(const engine::Toggle& toggle, const engine::UiRect& rect);

    const FontSet& m_fonts;
    UiTextures& m_textures;
    ImDrawList* m_list = nullptr;
    engine::Vec2 m_screenSize;
};

} // namespace app
