/*
 * Turns a scroll bar's position into a stored choice of one child. Each update takes the position
 * from the bar while the pointer is held, eases the bar towards the nearest item once it is
 * released, then stores that item's index and rescales the children. The two concrete strips
 * differ in preference key and scales, and one also clears its locks through the hook that runs
 * first.
 */
#include "hub/swipe_selectors.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/pointer.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/scrollbar.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"

namespace game::hub {
namespace {

// The share of the remaining way covered each frame, by the snap and the scales.
constexpr float easing = 0.1f;

}  // namespace

void SwipeStrip::update() {
    // Runs ahead of the item-count check, so the hook's work happens even on a strip with fewer
    // than two items.
    beforeFrame();
    platform::Transform& strip = transform();
    const std::size_t n = strip.childCount();
    // One item or none has no spacing: nothing to snap to or choose.
    if (n < 2) return;
    // Five items give d = 0.25 and h = 0.125, with centres at 0, 0.25, 0.5, 0.75 and 1.
    const float d = 1.0f / static_cast<float>(n - 1);
    const float h = d / 2.0f;
    pos.resize(n);
    for (std::size_t i = 0; i < n; ++i) pos[i] = static_cast<float>(i) * d;

    platform::GameObject* barObject = scrollbar.get();
    platform::ui::Scrollbar* bar = barObject != nullptr ? barObject->getComponent<platform::ui::Scrollbar>() : nullptr;
    const platform::input::Pointer* pointer = engine().service<platform::input::Pointer>();
    const bool held = pointer != nullptr && pointer->held();
    if (held) {
        // Written only while held, so after release the choice stays fixed while the bar glides to
        // it.
        if (bar != nullptr) scroll_pos = bar->value();
    } else if (bar != nullptr) {
        for (std::size_t i = 0; i < n; ++i)
            if (pos[i] - h < scroll_pos && scroll_pos < pos[i] + h) bar->setValue(bar->value() + (pos[i] - bar->value()) * easing);
    }

    platform::PrefsStore* store = engine().service<platform::PrefsStore>();
    for (std::size_t i = 0; i < n; ++i) {
        // Strict on both sides: a position exactly midway between two items matches neither,
        // leaving the previous choice and scales as they were.
        if (!(pos[i] - h < scroll_pos && scroll_pos < pos[i] + h)) continue;
        chosen_ = static_cast<int>(i);
        if (store != nullptr) store->setInt(tuning_.key, chosen_);
        for (std::size_t j = 0; j < n; ++j) {
            platform::Transform& item = strip.child(j);
            const float target = j == i ? tuning_.chosenScale : tuning_.otherScale;
            const platform::Vec3 now = item.localScale();
            // A worlds item growing from 0.75 towards 1 reaches 0.775 after one frame.
            item.setLocalScale({now.x + (target - now.x) * easing, now.y + (target - now.y) * easing, 0.0f});
        }
    }
}

void SwipeStrip::describe(nlohmann::json& out) const {
    out["scroll_pos"] = scroll_pos;
    out["chosen"] = chosen_;
}

swipeMenu::swipeMenu() : SwipeStrip({progress::key::selectedworld, 1.0f, 0.75f}) {}

swipe_menu::swipe_menu() : SwipeStrip({progress::key::selectedCharacter, 100.0f, 50.0f}) {}

void swipe_menu::hideUnlockedLocks() {
    const platform::PrefsStore* store = engine().service<platform::PrefsStore>();
    if (store == nullptr) return;
    const platform::Ref<platform::GameObject>* locks[] = {&theLockImage1, &theLockImage2, &theLockImage3};
    // Runner 0 has no lock, hence the index shifted by one.
    for (int runner = 1; runner <= 3; ++runner) {
        if (progress::readLive(*store, progress::Family::characterUnlocked, runner) != 1) continue;
        if (platform::GameObject* lock = locks[runner - 1]->get()) lock->setActive(false);
    }
}

}  // namespace game::hub
