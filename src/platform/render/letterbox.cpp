#include "platform/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

Letterbox::Letterbox(int outputWidth, int outputHeight, SafeInsets insets)
    : outputWidth_(std::max(outputWidth, 1)), outputHeight_(std::max(outputHeight, 1)) {
    const float width = static_cast<float>(outputWidth_);
    const float height = static_cast<float>(outputHeight_);
    width_ = std::clamp(referenceHeight * width / height, narrowestWidth, widestWidth);
    scale_ = std::min(width / width_, height / referenceHeight);
    // Whole pixels for the viewport so any bars have crisp edges.
    const float viewWidth = std::min(width, std::round(width_ * scale_));
    const float viewHeight = std::min(height, std::round(referenceHeight * scale_));
    viewport_ = ScreenRect{std::floor((width - viewWidth) / 2.0f), std::floor((height - viewHeight) / 2.0f),
                           viewWidth, viewHeight};

    // Insets count from the output's edges; a bar already keeps its side clear.
    auto inside = [&](float inset, float bar) { return std::max(0.0f, (std::max(inset, 0.0f) - bar) / scale_); };
    float left = inside(insets.left, viewport_.x);
    float right = inside(insets.right, width - viewport_.right());
    float top = inside(insets.top, viewport_.y);
    float bottom = inside(insets.bottom, height - viewport_.bottom());
    // Insets that would leave less than half the screen are a mistake: they shrink
    // in proportion until the middle half stays.
    auto keepHalf = [](float& low, float& high, float extent) {
        const float most = extent / 2.0f;
        if (low + high > most) {
            const float factor = most / (low + high);
            low *= factor;
            high *= factor;
        }
    };
    keepHalf(left, right, width_);
    keepHalf(top, bottom, referenceHeight);
    safe_ = ScreenRect{left, top, width_ - left - right, referenceHeight - top - bottom};
}

ScreenPoint Letterbox::toOutput(ScreenPoint reference) const {
    return ScreenPoint{viewport_.x + reference.x * scale_, viewport_.y + reference.y * scale_};
}

ScreenRect Letterbox::toOutput(const ScreenRect& reference) const {
    const ScreenPoint origin = toOutput(ScreenPoint{reference.x, reference.y});
    return ScreenRect{origin.x, origin.y, reference.w * scale_, reference.h * scale_};
}

ScreenPoint Letterbox::toReference(ScreenPoint output) const {
    return ScreenPoint{(output.x - viewport_.x) / scale_, (output.y - viewport_.y) / scale_};
}

}  // namespace platform::render
