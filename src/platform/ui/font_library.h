#pragma once
// The fonts texts are drawn with: Debian's Noto fonts with DejaVu as the last
// resort. A font is named by its file stem ("NotoSans-Regular"); the library
// finds the file, opens it once per pixel size, and knows which fonts to try for
// each script so that no character comes out as an empty box. A missing font is
// logged once and the next font of the chain is used instead.

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/text_script.h"

namespace platform::ui {

inline constexpr std::string_view defaultFontName = "NotoSans-Regular";
inline constexpr int minimumFontPixels = 1;
inline constexpr int maximumFontPixels = 512;

// RUNNER_FONT_DIR (colon-separated) first, then Debian's font folders.
std::vector<std::filesystem::path> defaultFontDirectories();

class FontLibrary {
public:
    // `systemRoot` is searched as a whole when a font is in none of the folders.
    explicit FontLibrary(std::vector<std::filesystem::path> directories = defaultFontDirectories(),
                         std::filesystem::path systemRoot = "/usr/share/fonts");
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The file of a named font, if any of the folders holds it.
    std::optional<std::filesystem::path> locate(std::string_view name);

    // The named font at a pixel size (clamped to 1..512), or nullptr when it
    // cannot be found or opened; the failure is logged once per name.
    TTF_Font* font(std::string_view name, int pixelSize);

    // Fonts to try for a character of `script`, best first: the text's own font,
    // the script's own fonts, then the general fallbacks. Bold texts (a primary
    // name containing "Bold") try the bold faces first.
    std::vector<std::string> chainFor(Script script, std::string_view primary) const;

    struct Choice {
        TTF_Font* font = nullptr;
        std::string name;
        bool providesGlyph = false;
    };
    // The first font of the chain that draws `c`; when none does, the first that
    // opens (its missing-glyph box is then unavoidable and logged once).
    Choice pick(char32_t c, Script script, std::string_view primary, int pixelSize);

    // Whether TTF_Init succeeded; without it no text can be drawn.
    bool ready() const { return ready_; }

private:
    void indexSystemFonts();

    std::vector<std::filesystem::path> directories_;
    std::filesystem::path systemRoot_;
    std::map<std::string, std::optional<std::filesystem::path>, std::less<>> located_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
    std::map<std::string, std::filesystem::path, std::less<>> systemIndex_;
    bool systemIndexed_ = false;
    std::set<std::string, std::less<>> reportedMissing_;
    std::set<char32_t> reportedGlyphs_;
    bool ready_ = false;
};

}  // namespace platform::ui
