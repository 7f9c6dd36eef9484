#pragma once
// A sprite: one SVG picture of the game's art. It keeps the SVG text and the
// picture's own size; the pixels are made later, by the sprite texture cache, at
// the size the screen needs (a sprite is never rasterised at a fixed size).
//
// Sprites are shared and immutable: a renderer, an image and an animation frame
// may all hold the same one. "No sprite" is an empty SpriteRef.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::render {

class Sprite;
using SpriteRef = std::shared_ptr<const Sprite>;

class Sprite {
public:
    // One world unit (metre) of a sprite at its own size holds this many SVG
    // pixels, so a 100x100 SVG is one metre square unless drawn at another size.
    static constexpr float defaultPixelsPerUnit = 100.0f;

    // Reads and checks an SVG file. A missing or unparsable file is a logged
    // error and yields nothing. `name` (default: the file's path) is how logs and
    // the console call it.
    static SpriteRef load(const std::filesystem::path& file, std::string name = {});
    // A sprite from SVG text (pictures made by the program; tests). `name`
    // identifies it in logs.
    static SpriteRef fromSvg(std::string name, std::string svgText);
    // A picture whose size is known beforehand (a set of flags, all 640x480):
    // read and checked for an <svg> element with a size, but not rasterised
    // until it is drawn, so a list of hundreds loads in the time of reading them.
    static SpriteRef loadSized(const std::filesystem::path& file, std::string name, float pixelWidth,
                               float pixelHeight);

    const std::string& name() const { return name_; }
    const std::string& svgText() const { return svg_; }
    // The picture's own size in SVG pixels.
    float pixelWidth() const { return pixelWidth_; }
    float pixelHeight() const { return pixelHeight_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The size in world units when drawn at its own size.
    float unitWidth() const { return pixelWidth_ / pixelsPerUnit_; }
    float unitHeight() const { return pixelHeight_ / pixelsPerUnit_; }
    // Unique for the life of the program; the texture cache keys on it.
    std::uint64_t id() const { return id_; }

    Sprite(std::string name, std::string svgText, float pixelWidth, float pixelHeight);

private:
    std::string name_;
    std::string svg_;
    float pixelWidth_ = 0.0f;
    float pixelHeight_ = 0.0f;
    float pixelsPerUnit_ = defaultPixelsPerUnit;
    std::uint64_t id_ = 0;
};

}  // namespace platform::render
