/*
 * Finds font files by name, opens them per size and picks a font that can draw a given character.
 * pick() walks the chain of names that chainFor() builds for the script; font() opens each one
 * through locate(), which looks in the given directories first and in an index of the system's
 * font folder last. Results are cached at both levels, failures included, so a missing font costs
 * one search and one log line instead of one per character. The library owns the fonts it opens
 * and closes them when destroyed, so the pointers it returns must not be used after that.
 */
#include "platform/ui/font_library.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/core/log.h"

namespace platform::ui {
namespace {

namespace fs = std::filesystem;

// Tried in this order within one directory; an earlier directory wins over an earlier extension.
constexpr std::array<std::string_view, 3> fontExtensions{".ttf", ".otf", ".ttc"};

// Regular faces per script; the bold face is the same stem with "-Bold".
std::vector<std::string_view> scriptFaces(Script script) {
    // Scripts without a face of their own leave the switch and use the general one.
    switch (script) {
        case Script::armenian: return {"NotoSansArmenian"};
        case Script::hebrew: return {"NotoSansHebrew"};
        case Script::arabic:
        case Script::arabicVisual: return {"NotoSansArabic", "NotoNaskhArabic"};
        case Script::devanagari: return {"NotoSansDevanagari"};
        case Script::bengali: return {"NotoSansBengali"};
        case Script::thai: return {"NotoSansThai"};
        case Script::georgian: return {"NotoSansGeorgian"};
        case Script::latin:
        case Script::greek:
        case Script::cyrillic:
        case Script::common:
        case Script::inherited:
        case Script::other: break;
    }
    return {"NotoSans"};
}

std::string faceName(std::string_view stem, bool bold) {
    std::string name(stem);
    name += bold ? "-Bold" : "-Regular";
    return name;
}

std::string hex(char32_t c) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "U+%04X", static_cast<unsigned>(c));
    return buffer.data();
}

}  // namespace

std::vector<fs::path> defaultFontDirectories() {
    std::vector<fs::path> dirs;
    // These directories are searched before the system ones. Empty parts are skipped: "/a::/b"
    // gives /a and /b.
    if (const char* env = std::getenv("RUNNER_FONT_DIR"); env != nullptr) {
        std::string_view rest(env);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view part = rest.substr(0, colon);
            if (!part.empty()) dirs.emplace_back(std::string(part));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* dir : {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
                            "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype"}) {
        dirs.emplace_back(dir);
    }
    return dirs;
}

FontLibrary::FontLibrary(std::vector<fs::path> directories, fs::path systemRoot)
    : directories_(std::move(directories)), systemRoot_(std::move(systemRoot)) {
    if (TTF_Init() != 0) {
        log::error(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
        // With ready_ still false, font() returns null and the destructor does not call TTF_Quit.
        return;
    }
    ready_ = true;
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed before TTF_Quit; null entries stand for fonts that could not be
    // opened.
    for (auto& [key, handle] : open_) {
        if (handle != nullptr) TTF_CloseFont(handle);
    }
    if (ready_) TTF_Quit();
}

void FontLibrary::indexSystemFonts() {
    // Last resort for fonts installed somewhere else below the system's font folder.
    systemIndexed_ = true;
    std::error_code error;
    // The error code keeps a missing or unreadable folder from throwing; the walk just ends with
    // what it has found.
    fs::recursive_directory_iterator it(systemRoot_, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        const std::string ext = path.extension().string();
        if (std::find(fontExtensions.begin(), fontExtensions.end(), ext) == fontExtensions.end()) continue;
        // The first file found with a stem stays; later ones of the same name are ignored.
        systemIndex_.try_emplace(path.stem().string(), path);
    }
}

std::optional<fs::path> FontLibrary::locate(std::string_view name) {
    // A stored miss is returned too, so a font installed while the game runs is not noticed under
    // a name already asked for.
    if (const auto found = located_.find(name); found != located_.end()) return found->second;

    std::optional<fs::path> result;
    // A name with a folder separator or a parent step is never a font of ours.
    const bool plainName = !name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos;
    if (plainName) {
        for (const fs::path& dir : directories_) {
            for (const std::string_view ext : fontExtensions) {
                fs::path candidate = dir / (std::string(name) + std::string(ext));
                std::error_code error;
                if (fs::is_regular_file(candidate, error)) {
                    result = std::move(candidate);
                    break;
                }
            }
            if (result) break;
        }
        if (!result) {
            // Walking the whole tree is slow, so it waits for the first name the directories lack,
            // and happens once.
            if (!systemIndexed_) indexSystemFonts();
            if (const auto hit = systemIndex_.find(name); hit != systemIndex_.end()) result = hit->second;
        }
    }
    located_.emplace(std::string(name), result);
    return result;
}

TTF_Font* FontLibrary::font(std::string_view name, int pixelSize) {
    if (!ready_) return nullptr;
    // Clamped before the key is made, so all sizes beyond a limit share one open font.
    pixelSize = std::clamp(pixelSize, minimumFontPixels, maximumFontPixels);
    auto key = std::make_pair(std::string(name), pixelSize);
    if (const auto found = open_.find(key); found != open_.end()) return found->second;

    TTF_Font* opened = nullptr;
    const std::optional<fs::path> path = locate(name);
    if (!path) {
        // Keyed by name alone, so a font missing at several sizes is logged once.
        if (reportedMissing_.insert(std::string(name)).second) {
            log::error("text: font \"" + std::string(name) + "\" not found; using the next font of its chain");
        }
    } else {
        opened = TTF_OpenFont(path->c_str(), pixelSize);
        if (opened == nullptr && reportedMissing_.insert(std::string(name)).second) {
            log::error("text: font " + path->string() + " could not be opened: " + TTF_GetError());
        }
    }
    // A null goes in as well, which stops the next call from trying the file again.
    open_.emplace(std::move(key), opened);
    return opened;
}

// Lists names from most to least fitting, each once. A bold primary prefers bold faces but falls
// back to regular ones, since a glyph in the wrong weight beats a box. For Latin with
// "NotoSans-Regular" the repeats drop out and four names remain: that one, DejaVuSans and the two
// symbol fonts.
std::vector<std::string> FontLibrary::chainFor(Script script, std::string_view primary) const {
    const bool bold = primary.find("Bold") != std::string_view::npos;
    std::vector<std::string> chain;
    const auto add = [&chain](std::string name) {
        if (!name.empty() && std::find(chain.begin(), chain.end(), name) == chain.end()) chain.push_back(std::move(name));
    };
    add(std::string(primary));
    for (const std::string_view stem : scriptFaces(script)) {
        add(faceName(stem, bold));
        add(faceName(stem, false));
    }
    add(bold ? "NotoSans-Bold" : "NotoSans-Regular");
    add(bold ? "DejaVuSans-Bold" : "DejaVuSans");
    add("DejaVuSans");
    add("NotoSans-Regular");
    add("NotoSansSymbols-Regular");
    add("NotoSansSymbols2-Regular");
    return chain;
}

FontLibrary::Choice FontLibrary::pick(char32_t c, Script script, std::string_view primary, int pixelSize) {
    Choice first;
    for (const std::string& name : chainFor(script, primary)) {
        TTF_Font* candidate = font(name, pixelSize);
        if (candidate == nullptr) continue;
        // The first font in the chain with the glyph wins, so the primary font is used wherever it
        // can be.
        if (TTF_GlyphIsProvided32(candidate, c) != 0) return Choice{candidate, name, true};
        // Remembers the first font that opened, to draw the box if no font has the glyph; the
        // false tells the caller so.
        if (first.font == nullptr) first = Choice{candidate, name, false};
    }
    // Control characters and format marks have no glyph in any font; only report visible ones.
    if (first.font != nullptr && c >= 0x20 && c != 0xFEFF && reportedGlyphs_.size() < 256 &&
        reportedGlyphs_.insert(c).second) {
        // Each character is reported once and at most 256 in all, so a text in an unsupported
        // script cannot flood the log.
        log::warning("text: no font draws " + hex(c) + "; it shows as a box");
    }
    // "*" is an entry for this message alone, so it is logged once.
    if (first.font == nullptr && reportedMissing_.insert("*").second) {
        log::error("text: no font could be opened at all; texts stay empty");
    }
    // The font is null here when none opened, so callers must check it.
    return first;
}

}  // namespace platform::ui
