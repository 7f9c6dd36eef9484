/*
 * Small per-frame animations that add up the game's delta time and write the result into the
 * object's RectTransform, and for the runner into its Image as well. The cloud moves by steps from
 * wherever it is, while the swaying and breathing objects are placed afresh each frame from a rest
 * position recorded in start(), so start() has to run before update(). Both of those take their
 * curve from the same sine helper. Each describe() puts the component's current state into JSON.
 */
#include "widgets/backdrop_widgets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/screen_geometry.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace widgets {
namespace {

// `phase` counts in whole turns, not radians: 0.25 starts at the crest. The sum is kept in double
// so that a long elapsed time still advances smoothly, and `period` must not be 0.
float wave(double elapsed, float period, float phase) {
    const double turns = elapsed / static_cast<double>(period) + static_cast<double>(phase);
    return static_cast<float>(std::sin(2.0 * std::numbers::pi * turns));
}

}  // namespace

void CloudDrift::update() {
    auto* rect = gameObject().getComponent<platform::ui::RectTransform>();
    if (rect == nullptr) return;
    rect->anchoredPosition.x -= speed_ * time().deltaTime();
    // The widest screen centred on this one: a narrower screen sees less of it.
    const float screenWidth = platform::render::currentScreen().width;
    // On a screen wider than widestWidth the screen's own width is used, so the cloud still turns
    // round out of sight.
    const float widest = std::max(screenWidth, platform::render::widestWidth);
    const float widestLeft = (screenWidth - widest) / 2.0f;
    const platform::render::ScreenRect shown = platform::ui::screenRectOf(gameObject());
    if (shown.x + shown.w < widestLeft) {
        // With a screen of 1000, a widest of 1600 and a cloud of 200, widestLeft is -300 and the
        // cloud wraps once its left edge is below -500; adding 1800 puts it at about 1300, the
        // widest screen's right edge. Adding rather than assigning keeps the overshoot of the last
        // step.
        rect->anchoredPosition.x += widest + shown.w;
        ++laps_;
    }
}

void CloudDrift::describe(nlohmann::json& out) const { out["drift"] = {{"speed", speed_}, {"laps", laps_}}; }

void Sway::start() {
    if (const auto* rect = gameObject().getComponent<platform::ui::RectTransform>()) base_ = rect->anchoredPosition.x;
}

void Sway::update() {
    auto* rect = gameObject().getComponent<platform::ui::RectTransform>();
    // Written as a negation so that a NaN period is turned away too, along with zero and negative
    // ones, before wave() divides by it.
    if (rect == nullptr || !(period_ > 0.0f)) return;
    elapsed_ += static_cast<double>(time().deltaTime());
    offset_ = amplitude_ * wave(elapsed_, period_, phase_);
    // Set from the base and not added to the current place, so rounding never carries the crown
    // away from where it was laid out.
    rect->anchoredPosition.x = base_ + offset_;
}

void Sway::describe(nlohmann::json& out) const { out["sway"] = offset_; }

// Every child gets an entry, even one without a usable picture, because update() uses one index
// for the strip's children, the figures and the blink frames.
void RunnerIdle::start() {
    figures_.clear();
    const platform::Transform& strip = transform();
    for (std::size_t i = 0; i < strip.childCount(); ++i) {
        Figure figure;
        const platform::Transform& item = strip.child(i);
        if (item.childCount() > 0) {
            platform::GameObject& picture = item.child(0).gameObject();
            const auto* rect = picture.getComponent<platform::ui::RectTransform>();
            const auto* image = picture.getComponent<platform::ui::Image>();
            if (rect != nullptr && image != nullptr) {
                figure.object = picture.ref();
                figure.standing = image->sprite();
                figure.baseY = rect->anchoredPosition.y;
            }
        }
        figures_.push_back(std::move(figure));
    }
}

void RunnerIdle::rest(Figure& figure) const {
    platform::GameObject* picture = figure.object.get();
    if (picture == nullptr) return;
    if (auto* rect = picture->getComponent<platform::ui::RectTransform>()) rect->anchoredPosition.y = figure.baseY;
    if (auto* image = picture->getComponent<platform::ui::Image>()) image->setSprite(figure.standing);
}

void RunnerIdle::update() {
    const platform::Transform& strip = transform();
    // Once items were added or removed, the recorded figures no longer match the children by
    // index, so nothing moves until start() has recorded them again.
    if (figures_.empty() || strip.childCount() != figures_.size()) return;
    // The chosen item is the one the strip grows towards its chosen scale.
    int chosen = 0;
    // The strict comparison leaves a tie with the earlier item, so while all scales are equal the
    // first one is chosen.
    for (std::size_t i = 1; i < figures_.size(); ++i)
        if (strip.child(i).localScale().x > strip.child(static_cast<std::size_t>(chosen)).localScale().x)
            chosen = static_cast<int>(i);
    if (chosen != idle_) {
        // Without this the runner left behind could stay lifted or with its eyes shut, since only
        // the chosen one is written below. idle_ is -1 before the first choice.
        if (idle_ >= 0) rest(figures_[static_cast<std::size_t>(idle_)]);
        idle_ = chosen;
        elapsed_ = 0.0;
    }
    elapsed_ += static_cast<double>(time().deltaTime());
    Figure& figure = figures_[static_cast<std::size_t>(idle_)];
    platform::GameObject* picture = figure.object.get();
    if (picture == nullptr) return;

    // Breathing: up and back from rest, in reference pixels whatever the item's scale.
    breath_ = breathPixels * 0.5f * (1.0f - wave(elapsed_, breathPeriod, 0.25f));
    // The quarter-turn phase makes breath_ 0 at the start and 2 at 1.4 seconds. Dividing by the
    // item's scale undoes its enlargement: at scale 1.25 the offset is 1.6, which shows as 2. A
    // scale of 0 gets no offset.
    const float scale = strip.child(static_cast<std::size_t>(idle_)).localScale().y;
    if (auto* rect = picture->getComponent<platform::ui::RectTransform>())
        rect->anchoredPosition.y = figure.baseY + (scale > 0.0f ? breath_ / scale : 0.0f);

    // A blink late in each cycle, the first a while after it is chosen.
    const double intoCycle = std::fmod(elapsed_, static_cast<double>(blinkEvery));
    // The eyes are shut from 3.46 to 3.6 seconds of each cycle.
    const bool shut = intoCycle >= static_cast<double>(blinkEvery - blinkLength);
    const std::size_t index = static_cast<std::size_t>(idle_);
    // Counts the moment of closing, not the frames spent shut, and does so even for a runner that
    // has no blink frame.
    if (shut && !blinking_) ++blinkCount_;
    blinking_ = shut;
    if (auto* image = picture->getComponent<platform::ui::Image>()) {
        // The blink list may be shorter than the strip or hold empty entries; those runners keep
        // their standing picture.
        const bool canBlink = index < blinks_.size() && blinks_[index] != nullptr;
        image->setSprite(shut && canBlink ? blinks_[index] : figure.standing);
    }
}

void RunnerIdle::describe(nlohmann::json& out) const {
    out["idle"] = {{"runner", idle_}, {"breath", breath_}, {"blinking", blinking_}, {"blinks", blinkCount_}};
}

}  // namespace widgets
