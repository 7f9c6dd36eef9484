/*
 * Supplies the sandbox's pictures, either drawn from SVG text held in the code or looked up by
 * path in the engine's sprite library. Each drawn picture is made on the first call of its
 * function and kept in a local static, so later calls return the same reference without reading
 * the SVG again. Within a picture, later shapes paint over earlier ones, so the order of the
 * elements matters.
 */
#include "sandbox/art.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_library.h"

namespace sandbox {

platform::render::SpriteRef spriteAt(platform::Scene& scene, std::string_view path) {
    auto* sprites = scene.engine().service<platform::render::SpriteLibrary>();
    // Without a library service the result is an empty reference, so a caller has to be ready for
    // having no picture.
    return sprites != nullptr ? sprites->get(path) : platform::render::SpriteRef{};
}


// Palette of docs/ART.md: outline #3a2416, inner lines #5c3420; wood from the
// nut's cap ramp, grass from the green buttons.

platform::render::SpriteRef crateSprite() {
    // The outline is centred on its rectangle's edge: starting at 4 with a width of 6, it reaches
    // from 1 to 7 and stays inside the picture. The diagonal brace is one path drawn twice, 9 wide
    // in dark and then 4 wide in light, which leaves a dark rim of 2.5 on each side.
    static const platform::render::SpriteRef sprite = platform::render::Sprite::fromSvg("sandbox/crate", R"svg(
<svg xmlns="http://www.w3.org/2000/svg" width="90" height="90" viewBox="0 0 90 90">
  <defs>
    <linearGradient id="wood" x1="0%" y1="0%" x2="100%" y2="100%">
      <stop offset="0%" stop-color="#e8b57c"/>
      <stop offset="55%" stop-color="#c98a4b"/>
      <stop offset="100%" stop-color="#8e5a2e"/>
    </linearGradient>
  </defs>
  <rect x="4" y="4" width="82" height="82" rx="8" fill="url(#wood)" stroke="#3a2416" stroke-width="6"/>
  <rect x="16" y="16" width="58" height="58" rx="3" fill="none" stroke="#5c3420" stroke-width="3"/>
  <path d="M20 70 L70 20" stroke="#5c3420" stroke-width="9" stroke-linecap="round"/>
  <path d="M20 70 L70 20" stroke="#d9a36a" stroke-width="4" stroke-linecap="round"/>
  <path d="M10 12 L40 12" stroke="#ffffff" stroke-opacity="0.45" stroke-width="4" stroke-linecap="round"/>
</svg>)svg");
    return sprite;
}

platform::render::SpriteRef plankSprite() {
    // Here the rectangle starts at 3, so its outline of 6 runs right up to the picture's edges
    // without being cut off. The seams and nails lie evenly about the middle at x = 250.
    static const platform::render::SpriteRef sprite = platform::render::Sprite::fromSvg("sandbox/plank", R"svg(
<svg xmlns="http://www.w3.org/2000/svg" width="500" height="50" viewBox="0 0 500 50">
  <defs>
    <linearGradient id="plank" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0%" stop-color="#d9a36a"/>
      <stop offset="50%" stop-color="#a56a36"/>
      <stop offset="100%" stop-color="#67391a"/>
    </linearGradient>
  </defs>
  <rect x="3" y="3" width="494" height="44" rx="12" fill="url(#plank)" stroke="#3a2416" stroke-width="6"/>
  <path d="M120 8 L120 42 M250 8 L250 42 M380 8 L380 42" stroke="#5c3420" stroke-width="3"/>
  <circle cx="30" cy="25" r="5" fill="#3a2416"/>
  <circle cx="470" cy="25" r="5" fill="#3a2416"/>
  <path d="M20 12 L200 12" stroke="#ffffff" stroke-opacity="0.35" stroke-width="4" stroke-linecap="round"/>
</svg>)svg");
    return sprite;
}

platform::render::SpriteRef groundSprite() {
    // The bands overlap so that no gap shows between them: the soil begins at 20 under grass that
    // reaches 32, and the dark outline is drawn last over the grass's top edge. There is no
    // outline at the left and right ends.
    static const platform::render::SpriteRef sprite = platform::render::Sprite::fromSvg("sandbox/ground", R"svg(
<svg xmlns="http://www.w3.org/2000/svg" width="400" height="120" viewBox="0 0 400 120">
  <defs>
    <linearGradient id="soil" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0%" stop-color="#a56a36"/>
      <stop offset="100%" stop-color="#67391a"/>
    </linearGradient>
  </defs>
  <rect x="0" y="20" width="400" height="100" fill="url(#soil)"/>
  <circle cx="60" cy="70" r="7" fill="#5c3420"/>
  <circle cx="170" cy="95" r="5" fill="#5c3420"/>
  <circle cx="260" cy="60" r="6" fill="#5c3420"/>
  <circle cx="350" cy="90" r="8" fill="#5c3420"/>
  <rect x="0" y="6" width="400" height="26" fill="#56b82e"/>
  <rect x="0" y="6" width="400" height="8" fill="#a6ec7a"/>
  <rect x="0" y="30" width="400" height="5" fill="#2f7a17"/>
  <rect x="0" y="0" width="400" height="7" fill="#3a2416"/>
</svg>)svg");
    return sprite;
}

}  // namespace sandbox
