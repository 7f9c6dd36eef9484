#pragma once
// Screen files, under assets/scenes/<scene>/: the UI objects of a scene, in the
// object format of the level files (pattern_format.h: name, kind, active,
// scale, children, components, settings, repeat, comment) plus the UI's parts.
//
//   { "version": 1,
//     "kinds": { "roundButton": { "image": { "sprite": "hud/button_pause.svg", "raycastTarget": true } } },
//     "objects": [
//       { "name": "pausePanel", "rect": "fill", "active": false,
//         "panel": { "color": "#16100c8c" },
//         "children": [
//           { "name": "resumeButton", "kind": "roundButton",
//             "rect": { "anchor": [0, 1], "pivot": [0, 1], "offset": [280, -96], "size": [200, 200] },
//             "button": { "action": "move_sc.resumeScene" } },
//           { "name": "pauseTitle", "rect": "fill", "text": { "id": "pause.title", "style": "ribbonTitle" } } ] } ] }
//
// "objects" are the roots, built in order under the object the scene's builder
// gives (its canvas). The parts of a UI object:
//   "rect"     "fill" (stretched over the parent) or { "anchor": [x, y] (both
//              corners) | "anchorMin", "anchorMax"; "pivot"; "size"; "offset" }:
//              the RectTransform (rect_transform.h; "size" is sizeDelta,
//              "offset" anchoredPosition). Defaults: the engine's.
//   "image"    { "sprite": a picture below assets/sprites, "color", "preserveAspect"
//              (default: true with a sprite), "raycastTarget" (default false: a
//              decoration lets presses through) }
//   "panel"    { "color" (default clear), "raycastTarget" (default true) }: a plain
//              rectangle that groups its children and can dim and take presses
//   "text"     { "id": an identifier of the text table (assets/i18n/en.txt), or
//              "value": what the game writes over ("0"; never words), "style": a
//              style of assets/ui/styles.json (text_styles.h), and overrides:
//              "alignment", "wrap", "size", "minSize" (shrinks to fit down to it),
//              "color", "raycastTarget" }. "{price}" and the like in an entry are
//              filled from the numbers the scene's builder gives.
//   "button"   { "action": "component.operation" or "component.operation(arg)"
//              ("{name}" in it is filled like a text's, "move_sc.{restart}"),
//              "target": the path of the object whose component it is (else the
//              only one in the scene, operation_table.h), "interactable",
//              "widget": a registered component that is the button (the run's
//              "JumpControl") }. Without an "image" the button gets a clear one.
//   "slider"   { "fill", "handle": paths below the object, "min", "max",
//              "wholeNumbers", "value", "interactable", "disabledColor" }
//   "scrollbar" { "handle", "value", "size", "interactable" }
//   "dropdown" { "caption": a text below, "captionImage", "itemHeight",
//              "visibleItems", "itemFontSize", "listColor", "itemTextColor",
//              "chosenColor" (the open list's colours), "options": [text identifiers] }
//   "inputField" { "text", "placeholder": paths below, "password", "multiLine",
//              "characterLimit" }
//   components: "ScrollView" { "content": the path of the moving child, "scrollbar",
//              "axis": "horizontal" | "vertical", "clip" (show only what is in its
//              rectangle), "wheelStep" }; give the object a "panel" to catch drags
//   "template" true: a row template. The object is built hidden and empty,
//              carrying its Prefab (platform/ui/ui_template.h); its copies are
//              built from the file's description each time, and its content is
//              trial-built at load like the rest.
// A kind's UI parts and the object's merge key by key. The widgets that point
// at children ("slider", "scrollbar", "dropdown", "inputField", "button") are
// built after the children; "rect", "panel", "image" and "text" before them.
//
// A file is read, checked and built once on a hidden trial copy when it loads,
// so an unknown text, style, picture or action is a load error with the file,
// the line of the object and its path; binding each action to its component
// happens when the screen is built into its scene, and fails the same way.

// Every screen file carries "version": platform::scene_file::sceneFileVersion.
