// Screen files: the UI parts they build, the faults they refuse with file,
// line and object path, and the buttons bound to operations of the scene.
#include <gtest/gtest.h>

#include "support/logged_errors.h"
#include "support/scratch_dir.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_library.h"
#include "platform/scene_file/button_action.h"
#include "platform/scene_file/operation_table.h"
#include "platform/scene_file/screen_file.h"
#include "platform/scene_file/text_styles.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_table.h"
#include "platform/ui/ui_template.h"

namespace platform::scene_file {
namespace {

// A game component with operations of every kind of argument.
class Tally final : public platform::Component {
public:
    // The counts add up over calls, so a button that runs its operation twice or not at all shows
    // in the number.
    int bumps = 0;
    int added = 0;
    float scaled = 0.0f;
    std::string said;
    void bump() { ++bumps; }
    void add(int n) { added += n; }
    // Keeps only the latest value, as `say` does; the tests call each of these once.
    void scale(float f) { scaled = f; }
    void say(const std::string& s) { said = s; }
    std::string typeName() const override { return "Tally"; }
};

class ScreenFileTest : public ::testing::Test {
protected:
    // Runs without a window, with a fixed frame length and seed, so a test does not depend on the
    // clock or on chance.
    ScreenFileTest() : engine(Engine::Settings{.headless = true, .headlessFrameSeconds = 1.0 / 60.0, .seed = 1}) {
        registerEngineComponents(registry);
        // The first name is the one screen files write, as in "tally.bump"; it is given here and
        // is not taken from `typeName`, which says "Tally".
        operations.add("tally", "bump", &Tally::bump);
        operations.add("tally", "add", &Tally::add);
        operations.add("tally", "scale", &Tally::scale);
        operations.add("tally", "say", &Tally::say);
        texts.set("menu.play", "Play");
        // The braces are filled from `context.values` when a screen is built, so with the value
        // below the text reads "Go on for 5".
        texts.set("menu.price", "Go on for {price}");
        NamedTextStyle caption;
        caption.font = "NotoSans-Regular";
        caption.size = 44;
        caption.minSize = 30;
        caption.alignment = platform::ui::TextAnchor::middleLeft;
        styles.set("caption", caption);
        // The context holds pointers to the fixture's members. A test can therefore change texts,
        // styles or operations later, and the next build sees it without the context being set
        // again.
        context.texts = &texts;
        context.styles = &styles;
        context.operations = &operations;
        context.values["price"] = "5";
        // Values fill braces in actions as well as in texts: "tally.{operation}" becomes
        // "tally.bump".
        context.values["operation"] = "bump";
        engine.scenes().add("s", [](platform::Scene&) {});
        // The scene has to be loaded before `activeScene` is asked for it; every test then builds
        // into this empty scene.
        engine.scenes().load("s");
        scene = engine.activeScene();
    }
    ~ScreenFileTest() override { engine.shutdown(); }

    std::optional<LoadedScreen> parse(const std::string& objects, LoadError& error) {
        return parseScreen("screen.json", R"({ "version": 1, "objects": [)" + objects + "] }", registry, context, error);
    }
    // Adds the component that buttons act on. It has to be in the scene before a screen is built,
    // because the build looks it up.
    Tally& tallyOn(const std::string& name) {
        platform::GameObject& holder = scene->createObject(name);
        return holder.addComponent<Tally>();
    }
    // Reads and builds in one step. Both kinds of failure give an empty list, so callers check the
    // size first and print `error`; only a file that cannot be read is recorded as a failure here.
    std::vector<platform::GameObject*> build(const std::string& objects, LoadError& error) {
        const auto screen = parse(objects, error);
        if (!screen) {
            ADD_FAILURE() << error.text();
            return {};
        }
        return buildScreen(*scene, *screen, nullptr, context, error);
    }

    // Members are destroyed in reverse order, so the engine, declared first, goes last, and the
    // tables outlive the `context` that points to them.
    Engine engine;
    ComponentRegistry registry;
    OperationTable operations;
    platform::ui::TextTable texts;
    TextStyles styles;
    BuildContext context;
    // Belongs to the engine; the fixture only looks at it.
    platform::Scene* scene = nullptr;
};

TEST_F(ScreenFileTest, EachPartOfAUiObjectBuildsItsComponentAsWritten) {
    // The "go" button below calls tally.add, and without this component the whole screen would
    // fail to build.
    tallyOn("tally");
    LoadError error;
    const auto roots = build(R"js({ "name": "panel", "rect": "fill", "panel": { "color": "#10203040" },
      "children": [
        { "name": "title", "rect": { "anchor": [0, 1], "pivot": [0, 1], "offset": [152, -18], "size": [184, 96] },
          "text": { "id": "menu.price", "style": "caption" } },
        { "name": "score", "rect": "fill", "text": { "value": "0", "style": "caption", "alignment": "middleRight", "size": 68 } },
        { "name": "go", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 0.5] },
          "button": { "action": "tally.add(3)" } },
        { "name": "bar", "rect": "fill", "slider": { "fill": "barFill", "interactable": false, "value": 0.25 },
          "children": [ { "name": "barFill", "rect": "fill" } ] },
        { "name": "pick", "rect": "fill",
          "dropdown": { "caption": "pickCaption", "visibleItems": 4, "listColor": "#fffaf0",
                        "itemTextColor": "#3a2416", "chosenColor": "#f2e4ce80" },
          "children": [ { "name": "pickCaption", "rect": "fill", "text": { "value": "", "style": "caption" } } ] } ] })js",
                             error);
    ASSERT_EQ(roots.size(), 1u) << error.text();
    platform::GameObject& panel = *roots[0];
    const auto* plate = panel.getComponent<platform::ui::Image>();
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->raycastTarget);
    // The fourth pair of hex digits is the alpha: 0x40 is 64 of 255, about a quarter.
    EXPECT_NEAR(plate->color().a, 0x40 / 255.0f, 1e-6);

    const platform::GameObject& title = panel.transform().find("title")->gameObject();
    const auto* rect = title.getComponent<platform::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // The file gives one "anchor" of [0, 1], and it has to arrive in `anchorMin`, with "offset"
    // and "size" going to `anchoredPosition` and `sizeDelta`.
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 1.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 152.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -18.0f);
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, 184.0f);
    const auto* words = title.getComponent<platform::ui::Text>();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->text(), "Go on for 5");
    EXPECT_EQ(words->font(), "NotoSans-Regular");
    EXPECT_EQ(words->fontSize(), 44);
    EXPECT_EQ(words->minFontSize, 30);
    EXPECT_EQ(words->alignment, platform::ui::TextAnchor::middleLeft);
    // Words let a click through to what lies behind them, while the panel above catches it;
    // otherwise a label would block its own button.
    EXPECT_FALSE(words->raycastTarget);

    const auto* score = panel.transform().find("score")->gameObject().getComponent<platform::ui::Text>();
    EXPECT_EQ(score->text(), "0");
    // The object's own size wins over the 44 of the "caption" style, and its alignment over
    // middleLeft.
    EXPECT_EQ(score->fontSize(), 68);
    EXPECT_EQ(score->alignment, platform::ui::TextAnchor::middleRight);

    const platform::GameObject& bar = panel.transform().find("bar")->gameObject();
    const auto* slider = bar.getComponent<platform::ui::Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FALSE(slider->interactable());
    // "interactable": false shuts out the player only; the value written in the file is still set.
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // "fill" holds the name of an object, while the slider needs that object's rectangle.
    // "barFill" is a child of the slider, so the link can only be made once the children exist.
    EXPECT_EQ(slider->fillRect.get(), panel.transform().find("bar/barFill")->gameObject().getComponent<platform::ui::RectTransform>());

    const platform::GameObject& pick = panel.transform().find("pick")->gameObject();
    const auto* list = pick.getComponent<platform::ui::Dropdown>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->visibleItems, 4);
    // The same kind of link by name as for the slider, but here it leads to the child's text
    // component.
    EXPECT_EQ(list->captionText.get(), panel.transform().find("pick/pickCaption")->gameObject().getComponent<platform::ui::Text>());
    EXPECT_NEAR(list->listColor.b, 0xf0 / 255.0f, 1e-6);
    EXPECT_NEAR(list->itemTextColor.r, 0x3a / 255.0f, 1e-6);
    EXPECT_NEAR(list->chosenColor.g, 0xe4 / 255.0f, 1e-6);
    // The colour has eight digits and so brings its own alpha, 0x80; the colours with six digits
    // leave it out.
    EXPECT_NEAR(list->chosenColor.a, 0x80 / 255.0f, 1e-6);
}

TEST_F(ScreenFileTest, AButtonRunsItsOperationOnTheOneSuchComponentOfTheScene) {
    Tally& tally = tallyOn("tally");
    LoadError error;
    const auto roots = build(R"js({ "name": "menu", "rect": "fill", "children": [
        { "name": "bump", "button": { "action": "tally.bump" } },
        { "name": "add", "button": { "action": "tally.add(2)" } },
        { "name": "scale", "button": { "action": "tally.scale(0.5)" } },
        { "name": "say", "button": { "action": "tally.say(\"hello\")" } },
        { "name": "given", "button": { "action": "tally.{operation}" } } ] })js",
                             error);
    ASSERT_EQ(roots.size(), 1u) << error.text();
    for (const char* name : {"bump", "add", "scale", "say", "given"}) {
        // `press` is called directly on the component, so no pointer position or layout has to be
        // right for this test.
        platform::GameObject& object = roots[0]->transform().find(name)->gameObject();
        // The file gives these objects neither an image nor a panel. The build adds an image,
        // because a button needs something that catches the click.
        EXPECT_TRUE(object.getComponent<platform::ui::Image>()->raycastTarget);
        ASSERT_TRUE(object.getComponent<platform::ui::Button>()->press()) << name;
    }
    // Pressed a second time, "add" brings the sum to 2 + 2 = 4, so a button stays bound after its
    // first use.
    ASSERT_TRUE(roots[0]->transform().find("add")->gameObject().getComponent<platform::ui::Button>()->press());
    // Two presses reach `bump`: that of "bump" itself and that of "given", whose operation name is
    // filled in.
    EXPECT_EQ(tally.bumps, 2) << "\"{operation}\" is the builder's \"bump\"";
    EXPECT_EQ(tally.added, 4);
    EXPECT_FLOAT_EQ(tally.scaled, 0.5f);
    EXPECT_EQ(tally.said, "hello");
    const auto* action = roots[0]->transform().find("add")->gameObject().getComponent<ButtonAction>();
    ASSERT_NE(action, nullptr);
    // The action is kept as it was written in the file, argument included.
    EXPECT_EQ(action->actionText(), "tally.add(2)");
}

TEST_F(ScreenFileTest, ATargetPathChoosesAmongSeveralAndWithoutOneSeveralAreAnError) {
    Tally& first = tallyOn("first");
    Tally& second = tallyOn("second");
    LoadError error;
    // "target" is the path of the object whose component is meant, so two tallies in the scene are
    // no obstacle.
    const auto roots = build(R"js({ "name": "b", "button": { "action": "tally.bump", "target": "second" } })js", error);
    ASSERT_EQ(roots.size(), 1u) << error.text();
    roots[0]->getComponent<platform::ui::Button>()->press();
    EXPECT_EQ(first.bumps, 0);
    EXPECT_EQ(second.bumps, 1);

    // Reading a file knows nothing of the scene, so this fault can only come up when the screen is
    // built.
    const auto ambiguous = parse(R"js({ "name": "c", "button": { "action": "tally.bump" } })js", error);
    ASSERT_TRUE(ambiguous);  // the file itself is sound; the scene has two
    {
        // The expectation lives in a block of its own, so it covers the build and not the checks
        // that follow.
        const test_support::ExpectLoggedError expect("is on several objects");
        EXPECT_TRUE(buildScreen(*scene, *ambiguous, nullptr, context, error).empty());
    }
    EXPECT_EQ(error.objectPath, "c");
    EXPECT_NE(error.message.find("several objects (\"first\", \"second\")"), std::string::npos) << error.text();
    // The line was noted when the file was read and is kept in the description, so a fault found
    // while building can still name it.
    EXPECT_EQ(error.line, 1);
}

TEST_F(ScreenFileTest, NoSuchComponentInTheSceneIsABuildErrorWithTheObjectPath) {
    LoadError error;
    // No `tallyOn` in this test: the operation is known to the table, so reading succeeds, but the
    // scene has no object that carries it.
    const auto screen = parse(R"js({ "name": "menu", "children": [
      { "name": "b", "button": { "action": "tally.bump" } } ] })js",
                              error);
    ASSERT_TRUE(screen);
    {
        const test_support::ExpectLoggedError expect("no \"tally\" in the scene");
        EXPECT_TRUE(buildScreen(*scene, *screen, nullptr, context, error).empty());
    }
    // The path joins the names from the root down with slashes, and the line is that of the
    // button's object, the second one of the string.
    EXPECT_EQ(error.objectPath, "menu/b");
    EXPECT_EQ(error.line, 2);
    EXPECT_NE(error.message.find("no \"tally\" in the scene"), std::string::npos) << error.text();
    // Nothing of the failed screen stays in the scene.
    engine.runFrame();
    // Looked for only after a frame has run, as removal of the half-built objects need not be
    // finished when `buildScreen` returns.
    EXPECT_EQ(scene->find("menu"), nullptr);
}

// One faulty file and the error it must give. `message` is only a part of the expected text, so
// the wording around it may change without breaking the test.
struct FaultCase {
    const char* what;
    const char* objects;
    const char* path;
    int line;
    const char* message;
};

TEST_F(ScreenFileTest, AFaultyFileIsRefusedAtLoadWithLineAndObjectPath) {
    // Texts, styles, components, operations and the type of an argument are all checked while
    // reading, before there is anything to build. The last case shows that the inside of a
    // template is checked too, although it is built only when copied.
    const std::vector<FaultCase> cases{
        {"an unknown text", R"js({ "name": "a",
  "text": { "id": "menu.missing" } })js", "a", 1, "no text \"menu.missing\""},
        {"an unknown style", R"js({ "name": "a", "children": [
  { "name": "b", "text": { "id": "menu.play", "style": "headline" } } ] })js", "a/b", 2, "no style \"headline\""},
        {"words that are no identifier", R"js({ "name": "a", "text": { "value": "Play" } })js", "a", 1, "text table"},
        {"an unknown component", R"js({ "name": "a", "button": { "action": "tallly.bump" } })js", "a", 1,
         "no component \"tallly\""},
        {"an unknown operation", R"js({ "name": "a", "button": { "action": "tally.bunp" } })js", "a", 1,
         "no operation \"bunp\""},
        {"an argument where none goes", R"js({ "name": "a", "button": { "action": "tally.bump(1)" } })js", "a", 1,
         "takes no argument"},
        {"a missing argument", R"js({ "name": "a", "button": { "action": "tally.add" } })js", "a", 1, "needs an argument"},
        {"an argument of another type", R"js({ "name": "a", "button": { "action": "tally.add(two)" } })js", "a", 1,
         "whole number"},
        {"a malformed action", R"js({ "name": "a", "button": { "action": "bump" } })js", "a", 1, "component.operation"},
        {"a misspelt rect field", R"js({ "name": "a",
  "rect": { "ancor": [0, 1] } })js", "a", 1, "unknown setting \"ancor\""},
        {"a slider fill that names nothing", R"js({ "name": "a", "slider": { "fill": "nothing" } })js", "a", 1,
         "no object \"nothing\""},
        {"a panel that is also an image", R"js({ "name": "a", "panel": {}, "image": {} })js", "a", 1, "not both"},
        {"a bad colour", R"js({ "name": "a", "panel": { "color": "red" } })js", "a", 1, "#rrggbb"},
        {"a root template", R"js({ "name": "a", "template": true })js", "a", 1, "root object cannot be a template"},
        {"a fault inside a template", R"js({ "name": "a", "children": [
  { "name": "row", "template": true, "children": [
    { "name": "label", "text": { "id": "menu.nothing" } } ] } ] })js", "a/row/label", 3, "no text"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        LoadError error;
        // Only reads the file. No tally is in the scene, so a check that waited for the build
        // would not show up here.
        EXPECT_FALSE(parse(c.objects, error));
        EXPECT_EQ(error.file, "screen.json");
        EXPECT_EQ(error.objectPath, c.path);
        EXPECT_EQ(error.line, c.line) << error.text();
        // The wanted part may stand anywhere in the message; the whole text is printed when it is
        // missing.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.text();
    }
}

TEST_F(ScreenFileTest, ARowTemplateIsKeptAsAPrefabAndEachCopyIsBuiltAnew) {
    LoadError error;
    const auto roots = build(R"js({ "name": "list", "rect": "fill", "children": [
      { "name": "row", "template": true, "rect": { "size": [400, 60] },
        "children": [ { "name": "label", "rect": "fill", "text": { "id": "menu.play" } } ] } ] })js",
                             error);
    ASSERT_EQ(roots.size(), 1u) << error.text();
    platform::GameObject& row = roots[0]->transform().find("row")->gameObject();
    // The template object itself is part of the scene but switched off, so it does not appear as a
    // row of the list.
    EXPECT_FALSE(row.activeSelf());
    EXPECT_EQ(row.transform().find("label"), nullptr);  // not built with the scene
    ASSERT_NE(row.getComponent<platform::ui::Template>(), nullptr);
    // The second argument is the object the copy is placed under, here the list that also holds
    // the template.
    const platform::Ref<platform::GameObject> copy = platform::ui::copyTemplate(row, *roots[0]);
    ASSERT_TRUE(copy);
    // The copy has to be switched on although the object it comes from is off.
    EXPECT_TRUE(copy->activeSelf());
    const platform::Transform* label = copy->transform().find("label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject().getComponent<platform::ui::Text>()->text(), "Play");
    // The template's own rectangle goes into the copy, not only its children.
    EXPECT_FLOAT_EQ(copy->getComponent<platform::ui::RectTransform>()->sizeDelta.x, 400.0f);
}

TEST_F(ScreenFileTest, ACopyOfARowTemplateBindsItsOwnButtons) {
    Tally& tally = tallyOn("tally");
    LoadError error;
    const auto roots = build(R"js({ "name": "list", "rect": "fill", "children": [
      { "name": "row", "template": true, "button": { "action": "tally.add(5)" } } ] })js",
                             error);
    ASSERT_EQ(roots.size(), 1u) << error.text();
    // Two copies are made before either is pressed, so the second cannot take over the binding of
    // the first.
    const platform::Ref<platform::GameObject> first =
        platform::ui::copyTemplate(roots[0]->transform().find("row")->gameObject(), *roots[0]);
    const platform::Ref<platform::GameObject> second =
        platform::ui::copyTemplate(roots[0]->transform().find("row")->gameObject(), *roots[0]);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->getComponent<platform::ui::Button>()->press());
    EXPECT_TRUE(second->getComponent<platform::ui::Button>()->press());
    // Each copy adds 5. A sum of 5 would mean that one of the two buttons was not bound to the
    // operation.
    EXPECT_EQ(tally.added, 10);
}

TEST_F(ScreenFileTest, AKindGivesTheLookAndTheObjectItsOwnPartsKeyByKey) {
    LoadError error;
    // Calls `parseScreen` directly, because the fixture's `parse` only fills in the list of
    // objects and has no place for "kinds".
    const auto screen = parseScreen("screen.json", R"js({ "version": 1,
      "kinds": { "label": { "text": { "style": "caption", "value": "0" } } },
      "objects": [ { "name": "n", "kind": "label", "text": { "alignment": "middleCenter" } } ] })js",
                                    registry, context, error);
    ASSERT_TRUE(screen) << error.text();
    const auto roots = buildScreen(*scene, *screen, nullptr, context, error);
    ASSERT_EQ(roots.size(), 1u) << error.text();
    const auto* text = roots[0]->getComponent<platform::ui::Text>();
    EXPECT_EQ(text->fontSize(), 44);  // from the kind's style
    // Both the kind and the object have a "text" part. The object's part does not replace the
    // kind's as a whole: its alignment beats the middleLeft of the style, while "style" and
    // "value" still come from the kind.
    EXPECT_EQ(text->alignment, platform::ui::TextAnchor::middleCenter);  // the object's own
}

// A screen is built again at every restart from the description read once:
// each build takes the words, the styles and the pictures of its own build,
// so a language chosen in between shows, and what did not change is the same.
TEST_F(ScreenFileTest, EachBuildTakesTheWordsStylesAndPicturesOfItsOwnContext) {
    const test_support::ScratchDir folder("screen-pictures");
    for (const char* library : {"first", "second"}) {
        // Both folders get a file of the same name and content, so only the library used can make
        // the two pictures differ.
        std::filesystem::create_directories(folder.path() / library);
        std::ofstream(folder.path() / library / "dot.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";
    }
    platform::render::SpriteLibrary first(folder.path() / "first");
    platform::render::SpriteLibrary second(folder.path() / "second");
    // No value is given for "unknown", so this text shows a filled brace and an unfilled one side
    // by side.
    texts.set("menu.mixed", "{unknown} for {price}");
    context.sprites = &first;
    LoadError error;
    // Read once for the whole test; every build below uses this one description.
    const auto screen = parse(R"js({ "name": "card", "image": { "sprite": "dot.svg" }, "children": [
        { "name": "title", "text": { "id": "menu.play", "style": "caption" } },
        { "name": "offer", "text": { "id": "menu.mixed" } } ] })js",
                              error);
    ASSERT_TRUE(screen) << error.text();
    // Holds copies of what a build showed, so an earlier build can still be compared after later
    // ones.
    struct Shown {
        std::string title, offer;
        int size = 0;
        platform::render::SpriteRef picture;
    };
    // Takes everything by reference, so changes to the tables and the context between two calls
    // reach the next build. Each call adds another "card" to the scene and looks only at the roots
    // it got back.
    const auto buildOnce = [&] {
        const auto roots = buildScreen(*scene, *screen, nullptr, context, error);
        EXPECT_EQ(roots.size(), 1u) << error.text();
        // EXPECT_EQ does not stop the function, so this keeps a failed build from being indexed;
        // the empty result then fails the caller's checks.
        if (roots.size() != 1) return Shown{};
        const auto* title = roots[0]->transform().find("title")->gameObject().getComponent<platform::ui::Text>();
        const auto* offer = roots[0]->transform().find("offer")->gameObject().getComponent<platform::ui::Text>();
        return Shown{title->text(), offer->text(), title->fontSize(),
                     roots[0]->getComponent<platform::ui::Image>()->sprite()};
    };

    const Shown english = buildOnce();
    EXPECT_EQ(english.title, "Play");
    EXPECT_EQ(english.offer, "{unknown} for 5") << "a brace the build gives no value for stays";
    EXPECT_EQ(english.size, 44);
    ASSERT_TRUE(english.picture);
    // The library hands out the same reference for the same path, so equality means the picture
    // came from this library.
    EXPECT_EQ(english.picture, first.get("dot.svg"));

    // The game refills the table at a scene change; a new language is another table's words.
    platform::ui::TextTable french;
    french.set("menu.play", "Jouer");
    french.set("menu.price", "Continuer pour {price}");
    french.set("menu.mixed", "{price} de plus");
    // Assigns into the table the context already points to; the screen must notice new words
    // although the pointer is the same.
    texts = french;
    // Starts from a copy of the old style, so only the size changes and a difference must come
    // from that.
    NamedTextStyle larger = *styles.find("caption");
    larger.size = 50;
    styles.set("caption", larger);
    context.sprites = &second;
    context.values["price"] = "7";
    // Words, style, picture and price have all changed since the description was read, so anything
    // kept from the first build shows up here.
    const Shown changed = buildOnce();
    EXPECT_EQ(changed.title, "Jouer");
    EXPECT_EQ(changed.offer, "7 de plus");
    EXPECT_EQ(changed.size, 50);
    EXPECT_EQ(changed.picture, second.get("dot.svg"));
    EXPECT_NE(changed.picture, english.picture) << "each library's own picture";

    // The same words again change nothing; one entry changed is seen.
    texts = french;
    EXPECT_EQ(buildOnce().title, "Jouer");
    // A single entry is changed in place, a smaller change than the assignment above, and must be
    // seen as well.
    texts.set("menu.play", "Jouer !");
    EXPECT_EQ(buildOnce().title, "Jouer !");
    context.sprites = &first;
    // Going back to the first library has to bring back its own picture and not the one used last.
    EXPECT_EQ(buildOnce().picture, english.picture);
}

TEST(TextTable, TakingTheSameEntriesKeepsItsGenerationAndOtherEntriesChangeIt) {
    platform::ui::TextTable table;
    table.set("a", "one");
    platform::ui::TextTable same = table;
    // The number tells tables apart as well as their states, so a reader that remembers it cannot
    // take a copy for the original.
    EXPECT_NE(same.generation(), table.generation()) << "a copy is a table of its own";
    const std::uint64_t before = table.generation();
    // Remembers the address of the entry, to see below whether an equal assignment replaces it.
    const std::string* entry = table.find("a");
    table = same;
    // An assignment that brings the same entries counts as no change, so what was worked out from
    // the table before stays valid.
    EXPECT_EQ(table.generation(), before);
    EXPECT_EQ(table.find("a"), entry) << "the entry stays where it was";
    // The same with a temporary on the right, which may take another path than assigning from a
    // named table.
    table = platform::ui::TextTable(same);
    EXPECT_EQ(table.generation(), before);
    // Now `same` differs in one word, so taking it over must raise a new generation.
    same.set("a", "uno");
    table = same;
    EXPECT_NE(table.generation(), before);
    EXPECT_EQ(*table.find("a"), "uno");
    const std::uint64_t changed = table.generation();
    // An added entry counts as a change too, although no existing word is touched.
    table.set("b", "two");
    EXPECT_NE(table.generation(), changed);
}

// A game's own kind of button (a "widget") is the object's button: no second
// button is added beside it, and a click on it runs the action.
TEST_F(ScreenFileTest, AButtonWidgetIsTheObjectsOnlyButton) {
    // A button type of the test's own that differs from the plain one only in its type, which is
    // enough to see which of them was added.
    class Pad final : public platform::ui::Button {
    public:
        std::string typeName() const override { return "Pad"; }
    };
    // The outer function gets the JSON and returns the one that later adds a `Pad` to an object,
    // so settings can be read apart from building.
    registry.addPrepared("Pad", [](const nlohmann::json&) -> PreparedComponent {
        return [](platform::GameObject& object, const BuildContext&) { object.addComponent<Pad>(); };
    });
    Tally& tally = tallyOn("tally");
    LoadError error;
    const auto roots = build(R"js({ "name": "row", "children": [
        { "name": "pad", "panel": {}, "button": { "widget": "Pad", "action": "tally.bump" } },
        { "name": "plain", "image": {}, "button": { "action": "tally.add(2)" } } ] })js",
                             error);
    ASSERT_EQ(roots.size(), 1u) << error.text();
    const platform::GameObject& pad = roots[0]->transform().find("pad")->gameObject();
    const platform::GameObject& plain = roots[0]->transform().find("plain")->gameObject();
    // `Pad` derives from `Button`, so this search finds both kinds, and a plain button added
    // beside the pad would make it two.
    ASSERT_EQ(pad.getComponents<platform::ui::Button>().size(), 1u);
    EXPECT_NE(dynamic_cast<Pad*>(pad.getComponent<platform::ui::Button>()), nullptr);
    ASSERT_EQ(plain.getComponents<platform::ui::Button>().size(), 1u);
    for (const platform::GameObject* object : {&pad, &plain}) {
        // One object has a panel and the other an image, so the button must use the picture that
        // is there and not add a second one to catch the click.
        EXPECT_EQ(object->getComponents<platform::ui::Image>().size(), 1u) << object->name();
        EXPECT_TRUE(object->getComponent<platform::ui::Image>()->raycastTarget) << object->name();
        EXPECT_TRUE(object->getComponent<platform::ui::Button>()->press()) << object->name();
    }
    // Each object was pressed once, so 1 and 2 also rule out an action that is bound twice.
    EXPECT_EQ(tally.bumps, 1);
    EXPECT_EQ(tally.added, 2);
}

TEST(TextStyles, AStyleFileIsReadAndItsFaultsNameTheLineAndTheStyle) {
    LoadError error;
    const auto styles = TextStyles::parse("styles.json", R"js({ "version": 1, "styles": {
      "title": { "font": "NotoSans-Bold", "size": 62, "color": "#fffaf0", "alignment": "middleCenter" },
      "caption": { "size": 44, "minSize": 30, "alignment": "middleLeft", "wrap": true } } })js",
                                          error);
    ASSERT_TRUE(styles) << error.text();
    const NamedTextStyle* caption = styles->find("caption");
    ASSERT_NE(caption, nullptr);
    // The minimum of 30 lies below the size of 44; the first fault below turns that order round
    // and must be refused.
    EXPECT_EQ(caption->minSize, 30);
    EXPECT_TRUE(caption->wrap);
    EXPECT_EQ(styles->find("title")->size, 62);

    // Each pair holds the body of one style and a word its error must contain. In the first, a
    // minimum of 50 is larger than the size of 40.
    const std::vector<std::pair<const char*, const char*>> faults{
        {R"js("a": { "size": 40, "minSize": 50 })js", "minSize"},
        {R"js("a": { "alignment": "centre" })js", "alignment"},
        {R"js("a": { "colour": "#ffffff" })js", "unknown field \"colour\""},
    };
    for (const auto& [style, message] : faults) {
        SCOPED_TRACE(style);
        EXPECT_FALSE(TextStyles::parse("styles.json", std::string("{ \"version\": 1, \"styles\": {\n") + style + " } }", error));
        EXPECT_EQ(error.line, 2);
        // The path names the style by its key below "styles", the same in all three cases because
        // each one is called "a".
        EXPECT_EQ(error.objectPath, "styles/a");
        EXPECT_NE(error.message.find(message), std::string::npos) << error.text();
    }
}

TEST(OperationTable, ANameGivenTwiceIsRefusedAndTheFirstStays) {
    OperationTable table;
    EXPECT_TRUE(table.add("tally", "bump", &Tally::bump));
    {
        const test_support::ExpectLoggedError expect("is registered already");
        EXPECT_FALSE(table.add("tally", "bump", &Tally::bump));
    }
    {
        const test_support::ExpectLoggedError expect("an operation needs a component name");
        // The space makes the name unusable: files write an action as component.operation, and
        // both parts have to be plain names.
        EXPECT_FALSE(table.add("bad name", "bump", &Tally::bump));
    }
    // The list holds the one accepted entry, so neither refused call left anything behind.
    EXPECT_EQ(table.names(), std::vector<std::string>{"tally.bump"});
}

}  // namespace
}  // namespace platform::scene_file
