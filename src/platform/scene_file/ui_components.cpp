// The UI's parts as a screen file names them (screen_format.h): the rect, a
// picture, a panel, a text by identifier and style, a button with its action,
// and the widgets that point at parts of their own object's subtree (a
// slider's fill, a dropdown's caption), which are built after the children.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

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
#include "platform/ui/scroll_view.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_table.h"

namespace platform::scene_file {
namespace {

using nlohmann::json;
using platform::GameObject;
namespace ui = platform::ui;

// Reads and checks the rect once, without an object. The function it returns only copies the
// finished layout, so it can serve any number of builds.
PreparedComponent rectTransform(const json& settings) {
    const SettingsReader read(settings, {"fill", "anchor", "anchorMin", "anchorMax", "pivot", "size", "offset"});
    ui::RectLayout layout;
    if (read.boolean("fill", false)) {
        // Only a true "fill" must stand alone; "fill": false beside other fields is read as an
        // ordinary rect.
        if (settings.size() > 1) throw SettingsError("a \"fill\" rect takes no other field");
        layout.stretch();
    } else {
        // "anchor" sets both corners, so a corner given beside it would contradict it.
        if (read.has("anchor") && (read.has("anchorMin") || read.has("anchorMax")))
            throw SettingsError("give \"anchor\" or \"anchorMin\" and \"anchorMax\", not both");
        // Serves as the fallback for both corners: "anchor": [0, 1] puts anchorMin and anchorMax
        // at (0, 1). With only "anchorMin" given, anchorMax stays at (0.5, 0.5).
        const platform::Vec2 anchor = read.vec2("anchor", {0.5f, 0.5f});
        layout.anchorMin = read.vec2("anchorMin", anchor);
        layout.anchorMax = read.vec2("anchorMax", anchor);
        layout.pivot = read.vec2("pivot", {0.5f, 0.5f});
        layout.sizeDelta = read.vec2("size", {100.0f, 100.0f});
        layout.anchoredPosition = read.vec2("offset", {});
    }
    return [layout](GameObject& object, const BuildContext&) {
        // Assigning through the RectLayout base replaces just the layout fields and leaves the
        // rest of the new component as it was made.
        static_cast<ui::RectLayout&>(object.addComponent<ui::RectTransform>()) = layout;
    };
}

// An empty path is refused too, since it does not end in ".svg". The caller must therefore ask
// only when "sprite" is given.
std::string spritePathOf(const SettingsReader& read) {
    const std::string file = read.text("sprite", "");
    if (!platform::render::isSafeRelativePath(file) || !file.ends_with(".svg"))
        throw SettingsError("setting \"sprite\": \"" + file + "\" is not an SVG path below the sprite folder");
    return file;
}

platform::render::SpriteRef spriteOf(const std::string& file, const BuildContext& context) {
    // A build without a library goes on without a picture; only a library that lacks the file
    // makes it an error.
    if (context.sprites == nullptr) return nullptr;
    platform::render::SpriteRef sprite = context.sprites->get(file);
    if (!sprite) throw SettingsError("setting \"sprite\": no picture \"" + file + "\"");
    return sprite;
}

// A picture as the file names it. The library's picture is kept for the next
// build from the same library: a library never changes a picture it has read.
struct ImageBuilder {
    std::string sprite;
    platform::Color color;
    bool preserveAspect = true;
    bool raycastTarget = false;
    // The two fields below are a cache written by the const call operator, hence mutable.
    // `library` has a meaning only while `found` is set.
    mutable std::uint64_t library = 0;
    mutable platform::render::SpriteRef found;

    void operator()(GameObject& object, const BuildContext& context) const {
        auto& picture = object.addComponent<ui::Image>();
        if (!sprite.empty()) {
            // A build with another library fails this test, looks the picture up again and
            // replaces the kept pair.
            if (context.sprites != nullptr && found && library == context.sprites->id()) {
                picture.setSprite(found);
            } else {
                platform::render::SpriteRef made = spriteOf(sprite, context);
                // Without a library `made` is null and the cache stays as it was, ready for the
                // next build that has one.
                if (context.sprites != nullptr) {
                    library = context.sprites->id();
                    found = made;
                }
                picture.setSprite(std::move(made));
            }
        }
        picture.setColor(color);
        picture.preserveAspect = preserveAspect;
        picture.raycastTarget = raycastTarget;
    }
};

PreparedComponent image(const json& settings) {
    const SettingsReader read(settings, {"sprite", "color", "preserveAspect", "raycastTarget"});
    ImageBuilder made;
    // The empty text marks an image without a picture: it skips the lookup at build time and turns
    // the default of "preserveAspect" to false.
    made.sprite = read.has("sprite") ? spritePathOf(read) : std::string();
    made.color = read.color("color", platform::Color::white());
    // The art's pictures keep their shape unless a file says otherwise, and a
    // decoration lets presses through to what lies below.
    made.preserveAspect = read.boolean("preserveAspect", !made.sprite.empty());
    made.raycastTarget = read.boolean("raycastTarget", false);
    return made;
}

PreparedComponent panel(const json& settings) {
    const SettingsReader read(settings, {"color", "raycastTarget"});
    // White at alpha 0: the plate cannot be seen until a colour is given, yet it can still take
    // presses.
    const platform::Color color = read.color("color", platform::Color::white(0.0f));
    // A panel takes the presses on it unless told otherwise (a dim layer stops a
    // finger beside a button from reaching the game below).
    const bool raycastTarget = read.boolean("raycastTarget", true);
    return [color, raycastTarget](GameObject& object, const BuildContext&) {
        auto& plate = object.addComponent<ui::Image>();
        plate.setColor(color);
        plate.raycastTarget = raycastTarget;
    };
}

// Every "{name}" of the build's values filled in, in one pass; other braces stay.
std::string withValues(std::string_view text, const BuildContext& context) {
    std::string filled;
    filled.reserve(text.size() + 16);
    // The first character not copied yet. For "Buy {price}" with price "50", open is 4 and close
    // is 10: "Buy " and "50" are appended and from becomes 11, the end of the text.
    std::size_t from = 0;
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', from)) {
        const std::size_t close = text.find('}', open + 1);
        // Without a closing brace nothing more can be filled, and the append after the loop copies
        // the rest unchanged.
        if (close == std::string_view::npos) break;
        const auto value = context.values.find(text.substr(open + 1, close - open - 1));
        if (value == context.values.end()) {
            // Copies up to and including the brace and resumes right behind it, so a name nested
            // in an unknown one is still found: "{a{price}" with price "50" becomes "{a50".
            filled.append(text.substr(from, open + 1 - from));
            from = open + 1;
            continue;
        }
        // The value goes straight to the output and is not searched again, so braces inside a
        // value stay as they are.
        filled.append(text.substr(from, open - from)).append(value->second);
        from = close + 1;
    }
    filled.append(text.substr(from));
    return filled;
}

// Counts ASCII letters only: "0" and "1/3" have none, "x2" has one.
bool hasLetter(const std::string& text) {
    for (const char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

// A text's settings as the file gives them; the style and the words are
// looked up when it is built, in the context of that build.
struct TextSettings {
    std::string id, value, style;
    // An empty optional means that the file did not give the field and the style decides. This
    // keeps "wrap": false, which overrides a style, apart from no "wrap" at all.
    std::optional<ui::TextAnchor> alignment;
    std::optional<bool> wrap;
    std::optional<int> size, minSize;
    std::optional<platform::Color> color;
    bool raycastTarget = false;
};

// The defaults of NamedTextStyle, for a text that names no style. It lives at namespace scope
// because styleIn returns a reference to it.
const NamedTextStyle plainStyle;

// A text as the file gives it. The style and the entry are looked up in the
// styles and the table of the build, and kept for the next build while those
// are the same ones at the same generation: a language change makes the
// next build look its entry up again.
struct TextBuilder {
    TextSettings given;
    // The mutable fields form two caches, one for the style and one for the entry, each a pointer
    // with the table and the generation it was found in. The pointers belong to those tables and
    // are used only after both have been compared.
    mutable const TextStyles* styles = nullptr;
    mutable std::uint64_t stylesGeneration = 0;
    mutable const NamedTextStyle* style = nullptr;
    mutable const ui::TextTable* table = nullptr;
    mutable std::uint64_t tableGeneration = 0;
    mutable const std::string* entry = nullptr;
    mutable bool entryHasValues = false;

    const NamedTextStyle& styleIn(const BuildContext& context) const {
        if (given.style.empty()) return plainStyle;
        if (context.styles == nullptr) throw SettingsError("setting \"style\": no text styles were given");
        // Looks up again on the first build, with another table, or after a change to the same
        // one. The address alone would miss the last case.
        if (style == nullptr || styles != context.styles || stylesGeneration != context.styles->generation()) {
            // A failed lookup leaves `style` null, which makes the next build search again rather
            // than trust the older table and generation.
            style = context.styles->find(given.style);
            if (style == nullptr) throw SettingsError("setting \"style\": no style \"" + given.style + "\"");
            styles = context.styles;
            stylesGeneration = context.styles->generation();
        }
        return *style;
    }

    // Gives the words to show: the literal value when there is no id, otherwise the entry of the
    // text table with its values filled in.
    std::string contentIn(const BuildContext& context) const {
        if (given.id.empty()) return given.value;
        // Without a text table the identifier itself is shown in place of its words.
        if (context.texts == nullptr) return given.id;
        if (entry == nullptr || table != context.texts || tableGeneration != context.texts->generation()) {
            entry = context.texts->find(given.id);
            if (entry == nullptr) throw SettingsError("setting \"id\": no text \"" + given.id + "\" in the text table");
            table = context.texts;
            tableGeneration = context.texts->generation();
            // Remembered with the entry so that one without braces is copied as it is. The filling
            // itself is not kept, because the values may differ from build to build.
            entryHasValues = entry->find('{') != std::string::npos;
        }
        return entryHasValues ? withValues(*entry, context) : *entry;
    }

    void operator()(GameObject& object, const BuildContext& context) const {
        // The lookups and the size check all come before addComponent, so a fault in them throws
        // before a label is added to the object.
        const NamedTextStyle& named = styleIn(context);
        std::string content = contentIn(context);
        const int size = given.size.value_or(named.size);
        const int minSize = given.minSize.value_or(named.minSize);
        // Checked at build time because the two may come from different places: "size": 24 in the
        // file with a style whose minSize is 30 fails here, though each is valid alone.
        if (size < 1 || minSize < 0 || minSize > size)
            throw SettingsError("a text's \"size\" must be at least 1 and its \"minSize\" from 0 to its size");
        auto& label = object.addComponent<ui::Text>();
        label.setText(std::move(content));
        label.setFont(named.font);
        label.setFontSize(size);
        label.setColor(given.color.value_or(named.color));
        label.alignment = given.alignment.value_or(named.alignment);
        label.wrap = given.wrap.value_or(named.wrap);
        label.minFontSize = minSize;
        // Words never stop a press: the control under them takes it.
        label.raycastTarget = given.raycastTarget;
        // Hands over the label with its identifier, so the context's callback can tell which entry
        // it shows. A literal "value" has no entry and is not reported.
        if (!given.id.empty() && context.translatedText) context.translatedText(label, given.id);
    }
};

// Checks what can be judged from the settings alone. Whether the style and the identifier exist
// depends on the tables of a build and is left to TextBuilder.
PreparedComponent text(const json& settings) {
    const SettingsReader read(settings,
                              {"id", "value", "style", "alignment", "wrap", "minSize", "size", "color", "raycastTarget"});
    if (read.has("id") && read.has("value")) throw SettingsError("a text has an \"id\" or a \"value\", not both");
    TextSettings given;
    given.id = read.text("id", "");
    // contentIn takes an empty id to mean "no id", so an empty one in the file is refused here
    // instead of quietly showing the value.
    if (read.has("id") && given.id.empty()) throw SettingsError("setting \"id\" must not be empty");
    // What the game writes over (a score's first "0"): never words, which
    // belong in the text table.
    given.value = read.text("value", "");
    if (hasLetter(given.value)) throw SettingsError("setting \"value\": words go in the text table, given by \"id\"");
    given.style = read.text("style", "");
    if (read.has("alignment")) {
        const std::string name = read.text("alignment", "");
        // The same lookup that the style file uses, so both accept the same nine names.
        given.alignment = textAnchorNamed(name);
        if (!given.alignment) throw SettingsError("setting \"alignment\": no alignment \"" + name + "\"");
    }
    // The has() tests keep a field that is absent an empty optional. The fallbacks passed here and
    // below are therefore never the result.
    if (read.has("wrap")) given.wrap = read.boolean("wrap", false);
    // Only the type and the int range are checked here; the limits are tested in TextBuilder once
    // the style is known.
    if (read.has("size")) given.size = read.integer("size", 0);
    if (read.has("minSize")) given.minSize = read.integer("minSize", 0);
    if (read.has("color")) given.color = read.color("color", platform::Color::white());
    given.raycastTarget = read.boolean("raycastTarget", false);
    TextBuilder made;
    made.given = std::move(given);
    return made;
}

// A button's action, checked against the table of the build, and kept for the
// next build with the same table and the same values (a screen is built
// again at every restart).
struct ActionCheck {
    // `written` is the action as the file has it and does not change. The fields below describe
    // the last successful check and are replaced together.
    std::string written;
    std::string lastText;
    const OperationTable* lastTable = nullptr;
    std::shared_ptr<const CheckedAction> last;

    // Gives the checked form of the action for this build. context.operations must not be null,
    // which the button's builder tests before it calls.
    std::shared_ptr<const CheckedAction> against(const BuildContext& context) {
        const bool filled = written.find('{') != std::string::npos;
        // A text without "{" is the same in every build, so an unchanged table is enough to reuse
        // the result.
        if (last && lastTable == context.operations && !filled) return last;
        std::string text = filled ? withValues(written, context) : written;
        // A text with values is compared after filling: "move_sc.{restart}" is checked again only
        // when the value of restart, and so the text, has changed.
        if (last && lastTable == context.operations && text == lastText) return last;
        // Should the check throw, none of the three fields has been touched and they still
        // describe the previous result.
        last = std::make_shared<const CheckedAction>(checkAction(*context.operations, text));
        lastTable = context.operations;
        lastText = std::move(text);
        return last;
    }
};

// Prepares a button at load. An action with no "{" in it is parsed straight away; one with values
// to fill can only be judged at build time.
PreparedComponent button(const json& settings) {
    const SettingsReader read(settings, {"action", "target", "interactable", "widget"});
    // Shared because the function returned may be copied: its copies then use one cache, which can
    // also change although the function's own captures are const.
    auto action = std::make_shared<ActionCheck>();
    action->written = read.text("action", "");
    // Tells "action": "" from no "action" at all; the second is allowed and gives a button that
    // runs nothing.
    if (read.has("action") && action->written.empty()) throw SettingsError("setting \"action\" must not be empty");
    // Malformed whatever the table: refused when the file loads.
    if (!action->written.empty() && action->written.find('{') == std::string::npos) parseActionText(action->written);
    const std::string target = read.text("target", "");
    const bool interactable = read.boolean("interactable", true);
    // A game's own kind of button (the "widget") is added just before, and
    // is the button; without one the object has no button yet.
    const bool widget = read.has("widget");
    return [action, target, interactable, widget](GameObject& object, const BuildContext& context) {
        // A component that is exactly ui::Image is preferred; failing that, whatever getComponent
        // accepts as one will do. Either must have been added before the button is built.
        ui::Image* face = object.getExactComponent<ui::Image>();
        if (face == nullptr) face = object.getComponent<ui::Image>();
        if (face == nullptr) {
            // An object without a picture gets an invisible one, so that the button still has a
            // graphic to be pressed on.
            face = &object.addComponent<ui::Image>();
            face->setColor(platform::Color::white(0.0f));
        }
        // Overrides the image's own "raycastTarget", which is false by default and would let the
        // press fall through the button.
        face->raycastTarget = true;
        // Only a given "widget" makes the code look for an existing button. If none is found even
        // then, a plain one is added below.
        ui::Button* made = widget ? object.getComponent<ui::Button>() : nullptr;
        if (made == nullptr) made = &object.addComponent<ui::Button>();
        made->targetGraphic = *face;
        made->setInteractable(interactable);
        // The table is needed only for an action, so a button without one can be built in a
        // context that has no table.
        if (action->written.empty()) return;
        if (context.operations == nullptr) throw SettingsError("setting \"action\": no operation table was given");
        // The action is checked against the table here, but finding the component it runs on is
        // left to bindActions.
        ButtonAction& bound = object.addComponent<ButtonAction>(action->against(context), target, context.operations);
        bound.listen(*made);
        // buildScreen supplies this list and binds its entries after the last root. The list only
        // points at the components, and a context without one collects nothing.
        if (context.madeActions != nullptr) context.madeActions->push_back(&bound);
    };
}

// Runs against the built object at each build, because "fill" and "handle" are paths to objects
// that must exist by then. A wrong setting therefore shows at the trial build.
void slider(GameObject& object, const json& settings, const BuildContext&) {
    const SettingsReader read(settings, object,
                              {"fill", "handle", "min", "max", "wholeNumbers", "value", "interactable", "disabledColor"});
    auto& bar = object.addComponent<ui::Slider>();
    bar.minValue = read.number("min", 0.0f);
    bar.maxValue = read.number("max", 1.0f);
    // The defaults take part: "min": 2 without a "max" fails, since 1 is not above 2. Equal ends
    // are refused as well.
    if (!(bar.maxValue > bar.minValue)) throw SettingsError("a slider's \"max\" must be above its \"min\"");
    bar.wholeNumbers = read.boolean("wholeNumbers", false);
    // The has() test matters: with the key absent, component() would give the slider's own
    // RectTransform as the fill. The other widgets guard their parts for the same reason.
    if (read.has("fill")) bar.fillRect = read.component<ui::RectTransform>("fill");
    if (read.has("handle")) bar.handleRect = read.component<ui::RectTransform>("handle");
    // Set after the range, wholeNumbers and the parts, so that the setter meets their final
    // values. Without a "value" the slider starts at its minimum.
    bar.setValueWithoutNotify(read.number("value", bar.minValue));
    bar.setInteractable(read.boolean("interactable", true));
    // Passing the current colour as the fallback keeps the component's own default when the file
    // gives none.
    bar.colors.disabled = read.color("disabledColor", bar.colors.disabled);
}

void scrollbar(GameObject& object, const json& settings, const BuildContext&) {
    const SettingsReader read(settings, object, {"handle", "value", "size", "interactable"});
    auto& bar = object.addComponent<ui::Scrollbar>();
    if (read.has("handle")) bar.handleRect = read.component<ui::RectTransform>("handle");
    const float share = read.number("size", 0.2f);
    const float value = read.number("value", 0.0f);
    // Both ends are allowed, so a share of exactly 0 or 1 passes.
    if (share < 0.0f || share > 1.0f || value < 0.0f || value > 1.0f)
        throw SettingsError("a scroll bar's \"size\" and \"value\" are from 0 to 1");
    bar.setSize(share);
    bar.setValueWithoutNotify(value);
    bar.setInteractable(read.boolean("interactable", true));
}

// A list or strip that scrolls: { "content": the path of the moving child,
// "scrollbar", "axis": "horizontal" | "vertical", "clip", "wheelStep" }.
void scrollView(GameObject& object, const json& settings, const BuildContext&) {
    const SettingsReader read(settings, object, {"content", "scrollbar", "axis", "clip", "wheelStep"});
    auto& view = object.addComponent<ui::ScrollView>();
    if (read.has("content")) view.content = read.component<ui::RectTransform>("content");
    // This field takes the bar whichever axis is chosen below.
    if (read.has("scrollbar")) view.horizontalScrollbar = read.component<ui::Scrollbar>("scrollbar");
    const std::string axis = read.text("axis", "horizontal");
    // Refusing other words here lets the next step treat whatever is not "vertical" as horizontal.
    if (axis != "horizontal" && axis != "vertical")
        throw SettingsError("a scroll view's \"axis\" is \"horizontal\" or \"vertical\"");
    view.axis = axis == "vertical" ? ui::ScrollView::Axis::vertical : ui::ScrollView::Axis::horizontal;
    view.clipContent = read.boolean("clip", false);
    view.wheelStep = read.number("wheelStep", view.wheelStep);
    // Tests the final value, whether it came from the file or from the component's default.
    if (!(view.wheelStep > 0.0f)) throw SettingsError("a scroll view's \"wheelStep\" must be above zero");
}

void dropdown(GameObject& object, const json& settings, const BuildContext& context) {
    const SettingsReader read(settings, object,
                              {"caption", "captionImage", "itemHeight", "visibleItems", "itemFontSize", "listColor",
                               "itemTextColor", "chosenColor", "options"});
    auto& list = object.addComponent<ui::Dropdown>();
    if (read.has("caption")) list.captionText = read.component<ui::Text>("caption");
    if (read.has("captionImage")) list.captionImage = read.component<ui::Image>("captionImage");
    // From here to the colours, the fallback is the value the new component already has, so the
    // defaults stay in one place, the Dropdown itself.
    list.itemHeight = read.number("itemHeight", list.itemHeight);
    list.visibleItems = read.integer("visibleItems", list.visibleItems);
    list.itemFontSize = read.integer("itemFontSize", list.itemFontSize);
    // The open list in the colours of the screen it opens over.
    list.listColor = read.color("listColor", list.listColor);
    list.itemTextColor = read.color("itemTextColor", list.itemTextColor);
    list.chosenColor = read.color("chosenColor", list.chosenColor);
    // A single test after the reads covers values from the file and defaults alike.
    if (!(list.itemHeight > 0.0f) || list.visibleItems < 1 || list.itemFontSize < 1)
        throw SettingsError("a dropdown's \"itemHeight\", \"visibleItems\" and \"itemFontSize\" must be above zero");
    // Read raw because the reader has no typed read for a list. An absent "options" leaves the
    // list as the component made it.
    if (const json* options = read.raw("options")) {
        if (!options->is_array()) throw SettingsError("setting \"options\" must be a list of text identifiers");
        for (const json& id : *options) {
            if (!id.is_string()) throw SettingsError("setting \"options\" must be a list of text identifiers");
            const std::string key = id.get<std::string>();
            // An unknown identifier is refused before get is called for it. Without a table there
            // is nothing to check against, and the identifier becomes the option's label.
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
    // Taken as an object rather than a component, so the placeholder need not be a text. Without
    // the has() test an absent key would name the field's own object.
    if (read.has("placeholder")) field.placeholder = read.object("placeholder").ref();
    field.contentType = read.boolean("password", false) ? ui::InputField::ContentType::password
                                                        : ui::InputField::ContentType::standard;
    field.lineType = read.boolean("multiLine", false) ? ui::InputField::LineType::multiLine
                                                      : ui::InputField::LineType::singleLine;
    const int limit = read.integer("characterLimit", 0);
    // Must come before the cast: -1 turned into a size_t would be the largest possible limit.
    if (limit < 0) throw SettingsError("setting \"characterLimit\" must not be negative");
    field.characterLimit = static_cast<std::size_t>(limit);
}

}  // namespace

// Registers the parts in two forms. The prepared ones read their settings once without an object
// and return a builder that is reused; the others read them against the object at each build,
// since their settings hold paths to its parts. A part that needs object paths while reading
// cannot be prepared, because a reader without an object throws on them.
void registerUiComponents(ComponentRegistry& registry) {
    registry.addPrepared("RectTransform", rectTransform);
    registry.addPrepared("Image", image);
    registry.addPrepared("Panel", panel);
    registry.addPrepared("Text", text);
    registry.addPrepared("Button", button);
    registry.add("Slider", slider);
    registry.add("Scrollbar", scrollbar);
    registry.add("ScrollView", scrollView);
    registry.add("Dropdown", dropdown);
    registry.add("InputField", inputField);
}

}  // namespace platform::scene_file
