#pragma once
// The hub's two strips the player swipes: the worlds (`swipeMenu`) and the
// runners (`swipe_menu`). Each sits on the strip's content object, whose
// children are the items in index order, and reads the strip's horizontal
// scroll bar (`scrollbar`), whose value 0..1 is the strip's position.
//
// Every frame: while the pointer is held anywhere, the bar's value is kept in
// `scroll_pos`; otherwise the bar eases a tenth of the way to the item nearest
// `scroll_pos`. The item within half a spacing of `scroll_pos` (strictly) grows
// a tenth of the way towards the chosen scale and its index is stored; the
// others shrink a tenth of the way towards the other scale. `scroll_pos` is 0
// when the hub opens, so the first frame chooses item 0.
//
// The runners' items are authored at 1/100 of their size (scale 100 chosen,
// 50 the others); the worlds' at their own size (1 and 0.75).

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace platform::ui {
class Scrollbar;
}

namespace game::hub {

class SwipeStrip : public platform::Component {
public:
    platform::Ref<platform::GameObject> scrollbar;
    float scroll_pos = 0.0f;
    std::vector<float> pos;

    void update() override;
    void describe(nlohmann::json& out) const override;

protected:
    struct Tuning {
        std::string_view key;   // where the chosen index is stored
        float chosenScale;
        float otherScale;
    };
    explicit SwipeStrip(Tuning tuning) : tuning_(tuning) {}
    // Before the snap and the choice of every frame (the runners' locks).
    virtual void beforeFrame() {}

private:
    Tuning tuning_;
    int chosen_ = -1;  // the item chosen by the last frame that chose one
};

class swipeMenu final : public SwipeStrip {
public:
    swipeMenu();
    std::string typeName() const override { return "swipeMenu"; }
};

class swipe_menu final : public SwipeStrip {
public:
    // The locks over runners 1, 2 and 3.
    platform::Ref<platform::GameObject> theLockImage1, theLockImage2, theLockImage3;

    swipe_menu();
    void start() override { hideUnlockedLocks(); }
    std::string typeName() const override { return "swipe_menu"; }

private:
    void beforeFrame() override { hideUnlockedLocks(); }
    // A lock is only ever hidden here: a runner once bought stays bought.
    void hideUnlockedLocks();
};

}  // namespace game::hub
