#pragma once
// What went wrong loading a level file, said so that whoever edits the file can
// go straight to the fault: the file, the line (for a fault of the JSON text or
// of a key whose line is known) and the object path (for a fault in what the
// text says: "tile_bears/Ground 2/bear: unknown component \"bearMovment\"").

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::scene_file {

struct LoadError {
    std::string file;
    int line = 0;            // 1-based; 0 when no line is known
    int column = 0;          // 1-based; 0 when unknown
    std::string objectPath;  // "" for faults outside the objects
    std::string message;

    // "assets/levels/forest/tile_1.json:12:5: unexpected '}'" or
    // "assets/levels/forest/tile_1.json: tile_1/bear: unknown component \"x\"".
    std::string text() const;
};

// The line and column of a byte offset into a text (both 1-based). A byte past
// the end counts as the end.
struct TextPosition {
    int line = 1;
    int column = 1;
};
TextPosition positionOfByte(std::string_view text, std::size_t byteOffset);

// The line of the first occurrence of a quoted key ("\"version\"") in a text, or
// 0 if it does not occur: a cheap way to point at a key the parser accepted but
// the loader refuses.
int lineOfKey(std::string_view text, std::string_view key);

// The line where an object of that path is named ("name": "continueButton",
// for the path ".../continueButton" or ".../continueButton[2]"), or 0.
int lineOfObject(std::string_view text, std::string_view objectPath);

}  // namespace platform::scene_file
