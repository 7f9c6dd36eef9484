/*
 * Routes pointer, wheel and typing input to widgets and paints the canvases. SDL events only queue
 * edits and wheel notches; pollInput then handles the pointer's events, the wheel and the edits,
 * in that order. Hit testing and painting both work from collectGraphics, so what is seen on top
 * is also what is pressed. The focused widget, the open list, the pressed widget and the drag
 * target are kept as Refs between events, and each is checked for null before use.
 */
#include "platform/ui/ui_system.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_texture.h"

namespace platform::ui {
namespace {

// The search starts at the parent, so an object's own canvas does not count.
bool hasCanvasAbove(const GameObject& object) {
    for (const GameObject* up = object.parent(); up != nullptr; up = up->parent()) {
        if (up->getComponent<Canvas>() != nullptr) return true;
    }
    return false;
}

// Windows that do not meet give a size of zero, not a negative one. Spans of 0 to 100 and 80 to
// 200 meet in 80 to 100, a width of 20.
render::ScreenRect overlap(const render::ScreenRect& a, const render::ScreenRect& b) {
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.right(), b.right());
    const float bottom = std::min(a.bottom(), b.bottom());
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// Shared edges count as inside, so a graphic that exactly fills its window is not cut.
bool inside(const render::ScreenRect& rect, const render::ScreenRect& window) {
    return rect.x >= window.x && rect.right() <= window.right() && rect.y >= window.y &&
           rect.bottom() <= window.bottom();
}

// Walks the tree depth first, parents before children, which is the paint order: later entries lie
// on top. Checking activeSelf is enough, because an inactive parent has already ended the walk
// above its children and the roots are checked for the whole hierarchy.
void collect(const GameObject& object, const UiFrame& parentFrame, const std::optional<render::ScreenRect>& clip,
             std::vector<UiSystem::Drawn>& out) {
    if (!object.activeSelf()) return;
    const UiFrame frame = childFrame(parentFrame, object);
    const render::ScreenRect rect = frame.screenRect();
    // The narrowed window is kept apart from the incoming one: a scroll view's own graphics are
    // still cut only by the views above it, and its children by its own rectangle as well.
    std::optional<render::ScreenRect> inner = clip;
    for (const auto& component : object.components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic != nullptr && graphic->enabled()) {
            if (!clip || clip->intersects(rect)) out.push_back({graphic, frame, clip});
        } else if (auto* view = dynamic_cast<const ScrollView*>(component.get());
                   view != nullptr && view->enabled() && view->clipContent) {
            inner = clip ? overlap(*clip, rect) : rect;
        }
    }
    for (const Transform* child : object.transform().children()) collect(child->gameObject(), frame, inner, out);
}

// The nearest enabled widget on the object or above it (up to its canvas).
template <class Accept>
Selectable* widgetAbove(GameObject* object, Accept accept) {
    // The canvas's own object is still searched before the walk stops there. Disabled or refused
    // widgets are passed over, so one further up can answer.
    for (GameObject* up = object; up != nullptr; up = up->parent()) {
        for (const auto& component : up->components()) {
            if (auto* widget = dynamic_cast<Selectable*>(component.get());
                widget != nullptr && widget->enabled() && accept(*widget)) {
                return widget;
            }
        }
        if (up->getComponent<Canvas>() != nullptr) break;
    }
    return nullptr;
}

// An object counts as above itself, so a widget whose graphic sits on its own object is matched
// too.
bool isAbove(const GameObject& ancestor, GameObject* object) {
    for (GameObject* up = object; up != nullptr; up = up->parent()) {
        if (up == &ancestor) return true;
    }
    return false;
}

}  // namespace

UiSystem::UiSystem(Engine& engine, input::Pointer& pointer) : engine_(engine), pointer_(pointer) {}

UiSystem::~UiSystem() = default;

Selectable* UiSystem::focused() const { return focused_.get(); }
Dropdown* UiSystem::expanded() const { return expanded_.get(); }

bool UiSystem::feedSdlEvent(const SDL_Event& event) {
    // Keys are claimed only while an input field has the focus; with another widget focused they
    // are left to the rest of the app.
    const bool typing = dynamic_cast<InputField*>(focused_.get()) != nullptr;
    switch (event.type) {
        case SDL_TEXTINPUT:
            if (!typing) return false;
            typeText(event.text.text);
            return true;
        case SDL_KEYDOWN: {
            if (!typing) return false;
            switch (event.key.keysym.sym) {
                case SDLK_BACKSPACE: pressEditKey(EditKey::backspace); return true;
                case SDLK_DELETE: pressEditKey(EditKey::del); return true;
                case SDLK_LEFT: pressEditKey(EditKey::left); return true;
                case SDLK_RIGHT: pressEditKey(EditKey::right); return true;
                case SDLK_HOME: pressEditKey(EditKey::home); return true;
                case SDLK_END: pressEditKey(EditKey::end); return true;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: pressEditKey(EditKey::submit); return true;
                default: return false;
            }
        }
        case SDL_MOUSEWHEEL: {
            // SDL reports reversed wheels with a flag; negating the value gives both kinds the
            // same sign.
            const float notches =
                static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
            // This only decides whether the event belongs to the UI. The target is looked up again
            // when the notches are applied, since the pointer or the list may have changed by
            // then.
            if (!expanded_ && !scrollViewAt(pointer_.position())) return false;
            turnWheel(notches);
            return true;
        }
        default: return false;
    }
}

void UiSystem::typeText(std::string_view utf8) { edits_.push_back({true, std::string(utf8), EditKey::submit}); }

void UiSystem::pressEditKey(EditKey key) { edits_.push_back({false, {}, key}); }

void UiSystem::turnWheel(float notches) {
    // Notches add up until the next frame; a single NaN would spoil the whole sum.
    if (std::isfinite(notches)) pendingWheel_ += notches;
}

ScrollView* UiSystem::scrollViewAt(Vec2 position) const {
    const std::optional<Hit> hit = raycast({position.x, position.y});
    if (!hit) return nullptr;
    // The filter skips widgets that are not scroll views, so a button inside a list does not hide
    // the list from the wheel. It also makes the static cast below valid.
    Selectable* view = widgetAbove(&hit->graphic->gameObject(), [](const Selectable& s) {
        return dynamic_cast<const ScrollView*>(&s) != nullptr && s.interactable();
    });
    return static_cast<ScrollView*>(view);
}

void UiSystem::applyWheel() {
    if (pendingWheel_ == 0.0f) return;
    const float notches = pendingWheel_;
    // Cleared before the widget is called, so notches added during the scroll wait for the next
    // frame.
    pendingWheel_ = 0.0f;
    if (Dropdown* open = expanded_.get()) {
        open->scrollList(notches);
    } else if (ScrollView* view = scrollViewAt(pointer_.position())) {
        view->scrollWheel(notches);
    }
}

void UiSystem::setFocus(Selectable* widget) {
    Selectable* previous = focused_.get();
    if (previous == widget) return;
    // Stored before either widget is told, so a handler that asks for the focus sees the new one,
    // and setting the same widget again returns at once.
    focused_ = widget;
    if (previous != nullptr) previous->focusChanged(false);
    if (widget != nullptr) widget->focusChanged(true);
}

void UiSystem::setExpanded(Dropdown* dropdown) {
    Dropdown* previous = expanded_.get();
    if (previous == dropdown) return;
    // Replaced before listClosed runs, so a nested request to close finds nothing left to close.
    expanded_ = dropdown;
    if (previous != nullptr) previous->listClosed();
}

// Builds the list afresh on each call, from the active canvases of the loaded scenes. The returned
// pointers are not owning and are meant for immediate use.
std::vector<UiSystem::Drawn> UiSystem::collectGraphics() const {
    struct Root {
        const Canvas* canvas;
        std::size_t order;
    };
    std::vector<Root> roots;
    for (const auto& scene : engine_.scenes().loaded()) {
        for (const auto& object : scene->objects()) {
            const Canvas* canvas = object->getComponent<Canvas>();
            if (canvas == nullptr || !object->activeInHierarchy() || !canvas->enabled()) continue;
            if (hasCanvasAbove(*object)) continue;  // drawn as part of the canvas above it
            roots.push_back({canvas, roots.size()});
        }
    }
    // The sort is stable, so canvases with the same sortingOrder keep the order in which their
    // scenes and objects were visited.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Root& a, const Root& b) { return a.canvas->sortingOrder < b.canvas->sortingOrder; });
    std::vector<Drawn> drawn;
    for (const Root& root : roots) collect(root.canvas->gameObject(), screenFrame(), std::nullopt, drawn);
    return drawn;
}

std::optional<UiSystem::Hit> UiSystem::raycast(render::ScreenPoint point) const {
    const std::vector<Drawn> drawn = collectGraphics();
    // Goes through the paint order backwards, so the first match is the top-most graphic. A
    // graphic without a widget still ends the search and shields what lies under it.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->frame.screenRect().contains(point)) continue;
        if (it->clip && !it->clip->contains(point)) continue;  // scrolled out of its list's window
        Hit hit;
        hit.graphic = it->graphic;
        // Widgets that are not interactable are accepted here, so that a press on one stops there
        // instead of reaching a widget further up.
        hit.widget = widgetAbove(&it->graphic->gameObject(), [](const Selectable&) { return true; });
        return hit;
    }
    return std::nullopt;
}

// Starts a gesture by clearing what the last one left, then offers the press to the open list,
// then to the graphics.
void UiSystem::pointerDown(render::ScreenPoint at) {
    pointerHeld_ = true;
    pressAt_ = at;
    dragging_ = false;
    clickEligible_ = false;
    pressed_.reset();
    dragTarget_.reset();

    // The open list is painted over the canvases, so it takes the press before any graphic can.
    if (Dropdown* open = expanded_.get()) {
        if (open->listContains(at)) {
            pressOnList_ = true;
            open->listPointerDown(at);
            return;
        }
        setExpanded(nullptr);  // a press beside an open list only closes it
        return;
    }

    const std::optional<Hit> hit = raycast(at);
    if (!hit) {
        // Marked only when no graphic was hit; a press on a plain graphic just clears the focus.
        pointer_.markPressOnNothing();
        setFocus(nullptr);
        return;
    }
    Selectable* widget = hit->widget;
    if (widget == nullptr) {
        setFocus(nullptr);
        return;
    }
    // The press is swallowed here, and the focus stays where it was.
    if (!widget->interactable()) return;
    pressed_ = widget;
    widget->pressed_ = true;
    clickEligible_ = true;
    // The focus moves first, so the previous widget has been told of its loss before the new one
    // handles the press.
    setFocus(widget);
    widget->pointerDown(at);
    // This may be another widget than the pressed one, such as a scroll view around a button. Both
    // are remembered until the movement shows which of them gets the gesture.
    dragTarget_ = widgetAbove(&hit->graphic->gameObject(),
                              [](const Selectable& s) { return s.wantsDrag() && s.interactable(); });
    if (Selectable* dragged = dragTarget_.get(); dragged != nullptr && dragged->dragsAtOnce()) {
        dragging_ = true;
        dragged->beginDrag(at);
    }
}

void UiSystem::pointerMove(render::ScreenPoint at) {
    if (pressOnList_) {
        if (Dropdown* open = expanded_.get()) open->listDrag(at);
        return;
    }
    if (!pointerHeld_) return;
    Selectable* dragged = dragTarget_.get();
    if (dragged == nullptr) return;
    if (!dragging_) {
        const float dx = at.x - pressAt_.x;
        const float dy = at.y - pressAt_.y;
        // The distance is measured in a straight line: 6 across and 8 down make exactly 10, which
        // starts the drag.
        if (std::sqrt(dx * dx + dy * dy) < dragThreshold) return;
        dragging_ = true;
        // A strip dragged under a button takes the gesture: the button is not clicked.
        if (dragged != pressed_.get()) {
            if (Selectable* button = pressed_.get()) {
                button->pressed_ = false;
                button->pointerUp(at);
            }
            pressed_.reset();
            clickEligible_ = false;
        }
        // The drag begins at the press point and is then moved to the current one, so the distance
        // covered before the threshold is not lost.
        dragged->beginDrag(pressAt_);
    }
    dragged->drag(at);
}

void UiSystem::pointerUp(render::ScreenPoint at) {
    pointerHeld_ = false;
    if (pressOnList_) {
        pressOnList_ = false;
        if (Dropdown* open = expanded_.get()) open->listPointerUp(at);
        return;
    }
    if (dragging_) {
        if (Selectable* dragged = dragTarget_.get()) dragged->endDrag(at);
    }
    Selectable* widget = pressed_.get();
    // The gesture's state is reset before the callbacks below, so code run by a click finds no
    // press in progress.
    pressed_.reset();
    dragTarget_.reset();
    const bool wasDragging = dragging_;
    dragging_ = false;
    if (widget == nullptr) return;
    widget->pressed_ = false;
    widget->pointerUp(at);
    // A drag cancels the click only if the pressed widget takes drags itself. A plain button can
    // be moved on and still be clicked.
    if (!clickEligible_ || (wasDragging && widget->wantsDrag())) return;
    // The release is tested afresh: the top-most graphic there must belong to the widget's object
    // or one below it, as a label inside a button does.
    const std::optional<Hit> hit = raycast(at);
    if (hit && isAbove(widget->gameObject(), &hit->graphic->gameObject())) widget->click();
}

void UiSystem::applyEdits() {
    std::vector<Edit> edits;
    // Taking the queue out first leaves edits added by a listener for the next frame and keeps
    // this loop's list unchanged.
    edits.swap(edits_);
    for (const Edit& edit : edits) {
        // Looked up for every edit, because one edit may move the focus; the remaining edits then
        // go to the new field, or are dropped if there is none.
        auto* field = dynamic_cast<InputField*>(focused_.get());
        if (field == nullptr) break;  // typing without a focused field goes nowhere
        if (edit.isText) {
            field->insertText(edit.text);
        } else {
            field->editKey(edit.key);
        }
    }
}

void UiSystem::pollInput(Engine&) {
    for (const input::PointerEvent& event : pointer_.events()) {
        const render::ScreenPoint at{event.position.x, event.position.y};
        switch (event.kind) {
            case input::PointerEvent::Kind::down: pointerDown(at); break;
            case input::PointerEvent::Kind::move: pointerMove(at); break;
            case input::PointerEvent::Kind::up: pointerUp(at); break;
        }
    }
    // Wheel and edits come after the pointer events, so a press that focuses a field in this frame
    // also receives this frame's typing.
    applyWheel();
    applyEdits();
}

void UiSystem::draw(render::Renderer& renderer) {
    UiPainter painter{renderer, fonts_};
    // Remembers whether a clip is set on the renderer. It must be lifted before the next uncut
    // graphic, which would otherwise be cut by an earlier window.
    bool clipped = false;
    for (const Drawn& item : collectGraphics()) {
        // Only a graphic that reaches over its window's edge needs the cut.
        const bool cut = item.clip && !inside(item.frame.screenRect(), *item.clip);
        if (cut) {
            renderer.clipTo(*item.clip);
            clipped = true;
        } else if (clipped) {
            renderer.clearClip();
            clipped = false;
        }
        item.graphic->draw(painter, item.frame);
    }
    if (clipped) renderer.clearClip();
    if (Selectable* widget = focused_.get(); widget != nullptr && widget->isActiveAndEnabled()) {
        widget->drawOverlay(painter);
    }
    if (Dropdown* open = expanded_.get(); open != nullptr && open->isActiveAndEnabled()) open->drawList(painter);
}

}  // namespace platform::ui
