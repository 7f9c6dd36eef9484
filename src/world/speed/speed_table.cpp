#include "world/speed/speed_table.h"

#include <array>
#include <cmath>
#include <limits>

namespace game::speed {
namespace {

struct Band {
    int upTo;  // the band's last metre, inclusive
    float normal;
    float slow;
};

// The steps are uneven on purpose (9.85 after 9.75, 10.5 after 10.2, 11.3
// after 11.1) and three bands are wider than 50 m.
constexpr std::array<Band, 23> bands = {{
    {50, 7.0f, 6.0f},       {100, 7.5f, 6.5f},      {150, 7.75f, 6.75f},    {200, 8.0f, 7.0f},
    {250, 8.25f, 7.25f},    {300, 8.5f, 7.5f},      {350, 8.75f, 7.75f},    {400, 9.0f, 8.0f},
    {450, 9.25f, 8.25f},    {500, 9.5f, 8.5f},      {550, 9.75f, 8.75f},    {600, 9.85f, 8.85f},
    {650, 10.0f, 9.0f},     {750, 10.1f, 9.1f},     {1000, 10.2f, 9.2f},    {1050, 10.5f, 9.5f},
    {1100, 10.6f, 9.6f},    {1150, 10.7f, 9.7f},    {1200, 10.8f, 9.8f},    {1250, 10.9f, 9.9f},
    {1300, 11.0f, 10.0f},   {1400, 11.1f, 10.1f},   {1450, 11.3f, 10.3f},
}};
constexpr Band lastBand = {std::numeric_limits<int>::max(), 11.4f, 10.4f};  // 1451 and more

constexpr int landCapFrom = 1001;
constexpr float landCapSpeed = 10.5f;

const Band& bandOf(int distance) {
    for (const Band& band : bands)
        if (distance <= band.upTo) return band;
    return lastBand;
}

}  // namespace

int roundedDistance(float meterCounter) {
    if (std::isnan(meterCounter)) return 0;
    // Half-way values round away from zero, as the distance text does; the
    // run's distances are multiples of 0.4 m, so none is ever exactly half-way.
    const double rounded = std::round(static_cast<double>(meterCounter));
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

float bandSpeed(int distance, bool slowDown) {
    const Band& band = bandOf(distance);
    return slowDown ? band.slow : band.normal;
}

float landSpeed(int distance, bool slowDown) {
    if (!slowDown && distance >= landCapFrom) return landCapSpeed;
    return bandSpeed(distance, slowDown);
}

}  // namespace game::speed
