#pragma once
// A second placement of a UI object for narrow screens. Every layout is drawn
// for 16:9; on a narrower screen (down to a 4:3 tablet, 1440 units wide) a row
// that spans the screen, such as the run's counters, no longer fits. This
// component keeps the object's own rect for the wide screens and puts the
// narrow one in its place while the canvas (the safe area, 1080 tall) is
// narrower than `belowAspect` (width over height), and back when it widens
// again (a window resized). The game's narrow placements are drawn for a canvas
// of 1440 at the least: a 4:3 screen whose insets take more would crowd them.
//
// The narrow placement names only what it changes (the anchors, the pivot, the
// size, the offset, the scale); the rest stays the object's own. What code
// writes into the rect while one placement holds (a strip scrolled, a row
// mirrored for a right-to-left reader) stays until the screen crosses the
// threshold; the object's wide placement is kept as it was when it went narrow.

#include <optional>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

struct NarrowPlacement {
    // Below this aspect the narrow placement holds. 16:9 is 1.78; the game's
    // rows are laid out to fit down to 1.7, so that is the usual threshold.
    float belowAspect = 1.7f;
    std::optional<Vec2> anchorMin;
    std::optional<Vec2> anchorMax;
    std::optional<Vec2> pivot;
    std::optional<Vec2> size;    // the RectTransform's sizeDelta
    std::optional<Vec2> offset;  // its anchoredPosition
    std::optional<Vec2> scale;   // the Transform's scale (x, y)

    bool changesNothing() const { return !anchorMin && !anchorMax && !pivot && !size && !offset && !scale; }
};

class NarrowLayout : public Component {
public:
    NarrowLayout() = default;
    // Given when made, so the placement is there when the created callbacks fit it.
    explicit NarrowLayout(NarrowPlacement placement) : narrow(std::move(placement)) {}

    NarrowPlacement narrow;

    // Puts the placement that suits the current screen on the object. The
    // screen's build calls it as soon as the component is made (a hidden
    // panel's created callbacks wait for its first showing), so the first frame
    // and the scene's builder already see the right one; showing the object
    // and every frame repeat it.
    void fit();
    bool narrowShown() const { return shown_; }
    // Whether a canvas `width` reference units wide (1080 tall) takes the narrow placement.
    bool narrowAt(float width) const;

    void onEnable() override { fit(); }
    void update() override { fit(); }
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "NarrowLayout"; }

private:
    bool shown_ = false;  // the narrow placement is on the object
    RectLayout wide_;
    Vec3 wideScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace platform::ui
