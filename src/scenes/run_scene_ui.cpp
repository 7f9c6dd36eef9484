/*
 * Puts UI objects together for the scene builders in small steps: a layout is worked out as a
 * plain value, a child object takes it over, and pictures, plates, words or a click are then added
 * to that object. Nothing is kept between calls; each helper returns what it made so the caller
 * can adjust it further. An object's picture should be added before its click, because the click
 * looks for it.
 */
#include "scenes/run_scene_ui.h"

#include "platform/core/scene.h"

namespace scenes::ui {

RectLayout filling() { return RectLayout::filling(); }

RectLayout at(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    RectLayout layout;
    layout.place(anchor, position, size, pivot);
    return layout;
}

// For example, a box at (20, 12) in the art gets the position (20, -12) from the parent's top-left
// corner, with its own top-left corner as the pivot.
RectLayout inArt(Vec2 topLeftPx, Vec2 size) {
    // The art measures from the top-left corner downwards, the UI upwards.
    return at({0.0f, 1.0f}, {topLeftPx.x, -topLeftPx.y}, size, {0.0f, 1.0f});
}

GameObject& child(GameObject& parent, std::string name, const RectLayout& layout) {
    GameObject& object = parent.scene().createObject(std::move(name), parent);
    // The assignment goes through the base type, so only the layout part of the new component is
    // overwritten.
    static_cast<RectLayout&>(object.addComponent<platform::ui::RectTransform>()) = layout;
    return object;
}

platform::ui::Image& picture(GameObject& object, platform::render::SpriteRef sprite, bool catchesPresses) {
    platform::ui::Image& image = object.addComponent<platform::ui::Image>();
    image.setSprite(std::move(sprite));
    image.preserveAspect = true;
    image.raycastTarget = catchesPresses;
    return image;
}

platform::ui::Image& plate(GameObject& object, platform::Color color, bool catchesPresses) {
    platform::ui::Image& image = object.addComponent<platform::ui::Image>();
    image.setColor(color);
    image.raycastTarget = catchesPresses;
    return image;
}

platform::ui::Text& label(GameObject& object, std::string text, const LabelStyle& style) {
    platform::ui::Text& t = object.addComponent<platform::ui::Text>();
    t.setText(std::move(text));
    t.setFontSize(style.size);
    t.setColor(style.color);
    t.setFont(std::string(style.font));
    t.alignment = style.alignment;
    t.wrap = false;
    // Words never stop a press: the control under them takes it.
    t.raycastTarget = false;
    return t;
}

platform::ui::Button& bindClick(GameObject& object, std::function<void()> operation) {
    // An object without an image gets a fully transparent plate, so its whole rectangle takes
    // presses without showing anything.
    platform::ui::Image* face = object.getComponent<platform::ui::Image>();
    if (face == nullptr) face = &plate(object, platform::Color::white(0.0f), true);
    // Pictures let presses through by default; the face of a button must catch them, whatever it
    // was made with.
    face->raycastTarget = true;
    platform::ui::Button& button = object.addComponent<platform::ui::Button>();
    button.targetGraphic = *face;
    button.onClick.addListener(std::move(operation));
    return button;
}

}  // namespace scenes::ui
