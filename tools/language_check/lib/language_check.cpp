/*
 * Checks every chosen language for text that leaves its box, characters no font can draw,
 * identifiers that differ from the English table, and screen files that fail to load. check() runs
 * one Checker: it first reads the text tables as files, then for each language stores the choice,
 * loads the registered scenes and measures their translated texts. Texts are measured by drawing
 * them and looking for the outermost visible pixels. Screen files that no scene has read are built
 * together in an extra scene, so the scenes must be loaded before those files can be listed.
 * Findings from all steps meet in one report, where repeats are merged.
 */
#include "language_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

#include "assembly/runner_engine.h"
#include "online/i18n.h"
#include "online/i18n_text_translator.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_registry.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_library.h"
#include "platform/scene_file/button_action.h"
#include "platform/scene_file/object_builder.h"
#include "platform/scene_file/object_reader.h"
#include "platform/scene_file/screen_file.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_library.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_bidi.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/text_table.h"
#include "platform/ui/text_utf8.h"
#include "platform/ui/ui_template.h"
#include "progress/keys.h"
#include "scenes/run_scene_screens.h"
#include "scenes/scene_list.h"
#include "scenes/screen_library.h"

namespace language_check {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace sf = platform::scene_file;

// A letter's edge may stand this far past its box (antialiasing, rounding).
constexpr float inkTolerance = 1.0f;
// What a "{name}" of a screen that no scene builds is filled with: as wide as a
// price or a reward gets.
constexpr std::string_view sampleNumber = "88";
// Registered beside the game's scenes but kept out of sceneNames_, since its findings are placed
// by file and not by scene.
constexpr std::string_view ownScreensScene = "languageCheck.screens";

// At least four digits, more when needed: U+0041, U+1F600. The buffer has room for all eight
// digits of a 32-bit value.
std::string hexOf(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

bool hasWords(std::string_view entry) {
    // Letters outside the "{name}"s: an entry of digits, signs and placeholders
    // ("{price}", "+{reward}") is a number, not a translation.
    bool inName = false;
    // Read as unsigned because std::isalpha must not get a negative value. Each byte from 0x80 up
    // belongs to a non-ASCII UTF-8 character and counts as a word without being decoded, so Arabic
    // or Chinese entries pass, and so does a lone sign outside ASCII.
    for (const unsigned char c : entry) {
        if (c == '{')
            inName = true;
        else if (c == '}')
            inName = false;
        else if (!inName && (std::isalpha(c) != 0 || c >= 0x80))
            return true;
    }
    return false;
}

// Whether `content` is `entry` with each "{name}" standing for some text.
bool matchesEntry(std::string_view entry, std::string_view content) {
    const std::size_t open = entry.find('{');
    const std::size_t close = open == std::string_view::npos ? open : entry.find('}', open);
    // Without a complete "{name}" left, only an exact match will do; this also ends the recursion.
    if (close == std::string_view::npos) return entry == content;
    const std::string_view before = entry.substr(0, open);
    if (!content.starts_with(before)) return false;
    const std::string_view rest = entry.substr(close + 1);
    // Tries each place where the placeholder's text could end. For "Buy {n} gems" and "Buy 88
    // gems" the start is 4, and at 6 the remainder " gems" matches. The placeholder may stand for
    // nothing, and the bound includes content.size() so that an entry ending in a placeholder can
    // match with an empty remainder.
    for (std::size_t from = before.size(); from <= content.size(); ++from)
        if (matchesEntry(rest, content.substr(from))) return true;
    return false;
}

enum class Vertical { upper, middle, lower };

// There is no default case, so a compiler can warn when an anchor is added; the lower anchors
// leave the switch for the final return.
Vertical verticalOf(ui::TextAnchor anchor) {
    switch (anchor) {
        case ui::TextAnchor::upperLeft:
        case ui::TextAnchor::upperCenter:
        case ui::TextAnchor::upperRight: return Vertical::upper;
        case ui::TextAnchor::middleLeft:
        case ui::TextAnchor::middleCenter:
        case ui::TextAnchor::middleRight: return Vertical::middle;
        case ui::TextAnchor::lowerLeft:
        case ui::TextAnchor::lowerCenter:
        case ui::TextAnchor::lowerRight: break;
    }
    return Vertical::lower;
}

// Names are joined from the root down. A name may itself contain slashes, as the holders in
// buildOwnScreens() do, so a path cannot simply be split at them; fileOf() compares prefixes
// instead.
std::string pathOf(const platform::GameObject& object) {
    std::string path = object.name();
    for (const platform::GameObject* up = object.parent(); up != nullptr; up = up->parent())
        path = up->name() + "/" + path;
    return path;
}

// For messages only. Fit::overflows() compares the unrounded values, so a reported edge can look
// closer to the box than it is: 101.2 prints as 101.
std::string number(float value) { return std::to_string(static_cast<int>(std::lround(value))); }

}  // namespace

std::string_view kindName(FindingKind kind) {
    switch (kind) {
        case FindingKind::overflow: return "overflow";
        case FindingKind::missingGlyph: return "missing glyph";
        case FindingKind::missingIdentifier: return "missing identifier";
        case FindingKind::loadError: break;
    }
    return "load error";
}

// Empty parts are left out. Checker::add() also uses this line, with the place blanked, to
// recognise repeats, so a field of Finding that is not printed here would not keep two findings
// apart.
std::string describe(const Finding& f) {
    std::string line = f.language + "  " + std::string(kindName(f.kind)) + "  " + f.where;
    if (!f.object.empty()) line += "  " + f.object;
    if (!f.id.empty()) line += "  " + f.id;
    if (!f.text.empty()) line += "  \"" + f.text + "\"";
    if (!f.detail.empty()) line += ": " + f.detail;
    return line;
}

bool Fit::overflows() const {
    return inkLeft < -inkTolerance || inkTop < -inkTolerance || inkRight > box.x + inkTolerance ||
           inkBottom > box.y + inkTolerance;
}

// Gives nothing when there is no ink to measure: empty text, no picture, or a picture without a
// clearly drawn pixel. Otherwise the ink edges are in the box's own coordinates, with the origin
// at its upper left corner and y growing downwards.
std::optional<Fit> fitInBox(ui::FontLibrary& fonts, const ui::Text& text, platform::Vec2 box) {
    if (text.text().empty()) return std::nullopt;
    Fit fit;
    // A box with a negative size is measured by its magnitude.
    fit.box = {std::fabs(box.x), std::fabs(box.y)};
    fit.fontSize = text.fittedFontSize(fonts, fit.box);
    // Laid out as Text::draw lays it out, at one pixel per canvas unit.
    const ui::TextAppearance look = text.appearanceAt(1.0f, fit.box.x, fit.fontSize);
    const ui::TextLayout layout = ui::layoutText(fonts, look.content, look.style);
    const ui::SurfacePtr picture = ui::renderTextLayout(layout, {255, 255, 255, 255}, look.style.align);
    if (!picture) return std::nullopt;
    // The bounds start inside out, so the first visible pixel sets all four; right still at -1
    // afterwards means that none was found.
    int left = picture->w, right = -1, top = picture->h, bottom = -1;
    for (int y = 0; y < picture->h; ++y) {
        // Rows are found by pitch, counted in bytes, because a row may be longer than its pixels.
        // Each pixel is read as 32 bits with alpha in the top eight.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * picture->pitch);
        for (int x = 0; x < picture->w; ++x) {
            // A faint fringe is no letter: only clearly drawn pixels count.
            if ((row[x] >> 24U) < 64U) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return std::nullopt;
    const auto w = static_cast<float>(picture->w);
    const auto h = static_cast<float>(picture->h);
    // Places the picture in the box as its alignment asks. A picture wider than the box gets a
    // negative offset when centred: 120 in a box of 100 starts at -10, so ink can leave on both
    // sides.
    float x = 0.0f;
    if (look.style.align == ui::HorizontalAlign::center) x = (fit.box.x - w) / 2.0f;
    if (look.style.align == ui::HorizontalAlign::right) x = fit.box.x - w;
    float y = 0.0f;
    if (verticalOf(text.alignment) == Vertical::middle) y = (fit.box.y - h) / 2.0f;
    if (verticalOf(text.alignment) == Vertical::lower) y = fit.box.y - h;
    // The far edges add one because a pixel covers a whole unit: pixels 0 to 9 span 0 to 10.
    fit.inkLeft = x + static_cast<float>(left);
    fit.inkRight = x + static_cast<float>(right + 1);
    fit.inkTop = y + static_cast<float>(top);
    fit.inkBottom = y + static_cast<float>(bottom + 1);
    return fit;
}

std::string describeFit(const Fit& fit, const ui::Text& text) {
    std::string out = "letters from " + number(fit.inkLeft) + "," + number(fit.inkTop) + " to " + number(fit.inkRight) +
                      "," + number(fit.inkBottom) + " in a box of " + number(fit.box.x) + " x " + number(fit.box.y) +
                      " at size " + std::to_string(fit.fontSize);
    // The same bounds decide whether a text can shrink at all. If it can and has reached its
    // smallest size, the message says so, since shrinking has nothing more to give.
    if (text.minFontSize > 0 && text.minFontSize < text.fontSize()) {
        out += fit.fontSize == text.minFontSize ? " (its smallest)" : "";
    } else {
        out += " (it does not shrink)";
    }
    if (!text.wrap) out += ", one line";
    return out;
}

// Returns each missing character once, in order of first appearance. Scripts are resolved over the
// whole text, not character by character, and scripts[i] belongs to all[i].
std::vector<std::string> missingGlyphs(ui::FontLibrary& fonts, std::string_view content, std::string_view font) {
    std::vector<std::string> missing;
    const std::u32string all = ui::decodeUtf8(content);
    const std::vector<ui::Script> scripts = ui::resolveScripts(all);
    std::set<char32_t> seen;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const char32_t c = all[i];
        // Breaks, spaces, direction marks and the joiners draw nothing of their own.
        if (c < 0x21 || c == 0x7F || c == 0xA0 || c == 0x200C || c == 0x200D || ui::isInvisibleFormat(c)) continue;
        // A repeated character is looked up only with the script of its first appearance.
        if (!seen.insert(c).second) continue;
        if (!fonts.pick(c, scripts[i], font, 32).providesGlyph) missing.push_back(hexOf(c));
    }
    return missing;
}

// Compares identifiers in both directions: first those the table lacks, then those English does
// not have. The texts themselves are not compared.
std::vector<std::string> identifierGaps(const ui::TextTable& english, const ui::TextTable& table) {
    std::vector<std::string> gaps;
    for (const auto& [id, text] : english.entries())
        if (!table.contains(id)) gaps.push_back("no \"" + id + "\"");
    for (const auto& [id, text] : table.entries())
        if (!english.contains(id)) gaps.push_back("\"" + id + "\" is not in en.txt");
    return gaps;
}

// Finds which entry a shown text came from, or nothing for text that is not a translation, such as
// a player's name or a plain number. If several entries fit, the first in table order gives the
// identifier.
std::optional<std::string> translatedFrom(const ui::TextTable& table, std::string_view content) {
    if (content.empty()) return std::nullopt;
    // Exact matches are tried over the whole table before any pattern. Otherwise "{name} wins"
    // could claim the text "Nobody wins" although an entry says exactly that.
    for (const auto& [id, entry] : table.entries())
        if (entry == content && hasWords(entry)) return id;
    // hasWords() matters here: an entry that is only "{price}" would match any text at all.
    for (const auto& [id, entry] : table.entries())
        if (entry.find('{') != std::string::npos && hasWords(entry) && matchesEntry(entry, content)) return id;
    return std::nullopt;
}

namespace {

// One run of the check: the engine, the fonts and what was found so far.
class Checker {
public:
    // The runner gets a plain pointer to the store, so store_ must stay declared before runner_:
    // it is then made first and destroyed last.
    explicit Checker(const Options& options)
        : options_(options),
          store_(platform::PrefsStore::inMemory()),
          runner_(game::assembly::Settings{.seed = 1,
                                           .assets = options.assets,
                                           .sounds = false,
                                           .language = std::string("en"),
                                           .store = store_.get(),
                                           .withAds = true}) {
        platform::SceneRegistry& registry = runner_.engine().scenes();
        scenes::registerAll(registry);
        // The builder keeps a pointer to this Checker, one reason why the class cannot be copied.
        registry.add(std::string(ownScreensScene), [this](platform::Scene& scene) { buildOwnScreens(scene); });
        for (const std::string& name : registry.names())
            if (name != ownScreensScene) sceneNames_.push_back(name);
    }
    // Shuts the engine down while all members still exist; those declared after runner_ would
    // otherwise be gone before it.
    ~Checker() { runner_.engine().shutdown(); }
    Checker(const Checker&) = delete;
    Checker& operator=(const Checker&) = delete;

    // Meant to be called once: the report is moved out at the end.
    Report run() {
        checkTables();
        std::vector<std::string> codes = options_.languages;
        // An empty list of languages means all that the game knows.
        if (codes.empty())
            for (const auto& language : game::online::languages) codes.emplace_back(language.code);
        // Any scene first, so that the first language's too is read when a scene ends.
        runner_.engine().scenes().load(ownScreensScene);
        runner_.engine().runFrame();
        for (const std::string& code : codes) {
            const std::optional<int> position = game::online::positionOfLanguage(code);
            // An unknown code becomes a finding and is not counted among the languages checked;
            // the rest go on.
            if (!position) {
                add({FindingKind::missingIdentifier, code, "i18n/" + code + ".txt", "", "", "", "no such language"});
                continue;
            }
            ++report_.languages;
            language_ = code;
            // The stored choice counts from one, so the language at position 0 is saved as 1. It
            // has to be stored before the scenes below are loaded.
            store_->setInt(progress::key::chossenLang, *position + 1);
            for (const std::string& name : sceneNames_) checkScene(name, "scene " + name);
            // Asked once, after the first valid language has loaded every scene: before that,
            // files would be listed only because their scene had not run yet. Later languages
            // reuse the list.
            if (!ownFiles_) ownFiles_ = filesNoSceneBuilds();
            if (!ownFiles_->empty()) checkScene(std::string(ownScreensScene), "");
        }
        report_.scenes = static_cast<int>(sceneNames_.size());
        report_.ownScreenFiles = ownFiles_ ? static_cast<int>(ownFiles_->size()) : 0;
        return std::move(report_);
    }

private:
    // Merges findings that differ only in their place. The place is cleared to build the key, then
    // either put back or appended to the finding already reported, unless that one's text contains
    // it.
    void add(Finding finding) {
        const std::string where = finding.where;
        finding.where.clear();
        std::ostringstream key;
        key << static_cast<int>(finding.kind) << '\n' << describe(finding);
        if (const auto seen = seen_.find(key.str()); seen != seen_.end()) {
            // The same text of the same builder in another scene ("main" and "start").
            std::string& where0 = report_.findings[seen->second].where;
            if (where0.find(where) == std::string::npos) where0 += ", " + where;
            return;
        }
        finding.where = where;
        // Remembers an index and not a pointer, because the vector may move its elements as it
        // grows.
        seen_.emplace(key.str(), report_.findings.size());
        report_.findings.push_back(std::move(finding));
    }

    void checkTables() {
        const fs::path folder = options_.assets / "i18n";
        // A file that cannot be opened gives nothing, which keeps a missing table apart from an
        // empty one.
        const auto read = [&](std::string_view code) -> std::optional<ui::TextTable::ReadResult> {
            std::ifstream in(folder / (std::string(code) + ".txt"), std::ios::binary);
            if (!in) return std::nullopt;
            std::ostringstream text;
            text << in.rdbuf();
            return ui::TextTable::parse(text.str());
        };
        // Read even when English is not among the chosen languages, since the others are compared
        // with it. If it cannot be read, that comparison is skipped.
        const std::optional<ui::TextTable::ReadResult> english = read("en");
        for (const auto& language : game::online::languages) {
            const std::string code(language.code);
            if (!options_.languages.empty() &&
                std::find(options_.languages.begin(), options_.languages.end(), code) == options_.languages.end())
                continue;
            const std::string where = "i18n/" + code + ".txt";
            const std::optional<ui::TextTable::ReadResult> table = code == "en" ? english : read(code);
            if (!table) {
                add({FindingKind::missingIdentifier, code, where, "", "", "", "the table is missing"});
                continue;
            }
            // The entries before the error are still checked. Identifiers after it are not in the
            // table, so they are reported as gaps too.
            if (!table->error.empty())
                add({FindingKind::missingIdentifier, code, where, "", "", "",
                     "line " + std::to_string(table->errorLine) + ": " + table->error + "; the table stops there"});
            if (english && code != "en")
                for (std::string& gap : identifierGaps(english->table, table->table))
                    add({FindingKind::missingIdentifier, code, where, "", "", "", std::move(gap)});
            // Every entry, shown on a screen yet or not (a toast, a later page).
            for (const auto& [id, entry] : table->table.entries()) {
                // Table entries have no text component to name a font, so the default one is used
                // here; checkScene() uses the font of the text itself.
                const std::vector<std::string> missing = missingGlyphs(fonts_, entry, ui::defaultFontName);
                if (!missing.empty())
                    add({FindingKind::missingGlyph, code, where, "", id, entry, "no font draws " + join(missing)});
            }
        }
    }

    static std::string join(const std::vector<std::string>& parts) {
        std::string out;
        for (const std::string& part : parts) out += (out.empty() ? "" : " ") + part;
        return out;
    }

    void checkScene(const std::string& name, const std::string& where) {
        platform::Engine& engine = runner_.engine();
        {
            // Captures the log for the load and the first frame only; the block ends before
            // anything is measured.
            platform::log::Capture log;
            engine.scenes().load(name);
            engine.runFrame();
            // Only lines with the "screens: " prefix become findings, and substr(9) cuts off
            // exactly those nine characters.
            for (const std::string& line : log.lines())
                if (line.starts_with("screens: "))
                    add({FindingKind::loadError, language_, where.empty() ? "screen files" : where, "", "", "",
                         line.substr(9)});
        }
        platform::Scene* scene = engine.scenes().active();
        if (scene == nullptr) return;
        // Has to come before the loop below, because it adds objects to the list that the loop
        // walks.
        copyTemplates(*scene);
        const ui::TextTable& table = ui::texts(engine);
        for (const std::unique_ptr<platform::GameObject>& object : scene->objects()) {
            const ui::Text* text = object->getComponent<ui::Text>();
            if (text == nullptr) continue;
            // Text that matches no entry of the current table is neither counted nor measured.
            const std::optional<std::string> id = translatedFrom(table, text->text());
            if (!id) continue;
            ++report_.texts;
            const std::string path = pathOf(*object);
            // An empty place means the scene of left-over files, where the object's path tells
            // which file it came from.
            const std::string at = where.empty() ? fileOf(path) : where;
            if (const std::optional<Fit> fit = fitInBox(fonts_, *text, ui::frameOf(*object).size);
                fit && fit->overflows())
                add({FindingKind::overflow, language_, at, path, *id, text->text(), describeFit(*fit, *text)});
            if (const std::vector<std::string> missing = missingGlyphs(fonts_, text->text(), text->font());
                !missing.empty())
                add({FindingKind::missingGlyph, language_, at, path, *id, text->text(),
                     "no font draws " + join(missing) + " (font " + text->font() + ")"});
        }
    }

    // One hidden copy of every row template, beside it, so that its texts are measured too.
    static void copyTemplates(platform::Scene& scene) {
        // Collected first and copied afterwards: creating objects while walking scene.objects()
        // could invalidate the loop. The pointers stay good because the list owns each object
        // through a unique_ptr.
        std::vector<platform::GameObject*> templates;
        for (const std::unique_ptr<platform::GameObject>& object : scene.objects())
            if (const ui::Template* t = object->getComponent<ui::Template>(); t != nullptr && t->prefab)
                templates.push_back(object.get());
        for (platform::GameObject* row : templates) {
            platform::GameObject* parent = row->parent();
            platform::GameObject& holder = parent != nullptr ? scene.createObject(row->name() + ".copy", *parent)
                                                             : scene.createObject(row->name() + ".copy");
            // Switched off before the copy is made under it. The copied texts are still in the
            // scene's list, and checkScene() does not ask whether an object is active.
            holder.setActive(false);
            scene.instantiate(row->getComponent<ui::Template>()->prefab, holder);
        }
    }

    // The screen files that no scene of the registry built.
    std::optional<std::vector<std::string>> filesNoSceneBuilds() {
        std::vector<std::string> files;
        const fs::path root = options_.assets / "scenes";
        std::error_code error;
        // Uses the error code forms, so a missing folder gives an empty list instead of an
        // exception, and an error on the way ends the walk with what was found so far.
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            // Relative to the assets folder and with forward slashes, for example
            // "scenes/shop/page.json", the form in which the library is asked and later loads the
            // file.
            std::string relative = fs::relative(it->path(), options_.assets).generic_string();
            if (!runner_.screens().hasRead(relative)) files.push_back(std::move(relative));
        }
        // Directory order is not specified; sorting keeps the report the same from run to run.
        std::sort(files.begin(), files.end());
        return files;
    }

    std::string fileOf(const std::string& path) const {
        // The own canvas holds one object per file, named after it.
        const std::string prefix = "checkCanvas/";
        if (!path.starts_with(prefix)) return "screen files";
        const std::string rest = path.substr(prefix.size());
        // The slash after the name makes sure that a whole name matched:
        // "checkCanvas/scenes/a.json/Title" gives "scenes/a.json", but a holder called
        // "scenes/a.json2" would not.
        for (const std::string& file : ownFiles_.value_or(std::vector<std::string>{}))
            if (rest.starts_with(file + "/")) return file;
        return "screen files";
    }

    void buildOwnScreens(platform::Scene& scene) {
        platform::GameObject& canvas = scene.createObject("checkCanvas");
        canvas.addComponent<ui::Canvas>();
        // On the first load in run() the list does not exist yet, so the scene holds only its
        // canvas.
        if (!ownFiles_) return;
        platform::Engine& engine = scene.engine();
        scenes::ScreenLibrary& library = runner_.screens();
        sf::BuildContext context;
        context.sprites = engine.service<platform::render::SpriteLibrary>();
        context.sounds = engine.service<platform::audio::SoundBank>();
        context.texts = &ui::texts(engine);
        context.styles = library.styles();
        context.operations = &scenes::run_scene::gameOperations();
        context.translatedText = game::online::screenTextFonts(engine.service<platform::PrefsStore>());
        // Gives every placeholder of the current language's table the sample value. In "{price}"
        // the braces are at 0 and 6, so the name is the five characters from 1. An opening brace
        // with no closing one after it is passed over.
        for (const auto& [id, entry] : context.texts->entries())
            for (std::size_t open = entry.find('{'); open != std::string::npos; open = entry.find('{', open + 1))
                if (const std::size_t close = entry.find('}', open); close != std::string::npos)
                    context.values[entry.substr(open + 1, close - open - 1)] = std::string(sampleNumber);
        // The buttons stay unbound: the components they call belong to the screen's own scene.
        std::vector<sf::ButtonAction*> unbound;
        context.madeActions = &unbound;
        for (const std::string& file : *ownFiles_) {
            std::shared_ptr<const sf::LoadedScreen> screen;
            {
                // Unlike in checkScene(), every captured line is reported when the screen is
                // missing, whatever its prefix, since the file concerned is known here.
                platform::log::Capture log;
                screen = library.screen(file, context);
                if (!screen)
                    for (const std::string& line : log.lines())
                        add({FindingKind::loadError, language_, file, "", "", "", line});
            }
            if (!screen) continue;
            // Must bear the file's name, because fileOf() finds the file again from it.
            platform::GameObject& holder = scene.createObject(file, canvas);
            // Assigns only the layout part of the new component, so that the holder fills the
            // canvas and the file's objects get a parent of full size.
            static_cast<ui::RectLayout&>(holder.addComponent<ui::RectTransform>()) = ui::RectLayout::filling();
            // A bad object ends its own file: the roots after it are not built, but those before
            // it stay and the next file goes on.
            try {
                for (const sf::ObjectSpecPtr& root : screen->roots) sf::buildObject(scene, *root, &holder, context);
            } catch (const sf::SpecError& e) {
                add({FindingKind::loadError, language_, file, e.path, "", "", e.what()});
            }
        }
    }

    // Only a reference, so the caller's options must outlive the Checker.
    const Options& options_;
    std::unique_ptr<platform::PrefsStore> store_;
    game::assembly::RunnerEngine runner_;
    ui::FontLibrary fonts_;
    std::vector<std::string> sceneNames_;
    // Unset until the scenes have been loaded once; set but empty means that scenes read every
    // file.
    std::optional<std::vector<std::string>> ownFiles_;
    std::string language_ = "en";
    Report report_;
    // From a finding's kind and text, without its place, to its index in report_.findings.
    std::map<std::string, std::size_t> seen_;
};

}  // namespace

// The engine lives only for this call; the report is moved out before the Checker shuts it down.
Report check(const Options& options) {
    Checker checker(options);
    return checker.run();
}

}  // namespace language_check
