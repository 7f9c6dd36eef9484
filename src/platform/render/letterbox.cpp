#include "platform/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

Letterbox::Letterbox(int outputWidth, int outputHeight)
    : outputWidth_(std::max(outputWidth, 1)), outputHeight_(std::max(outputHeight, 1)) {
    const float width = static_cast<float>(outputWidth_);
    const float height = static_cast<float>(outputHeight_);
    scale_ = std::min(width / referenceWidth, height / referenceHeight);
    // Whole pixels for the viewport so the bars have crisp edges.
    const float viewWidth = std::round(referenceWidth * scale_);
    const float viewHeight = std::round(referenceHeight * scale_);
    viewport_ = ScreenRect{std::floor((width - viewWidth) / 2.0f), std::floor((height - viewHeight) / 2.0f),
                           viewWidth, viewHeight};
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
