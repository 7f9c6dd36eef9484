// The UI's parts as a screen file names them (screen_format.h): the rect, a
// picture, a panel, a text by identifier and style, a button with its action,
// and the widgets that point at parts of their own object's subtree (a
// slider's fill, a dropdown's caption), which are built after the children.

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/game_object.h"
#include "platform/render/sprite_library.h"
#include "platform/scene_file/button_action.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/operation_table.h"
#include "platform/scene_file/settings_reader.h"
#include "platform/scene_file/text_styles.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_table.h"

namespace platform::scene_file {
namespace {

using nlohmann::json;
using platform::GameObject;
namespace ui = platform::ui;

void rectTransform(GameObject& object, const json& settings, const BuildContext&) {
    const SettingsReader read(settings, object, {"fill", "anchor", "anchorMin", "anchorMax", "pivot", "size", "offset"});
    auto& rect = object.addComponent<ui::RectTransform>();
    if (read.boolean("fill", false)) {
        if (settings.size() > 1) throw SettingsError("a \"fill\" rect takes no other field");
        rect.stretch();
        return;
    }
    if (read.has("anchor") && (read.has("anchorMin") || read.has("anchorMax")))
        throw SettingsError("give \"anchor\" or \"anchorMin\" and \"anchorMax\", not both");
    const platform::Vec2 anchor = read.vec2("anchor", {0.5f, 0.5f});
    rect.anchorMin = read.vec2("anchorMin", anchor);
    rect.anchorMax = read.vec2("anchorMax", anchor);
    rect.pivot = read.vec2("pivot", {0.5f, 0.5f});
    rect.sizeDelta = read.vec2("size", {100.0f, 100.0f});
    rect.anchoredPosition = read.vec2("offset", {});
}

platform::render::SpriteRef spriteOf(const SettingsReader& read, const BuildContext& context) {
    const std::string file = read.text("sprite", "");
    if (!platform::render::isSafeRelativePath(file) || !file.ends_with(".svg"))
        throw SettingsError("setting \"sprite\": \"" + file + "\" is not an SVG path below the sprite folder");
    if (context.sprites == nullptr) return nullptr;
    platform::render::SpriteRef sprite = context.sprites->get(file);
    if (!sprite) throw SettingsError("setting \"sprite\": no picture \"" + file + "\"");
    return sprite;
}

void image(GameObject& object, const json& settings, const BuildContext& context) {
    const SettingsReader read(settings, object, {"sprite", "color", "preserveAspect", "raycastTarget"});
    auto& picture = object.addComponent<ui::Image>();
    if (read.has("sprite")) picture.setSprite(spriteOf(read, context));
    picture.setColor(read.color("color", platform::Color::white()));
    // The art's pictures keep their shape unless a file says otherwise, and a
    // decoration lets presses through to what lies below.
    picture.preserveAspect = read.boolean("preserveAspect", read.has("sprite"));
    picture.raycastTarget = read.boolean("raycastTarget", false);
}

void panel(GameObject& object, const json& settings, const BuildContext&) {
    const SettingsReader read(settings, object, {"color", "raycastTarget"});
    auto& plate = object.addComponent<ui::Image>();
    plate.setColor(read.color("color", platform::Color::white(0.0f)));
    // A panel takes the presses on it unless told otherwise (a dim layer stops a
    // finger beside a button from reaching the game below).
    plate.raycastTarget = read.boolean("raycastTarget", true);
}

std::string withValues(std::string text, const BuildContext& context) {
    for (const auto& [name, value] : context.values) text = ui::fillPlaceholders(std::move(text), {{name, value}});
    return text;
}

bool hasLetter(const std::string& text) {
    for (const char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

void text(GameObject& object, const json& settings, const BuildContext& context) {
    const SettingsReader read(settings, object,
                              {"id", "value", "style", "alignment", "wrap", "minSize", "size", "color", "raycastTarget"});
    if (read.has("id") && read.has("value")) throw SettingsError("a text has an \"id\" or a \"value\", not both");
    NamedTextStyle style;
    if (read.has("style")) {
        const std::string name = read.text("style", "");
        if (context.styles == nullptr) throw SettingsError("setting \"style\": no text styles were given");
        const NamedTextStyle* named = context.styles->find(name);
        if (named == nullptr) throw SettingsError("setting \"style\": no style \"" + name + "\"");
        style = *named;
    }
    std::string content;
    if (read.has("id")) {
        const std::string id = read.text("id", "");
        if (context.texts != nullptr) {
            if (!context.texts->contains(id)) throw SettingsError("setting \"id\": no text \"" + id + "\" in the text table");
            content = withValues(context.texts->get(id), context);
        } else {
            content = id;
        }
    } else {
        // What the game writes over (a score's first "0"): never words, which
        // belong in the text table.
        content = read.text("value", "");
        if (hasLetter(content)) throw SettingsError("setting \"value\": words go in the text table, given by \"id\"");
    }
    if (read.has("alignment")) {
        const std::string name = read.text("alignment", "");
        const auto anchor = textAnchorNamed(name);
        if (!anchor) throw SettingsError("setting \"alignment\": no alignment \"" + name + "\"");
        style.alignment = *anchor;
    }
    style.size = read.integer("size", style.size);
    style.minSize = read.integer("minSize", style.minSize);
    if (style.size < 1 || style.minSize < 0 || style.minSize > style.size)
        throw SettingsError("a text's \"size\" must be at least 1 and its \"minSize\" from 0 to its size");
    auto& label = object.addComponent<ui::Text>();
    label.setText(std::move(content));
    label.setFont(style.font);
    label.setFontSize(style.size);
    label.setColor(read.color("color", style.color));
    label.alignment = style.alignment;
    label.wrap = read.boolean("wrap", style.wrap);
    label.minFontSize = style.minSize;
    // Words never stop a press: the control under them takes it.
    label.raycastTarget = read.boolean("raycastTarget", false);
}

void button(GameObject& object, const json& settings, const BuildContext& context) {
    const SettingsReader read(settings, object, {"action", "target", "interactable", "widget"});
    ui::Image* face = object.getComponent<ui::Image>();
    if (face == nullptr) {
        face = &object.addComponent<ui::Image>();
        face->setColor(platform::Color::white(0.0f));
    }
    face->raycastTarget = true;
    // A game's own kind of button (the "widget") was added just before.
    ui::Button* made = object.getComponent<ui::Button>();
    if (made == nullptr) made = &object.addComponent<ui::Button>();
    made->targetGraphic = *face;
    made->setInteractable(read.boolean("interactable", true));
    if (!read.has("action")) return;
    if (context.operations == nullptr) throw SettingsError("setting \"action\": no operation table was given");
    CheckedAction action = checkAction(*context.operations, withValues(read.text("action", ""), context));
    object.addComponent<ButtonAction>(std::move(action), read.text("target", ""), context.operations);
}

void slider(GameObject& object, const json& settings, const BuildContext&) {
    const SettingsReader read(settings, object,
                              {"fill", "handle", "min", "max", "wholeNumbers", "value", "interactable", "disabledColor"});
    auto& bar = object.addComponent<ui::Slider>();
    bar.minValue = read.number("min", 0.0f);
    bar.maxValue = read.number("max", 1.0f);
    if (!(bar.maxValue > bar.minValue)) throw SettingsError("a slider's \"max\" must be above its \"min\"");
    bar.wholeNumbers = read.boolean("wholeNumbers", false);
    if (read.has("fill")) bar.fillRect = read.component<ui::RectTransform>("fill");
    if (read.has("handle")) bar.handleRect = read.component<ui::RectTransform>("handle");
    bar.setValueWithoutNotify(read.number("value", bar.minValue));
    bar.setInteractable(read.boolean("interactable", true));
    bar.colors.disabled = read.color("disabledColor", bar.colors.disabled);
}

void scrollbar(GameObject& object, const json& settings, const BuildContext&) {
    const SettingsReader read(settings, object, {"handle", "value", "size", "interactable"});
    auto& bar = object.addComponent<ui::Scrollbar>();
    if (read.has("handle")) bar.handleRect = read.component<ui::RectTransform>("handle");
    const float share = read.number("size", 0.2f);
    const float value = read.number("value", 0.0f);
    if (share < 0.0f || share > 1.0f || value < 0.0f || value > 1.0f)
        throw SettingsError("a scroll bar's \"size\" and \"value\" are from 0 to 1");
    bar.setSize(share);
    bar.setValueWithoutNotify(value);
    bar.setInteractable(read.boolean("interactable", true));
}

void dropdown(GameObject& object, const json& settings, const BuildContext& context) {
    const SettingsReader read(settings, object,
                              {"caption", "captionImage", "itemHeight", "visibleItems", "itemFontSize", "options"});
    auto& list = object.addComponent<ui::Dropdown>();
    if (read.has("caption")) list.captionText = read.component<ui::Text>("caption");
    if (read.has("captionImage")) list.captionImage = read.component<ui::Image>("captionImage");
    list.itemHeight = read.number("itemHeight", list.itemHeight);
    list.visibleItems = read.integer("visibleItems", list.visibleItems);
    list.itemFontSize = read.integer("itemFontSize", list.itemFontSize);
    if (!(list.itemHeight > 0.0f) || list.visibleItems < 1 || list.itemFontSize < 1)
        throw SettingsError("a dropdown's \"itemHeight\", \"visibleItems\" and \"itemFontSize\" must be above zero");
    if (const json* options = read.raw("options")) {
        if (!options->is_array()) throw SettingsError("setting \"options\" must be a list of text identifiers");
        for (const json& id : *options) {
            if (!id.is_string()) throw SettingsError("setting \"options\" must be a list of text identifiers");
            const std::string key = id.get<std::string>();
            if (context.texts != nullptr && !context.texts->contains(key))
                throw SettingsError("setting \"options\": no text \"" + key + "\" in the text table");
            list.addOption({context.texts != nullptr ? context.texts->get(key) : key, nullptr});
        }
    }
}

void inputField(GameObject& object, const json& settings, const BuildContext&) {
    const SettingsReader read(settings, object, {"text", "placeholder", "password", "multiLine", "characterLimit"});
    auto& field = object.addComponent<ui::InputField>();
    if (read.has("text")) field.textComponent = read.component<ui::Text>("text");
    if (read.has("placeholder")) field.placeholder = read.object("placeholder").ref();
    field.contentType = read.boolean("password", false) ? ui::InputField::ContentType::password
                                                        : ui::InputField::ContentType::standard;
    field.lineType = read.boolean("multiLine", false) ? ui::InputField::LineType::multiLine
                                                      : ui::InputField::LineType::singleLine;
    const int limit = read.integer("characterLimit", 0);
    if (limit < 0) throw SettingsError("setting \"characterLimit\" must not be negative");
    field.characterLimit = static_cast<std::size_t>(limit);
}

}  // namespace

void registerUiComponents(ComponentRegistry& registry) {
    registry.add("RectTransform", rectTransform);
    registry.add("Image", image);
    registry.add("Panel", panel);
    registry.add("Text", text);
    registry.add("Button", button);
    registry.add("Slider", slider);
    registry.add("Scrollbar", scrollbar);
    registry.add("Dropdown", dropdown);
    registry.add("InputField", inputField);
}

}  // namespace platform::scene_file
