/*
 * Walks each root canvas's object tree and turns its widgets into ImGui draw commands. paint first
 * collects what depends on widgets elsewhere in the tree, namely tints, hidden checkmarks and the
 * focused object, and paintObject then draws an object before its children, so children land on
 * top. The paint helpers share the draw list and screen size that paint stores, so they work only
 * beneath it. paintTouchControls stands apart and takes its own list.
 */
#include "app/window/UiPainter.h"

#include "app/window/FontSet.h"
#include "app/window/TextLayout.h"
#include "app/window/TouchControls.h"
#include "app/window/UiTextures.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace app {
namespace {

constexpr engine::Color kAccent{0.26f, 0.59f, 0.98f};
constexpr engine::Color kFocusOutline{1.0f, 0.78f, 0.2f};

ImU32 packed(engine::Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(engine::math::clamp01(c.r), engine::math::clamp01(c.g),
                                                 engine::math::clamp01(c.b), engine::math::clamp01(c.a)));
}

ImVec2 topLeft(const engine::UiRect& r) { return {r.x, r.y}; }
ImVec2 bottomRight(const engine::UiRect& r) { return {r.xMax(), r.yMax()}; }

} // namespace

void UiPainter::paint(engine::UiSystem& ui, ImDrawList& list, engine::Vec2 screenSize) {
    m_list = &list;
    m_screenSize = screenSize;
    for (engine::Canvas* root : ui.canvasesInDrawOrder()) {
        CanvasState canvas;
        canvas.focused = ui.focus().currentSelection();
        for (engine::Selectable* selectable : root->object().getComponentsInChildren<engine::Selectable>()) {
            // A selectable's target may sit on another object, so the link is gathered before the
            // walk. If two selectables share a target, the later one's tint wins.
            if (engine::Graphic* target = selectable->target()) canvas.tintedBy[target] = selectable;
            // The checkmark is a graphic of its own that the walk would draw like any other, so it
            // is listed here to be passed over while the toggle is off.
            if (auto* toggle = dynamic_cast<engine::Toggle*>(selectable);
                toggle && toggle->checkmark && !toggle->isOn())
                canvas.hidden.insert(toggle->checkmark.get());
        }
        paintObject(root->object(), canvas);
    }
}

void UiPainter::paintObject(const engine::SceneObject& object, const CanvasState& canvas) {
    // Leaves out the whole subtree, not just this object.
    if (!object.activeInHierarchy()) return;
    const auto* rectTransform = object.getComponent<engine::RectTransform>();
    // An object without a RectTransform draws nothing itself, but its children are still visited
    // below.
    const engine::UiRect rect = rectTransform ? rectTransform->screenRect(m_screenSize) : engine::UiRect{};

    if (rectTransform) {
        for (const auto& component : object.components()) {
            auto* graphic = dynamic_cast<const engine::Graphic*>(component.get());
            if (!graphic || !graphic->enabled() || canvas.hidden.contains(graphic)) continue;
            if (auto* image = dynamic_cast<const engine::Image*>(graphic))
                paintImage(*image, rect, colorOf(*graphic, canvas));
            else if (auto* text = dynamic_cast<const engine::TextGraphic*>(graphic))
                paintText(*text, rect, colorOf(*graphic, canvas));
        }
        if (auto* slider = object.getComponent<engine::Slider>(); slider && slider->enabled())
            paintSlider(*slider, rect);
        // A toggle with a checkmark relies on its graphics to show its state; the drawn box is for
        // those without one.
        if (auto* toggle = object.getComponent<engine::Toggle>(); toggle && toggle->enabled() && !toggle->checkmark)
            paintToggleBox(*toggle, rect);
        // Comes after the object's own graphics and before its clip, so a scroll view's outline, 2
        // pixels outside its rectangle, is not cut by the view itself.
        if (canvas.focused == &object && object.getComponent<engine::Selectable>())
            m_list->AddRect(ImVec2(rect.x - 2.0f, rect.y - 2.0f), ImVec2(rect.xMax() + 2.0f, rect.yMax() + 2.0f),
                            packed(kFocusOutline), 0.0f, 0, 2.5f);
    }

    const auto* scroll = object.getComponent<engine::ScrollView>();
    const bool clips = rectTransform && scroll && scroll->enabled();
    // The last argument intersects this clip with the one in force, so a nested scroll view cannot
    // draw outside its parent. Each push needs the pop after the children, or the clip would leak
    // onto later siblings.
    if (clips) m_list->PushClipRect(topLeft(rect), bottomRight(rect), true);
    for (const engine::Transform* child : object.transform().children()) paintObject(child->object(), canvas);
    if (clips) m_list->PopClipRect();
}

engine::Color UiPainter::colorOf(const engine::Graphic& graphic, const CanvasState& canvas) const {
    auto it = canvas.tintedBy.find(&graphic);
    // The tint multiplies the graphic's colour channel by channel, alpha included, so a state
    // colour can also fade a widget.
    return it == canvas.tintedBy.end() ? graphic.color : graphic.color * it->second->stateColor();
}

void UiPainter::paintImage(const engine::Image& image, const engine::UiRect& rect, engine::Color color) {
    const float fill = engine::math::clamp01(image.fillAmount);
    if (fill <= 0.0f || color.a <= 0.0f) return;
    const ImVec2 min = topLeft(rect);
    // The fill cuts from the right: an image 200 wide at x 10 with a fill of 0.25 ends at x 60.
    const ImVec2 max(rect.x + rect.width * fill, rect.yMax());
    const engine::Sprite* sprite = image.sprite.get();
    const ImTextureID texture = sprite ? m_textures.textureOf(sprite->texture) : nullptr;
    // Without a sprite or pixels to show, the image is a flat rectangle. Past this point the
    // sprite and its texture are known to exist, as textureOf gives null for a missing texture.
    if (!texture) {
        m_list->AddRectFilled(min, max, packed(color));
        return;
    }
    const float width = static_cast<float>(sprite->texture->width);
    const float height = static_cast<float>(sprite->texture->height);
    // A sprite rectangle without an area stands for the whole texture.
    const engine::UiRect region = sprite->rect.width > 0.0f && sprite->rect.height > 0.0f
                                      ? sprite->rect
                                      : engine::UiRect{0.0f, 0.0f, width, height};
    const ImVec2 uvMin(region.x / width, region.y / height);
    // The same share cuts the texture region, so a partly filled sprite is cropped and not
    // squeezed.
    const ImVec2 uvMax((region.x + region.width * fill) / width, region.yMax() / height);
    m_list->AddImage(texture, min, max, uvMin, uvMax, packed(color));
}

void UiPainter::paintText(const engine::TextGraphic& text, const engine::UiRect& rect, engine::Color color) {
    if (text.text.empty() || color.a <= 0.0f) return;
    // Not checked for null because paintObject paints graphics only on objects that have a
    // RectTransform.
    const auto* rectTransform = text.object().getComponent<engine::RectTransform>();
    // A font size of 14 on a canvas scaled by 1.5 is laid out and drawn at 21 pixels.
    const float pixelSize = static_cast<float>(text.fontSize) * rectTransform->scale(m_screenSize);
    if (pixelSize < 1.0f) return;
    // Layout must measure at the size used for drawing, or line breaks and alignment would not
    // match the glyphs.
    const MeasureText measure = [&](std::string_view piece, bool bold) {
        return m_fonts.measure(piece, bold, pixelSize);
    };
    for (const PlacedRun& run :
         layoutText(text.runs(), rect, text.alignment, text.wrap, m_fonts.lineHeight(pixelSize), measure)) {
        engine::Color runColor = run.color ? *run.color : color;
        // A run's own colour replaces the text's colour and tint, but still takes their alpha, so
        // marked-up words fade with the rest: 0.5 in a text at 0.5 gives 0.25.
        if (run.color) runColor.a *= color.a;
        m_fonts.draw(*m_list, run.text, run.bold, run.italic, pixelSize, ImVec2(run.position.x, run.position.y),
                     packed(runColor));
    }
}

void UiPainter::paintSlider(const engine::Slider& slider, const engine::UiRect& rect) {
    const float value = engine::math::clamp01(slider.normalizedValue());
    // Thin sliders get a smaller inset so that the fill does not vanish: 1.5 pixels at a height of
    // 10, and the full 3 from a height of 20 up.
    const float inset = std::min(3.0f, rect.height * 0.15f);
    engine::Color fill = kAccent * slider.stateColor();
    if (value > 0.0f)
        m_list->AddRectFilled(ImVec2(rect.x + inset, rect.y + inset),
                              ImVec2(rect.x + inset + (rect.width - 2.0f * inset) * value, rect.yMax() - inset),
                              packed(fill));
    // A slider that cannot be moved shows its fill but no handle.
    if (!slider.interactable) return;
    // The handle's centre runs over the full width, so at either end half of it reaches past the
    // rectangle.
    const ImVec2 handle(rect.x + rect.width * value, rect.y + rect.height * 0.5f);
    // At a height of 20 the radius is 12, so the handle stands out 2 pixels above and below the
    // bar.
    const float radius = std::max(6.0f, rect.height * 0.6f);
    m_list->AddCircleFilled(handle, radius, packed(engine::Color::white() * slider.stateColor()));
    m_list->AddCircle(handle, radius, packed(engine::Color(0.2f, 0.2f, 0.2f)), 0, 1.5f);
}

void UiPainter::paintToggleBox(const engine::Toggle& toggle, const engine::UiRect& rect) {
    // The box sits at the left edge, centred in height: a 200 by 30 rectangle gives a side of 24,
    // starting 3 pixels down.
    const float side = std::min(rect.height, rect.width) * 0.8f;
    const ImVec2 min(rect.x, rect.y + (rect.height - side) * 0.5f);
    const ImVec2 max(min.x + side, min.y + side);
    const engine::Color tint = toggle.stateColor();
    m_list->AddRectFilled(min, max, packed(engine::Color::white() * tint), side * 0.15f);
    m_list->AddRect(min, max, packed(engine::Color(0.3f, 0.3f, 0.3f) * tint), side * 0.15f, 0, 2.0f);
    if (!toggle.isOn()) return;
    // The tick's corners are shares of the side, so it scales with the box; the line runs from the
    // left down to the low point, then up to the right.
    const ImVec2 points[] = {{min.x + side * 0.2f, min.y + side * 0.52f},
                             {min.x + side * 0.42f, min.y + side * 0.75f},
                             {min.x + side * 0.8f, min.y + side * 0.25f}};
    m_list->AddPolyline(points, 3, packed(kAccent * tint), 0, std::max(2.0f, side * 0.14f));
}

void UiPainter::paintTouchControls(const TouchControls& controls, ImDrawList& list) const {
    const ImU32 base = IM_COL32(255, 255, 255, 50);
    const ImU32 rim = IM_COL32(255, 255, 255, 120);
    const ImU32 lit = IM_COL32(255, 255, 255, 150);
    const TouchControls::Circle& stick = controls.stickBase();
    list.AddCircleFilled(ImVec2(stick.centre.x, stick.centre.y), stick.radius, base, 48);
    list.AddCircle(ImVec2(stick.centre.x, stick.centre.y), stick.radius, rim, 48, 2.0f);
    const engine::Vec2 knob = controls.knobCentre();
    // The knob stays in the dimmer shade while the stick reads zero.
    list.AddCircleFilled(ImVec2(knob.x, knob.y), controls.knobRadius(), controls.stick() == engine::Vec2() ? rim : lit,
                         32);
    for (const TouchControls::Button& button : controls.buttons()) {
        const ImVec2 centre(button.area.centre.x, button.area.centre.y);
        list.AddCircleFilled(centre, button.area.radius, controls.isPressed(button.control) ? lit : base, 32);
        list.AddCircle(centre, button.area.radius, rim, 32, 2.0f);
        const float size = button.area.radius;
        // Measured in bold at the size it is drawn with, so that half the width to the left of the
        // centre really centres the label.
        const float width = m_fonts.measure(button.label, true, size);
        m_fonts.draw(list, button.label, true, false, size, ImVec2(centre.x - width * 0.5f, centre.y - size * 0.5f),
                     IM_COL32(255, 255, 255, 200));
    }
}

} // namespace app
