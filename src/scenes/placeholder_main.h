#pragma once
// A stand-in for the main page until the real one exists: a camera, a title and
// the first start-up, enough for the runner to open a scene and the console to
// show it.

#include "platform/core/component.h"

#include <string>

namespace platform {
class Scene;
}

namespace scenes {

// A line of text the console's dump shows.
class PlaceholderText final : public platform::Component {
public:
    explicit PlaceholderText(std::string text) : text_(std::move(text)) {}
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "PlaceholderText"; }

private:
    std::string text_;
};

// What the main page does with the store when it opens: the first start-up
// of the installation (progress/first_start_up.h).
class PlaceholderMainPage final : public platform::Component {
public:
    void start() override;
    std::string typeName() const override { return "PlaceholderMainPage"; }
};

void buildPlaceholderMain(platform::Scene& scene);

}  // namespace scenes
