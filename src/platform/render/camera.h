#pragma once
// The camera of a scene: the world is seen from its object's position (x, y; z
// is ignored), `orthographicSize` metres above and below the centre. Moving its
// object moves the view (the camera shake sets its position every frame).
//
// The render module uses the first active, enabled camera it knows, preferring
// the active scene's; with none it looks at the origin with the default size.

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/render/world_view.h"

namespace platform::render {

class Camera : public Component {
public:
    float orthographicSize() const { return orthographicSize_; }
    // A size of zero or less is refused (logged); the camera keeps its size.
    void setOrthographicSize(float size);

    // What the screen shows where no sprite is.
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color color) { background_ = color; }

    WorldView view() const;

    void onEnable() override;
    void onDisable() override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "Camera"; }

private:
    float orthographicSize_ = WorldView::defaultOrthographicSize;
    Color background_ = Color::fromBytes(49, 77, 121);
};

}  // namespace platform::render
