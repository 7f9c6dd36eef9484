/*
 * Builds the canvas and its two panels, one of working widgets and one of text samples.
 * buildWidgets makes the canvas, and the panel builders nest objects in it with place, whose
 * coordinates count from the parent's top-left corner, then add pictures, texts and controls. User
 * input leaves through listeners: a click goes to ClickCounter and a changed name to Greeting,
 * each through a Ref tested at the time of the call. Inside a control, labels and decoration let
 * the pointer through, so that the control's own image receives it.
 */
#include "sandbox/art.h"
#include "sandbox/ui.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_library.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "sandbox/components.h"
#include "sandbox/scene.h"

#include <string>
#include <vector>

namespace sandbox {
namespace {

using platform::Color;
using platform::GameObject;
using platform::render::SpriteRef;
using platform::ui::Image;
using platform::ui::Text;
using platform::ui::TextAnchor;

// The art's panel colours (docs/ART.md): cocoa ink on cream.
constexpr Color ink = Color::fromBytes(58, 36, 22);
constexpr Color softInk = Color::fromBytes(92, 52, 32);
constexpr Color hint = Color::fromBytes(150, 130, 110);
constexpr Color fieldBack = Color::fromBytes(255, 250, 240);
constexpr Color fieldEdge = Color::fromBytes(232, 137, 42);
// Passed to addText for the titles and the button's label; the other texts keep the component's
// own font.
constexpr const char* bold = "NotoSans-Bold";

// Reference pixels from the screen's edge to a panel.
constexpr float margin = 36.0f;

// An object covering x, y, w, h of its parent's rectangle (top-left corner, y down).
GameObject& place(platform::Scene& scene, GameObject& parent, const std::string& name, float x, float y, float w,
                  float h) {
    GameObject& object = scene.createObject(name, parent);
    // Anchor and pivot are both the top-left corner, and the rectangle's y axis points up, hence
    // the minus sign: a child at (60, 222) gets the position (60, -222) and extends right and down
    // from there.
    object.addComponent<platform::ui::RectTransform>().place({0.0f, 1.0f}, {x, -y}, {w, h}, {0.0f, 1.0f});
    return object;
}

// Adds the Text to the object itself rather than to a child, and returns it so that callers can
// bind it as a label or caption. A null font leaves the default in place.
Text& addText(GameObject& object, std::string content, int size, Color color, TextAnchor alignment,
              const char* font = nullptr) {
    Text& text = object.addComponent<Text>();
    text.setText(std::move(content));
    text.setFontSize(size);
    text.setColor(color);
    text.alignment = alignment;
    if (font != nullptr) text.setFont(font);
    // Labels let presses through to the widget or panel beneath.
    text.raycastTarget = false;
    return text;
}

// Gives an empty reference when there is no Resources service or the flag's file can't be
// resolved, so the dropdown still lists that country by name.
SpriteRef flagOf(platform::Scene& scene, std::string_view code) {
    const auto* resources = scene.engine().service<platform::Resources>();
    if (resources == nullptr) return {};
    const std::string path = "flags/" + std::string(code);
    const auto file = resources->resolve(path);
    return file ? platform::render::Sprite::load(*file, path) : SpriteRef{};
}

// A cream box with an orange edge, as the fields of the game's panels look.
Image& addBox(platform::Scene& scene, GameObject& object, float w, float h) {
    // Reaches 3 pixels beyond the box on each side, so a 600 x 76 box gets a 606 x 82 edge. It is
    // created before the cream back, which covers all but that rim.
    GameObject& edge = place(scene, object, object.name() + "Edge", -3.0f, -3.0f, w + 6.0f, h + 6.0f);
    Image& edgeImage = edge.addComponent<Image>();
    edgeImage.setColor(fieldEdge);
    edgeImage.raycastTarget = false;
    Image& back = place(scene, object, object.name() + "Back", 0.0f, 0.0f, w, h).addComponent<Image>();
    back.setColor(fieldBack);
    back.raycastTarget = false;
    // The widget's own graphic catches the pointer; it is the box seen through.
    Image& catcher = object.addComponent<Image>();
    catcher.setColor(Color::white(0.0f));
    return catcher;
}

void buildButton(platform::Scene& scene, GameObject& panel, const platform::audio::SoundBank* sounds) {
    GameObject& buttonObject = place(scene, panel, std::string(buttonName), 60.0f, 102.0f, 280.0f, 98.0f);
    Image& face = buttonObject.addComponent<Image>();
    face.setSprite(spriteAt(scene, "panels/button_green.svg"));
    auto& button = buttonObject.addComponent<platform::ui::Button>();
    button.targetGraphic = &face;
    // Sits on the button's object, while ClickCounter, on another object, plays it through the
    // reference set below.
    auto& clickSound =
        buttonObject.addComponent<platform::audio::AudioSource>(sounds != nullptr ? sounds->find("click") : nullptr);
    // The label is 90 high on a face of 98, so its text centres at 45 instead of 49, 4 pixels
    // above the face's middle.
    addText(place(scene, buttonObject, "label", 0.0f, 0.0f, 280.0f, 90.0f), "Press me", 36, Color::white(),
            TextAnchor::middleCenter, bold);

    GameObject& counterObject = place(scene, panel, std::string(counterName), 370.0f, 102.0f, 300.0f, 98.0f);
    auto& counter = counterObject.addComponent<ClickCounter>();
    // Starts at the text for zero clicks; the Text shares the counter's object.
    counter.label = &addText(counterObject, clicksText(0), 40, ink, TextAnchor::middleLeft);
    counter.clickSound = &clickSound;
    // The listener outlives this function, so it copies a Ref instead of capturing the local
    // reference, and does nothing if the counter is gone when the click comes.
    const platform::Ref<ClickCounter> counterRef = &counter;
    button.onClick.addListener([counterRef] {
        if (ClickCounter* c = counterRef.get()) c->count();
    });
}

void buildDropdown(platform::Scene& scene, GameObject& panel) {
    constexpr float w = 600.0f;
    constexpr float h = 76.0f;
    GameObject& object = place(scene, panel, std::string(dropdownName), 60.0f, 222.0f, w, h);
    // Comes before the flag, caption and arrow are placed: as later children they draw over the
    // box instead of being hidden by its back.
    Image& catcher = addBox(scene, object, w, h);
    auto& dropdown = object.addComponent<platform::ui::Dropdown>();
    dropdown.targetGraphic = &catcher;
    dropdown.itemHeight = 64.0f;
    // Five rows of 64 make a list 320 pixels high, fewer rows than the eight entries of
    // flagChoices.
    dropdown.visibleItems = 5;
    dropdown.itemFontSize = 30;
    dropdown.itemTextColor = ink;

    // Centred in the field's height: 11 above, 54 of flag and 11 below make 76. Keeping the aspect
    // stops flags of other proportions from being stretched to 72 x 54.
    Image& flag = place(scene, object, "flag", 14.0f, 11.0f, 72.0f, 54.0f).addComponent<Image>();
    flag.preserveAspect = true;
    flag.raycastTarget = false;
    dropdown.captionImage = &flag;
    dropdown.captionText = &addText(place(scene, object, "label", 104.0f, 0.0f, 430.0f, h), "", 34, ink,
                                    TextAnchor::middleLeft);
    // Starts at 600 - 64 = 536, just right of the caption, which ends at 104 + 430 = 534.
    addText(place(scene, object, "arrow", w - 64.0f, 0.0f, 48.0f, h), "\u25BC", 28, softInk, TextAnchor::middleCenter);

    std::vector<platform::ui::DropdownOption> options;
    for (const FlagChoice& choice : flagChoices) options.push_back({std::string(choice.name), flagOf(scene, choice.code)});
    dropdown.addOptions(std::move(options));
    // Has to follow both addOptions and the caption bindings: the caption was created with an
    // empty text and no flag, and this fills it from the current option.
    dropdown.refreshShownValue();
}

void buildNameField(platform::Scene& scene, GameObject& panel) {
    constexpr float w = 600.0f;
    constexpr float h = 76.0f;
    GameObject& object = place(scene, panel, std::string(fieldName), 60.0f, 316.0f, w, h);
    Image& catcher = addBox(scene, object, w, h);
    auto& field = object.addComponent<platform::ui::InputField>();
    field.targetGraphic = &catcher;
    field.characterLimit = 24;
    field.textComponent = &addText(place(scene, object, "text", 22.0f, 0.0f, w - 44.0f, h), "", 34, ink,
                                   TextAnchor::middleLeft);
    // Covers the same rectangle as the typed text, inset 22 pixels on both sides, so the prompt
    // stands where the name will appear.
    GameObject& placeholder = place(scene, object, "placeholder", 22.0f, 0.0f, w - 44.0f, h);
    addText(placeholder, "Type your name", 34, hint, TextAnchor::middleLeft);
    field.placeholder = &placeholder;

    GameObject& greetingObject = place(scene, panel, std::string(greetingName), 60.0f, 402.0f, w, 52.0f);
    auto& greeting = greetingObject.addComponent<Greeting>();
    // An empty name yields the prompt, so the line has its text before the first change event.
    greeting.label = &addText(greetingObject, greetingText(""), 32, softInk, TextAnchor::middleCenter);
    const platform::Ref<Greeting> greetingRef = &greeting;
    field.onValueChanged.addListener([greetingRef](const std::string& name) {
        if (Greeting* g = greetingRef.get()) g->nameChanged(name);
    });
}

// The rows are laid out by hand in the panel's pixels: button 102 to 200, dropdown 222 to 298,
// name field 316 to 392, greeting 402 to 454, within a height of 504. A taller row means moving
// those below it.
void buildWidgetPanel(platform::Scene& scene, GameObject& canvas, const platform::audio::SoundBank* sounds) {
    GameObject& panel = place(scene, canvas, "widgetsPanel", margin, margin, 720.0f, 504.0f);
    panel.addComponent<Image>().setSprite(spriteAt(scene, "panels/panel_large.svg"));
    addText(place(scene, panel, "title", 40.0f, 30.0f, 640.0f, 64.0f), "Engine sandbox", 44, ink,
            TextAnchor::middleCenter, bold);
    buildButton(scene, panel, sounds);
    buildDropdown(scene, panel);
    buildNameField(scene, panel);
}

void buildScriptPanel(platform::Scene& scene, GameObject& canvas) {
    constexpr float w = 684.0f;
    // place counts from the left, so the right-hand margin is worked out from the reference width:
    // at 1920 the panel starts at 1920 - 36 - 684 = 1200.
    GameObject& panel =
        place(scene, canvas, "scriptsPanel", platform::render::referenceWidth - margin - w, margin, w, 468.0f);
    panel.addComponent<Image>().setSprite(spriteAt(scene, "panels/panel_small.svg"));
    addText(place(scene, panel, "title", 40.0f, 40.0f, w - 80.0f, 60.0f), "Four scripts", 40, ink,
            TextAnchor::middleCenter, bold);
    // Each label serves as the object's name, by which the line can be found in the scene.
    const std::pair<const char*, std::string_view> lines[] = {
        {"latinText", latinText}, {"cyrillicText", cyrillicText}, {"arabicText", arabicText},
        {"devanagariText", devanagariText}};
    float y = 112.0f;
    for (const auto& [name, content] : lines) {
        addText(place(scene, panel, name, 40.0f, y, w - 80.0f, 72.0f), std::string(content), 42, softInk,
                TextAnchor::middleCenter);
        // Rows are 72 high with a gap of 6, so they start at 112, 190, 268 and 346; the last ends
        // at 418, inside the panel's 468.
        y += 78.0f;
    }
}

}  // namespace

// The sound bank may be null; it is used just for the button's click.
void buildWidgets(platform::Scene& scene, const platform::audio::SoundBank* sounds) {
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<platform::ui::Canvas>();
    buildWidgetPanel(scene, canvas, sounds);
    buildScriptPanel(scene, canvas);
}

}  // namespace sandbox
