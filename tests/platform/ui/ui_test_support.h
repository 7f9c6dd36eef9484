#pragma once
// The engine's assembly, headless, with its input module and UI system, a scene with one
// canvas, and helpers to put widgets on it at reference-screen positions.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input_module.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace ui_test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : assembly({.seed = 7, .assets = "/nonexistent/runner-ui-tests"}), engine(assembly.engine()),
                  input(assembly.input()), ui(assembly.ui()) {
        engine.scenes().add("ui", [](platform::Scene&) {});
        engine.scenes().load("ui");
        scene = engine.activeScene();
        canvas = &scene->createObject("Canvas");
        canvas->addComponent<platform::ui::Canvas>();
    }

    // An object on `parent` (the canvas by default) covering the reference-screen
    // rectangle x, y (top-left, y down), w, h.
    platform::GameObject& place(const std::string& name, float x, float y, float w, float h,
                                platform::GameObject* parent = nullptr) {
        platform::GameObject& object = scene->createObject(name, parent != nullptr ? *parent : *canvas);
        auto& rect = object.addComponent<platform::ui::RectTransform>();
        const platform::ui::UiFrame parentFrame = platform::ui::frameOf(parent != nullptr ? *parent : *canvas);
        const platform::render::ScreenRect parentRect = parentFrame.screenRect();
        // Anchor at the parent's top-left corner; pivot at the object's top-left.
        rect.place({0.0f, 1.0f}, {x - parentRect.x, -(y - parentRect.y)}, {w, h}, {0.0f, 1.0f});
        return object;
    }

    platform::ui::Button& button(const std::string& name, float x, float y, float w, float h,
                                 platform::GameObject* parent = nullptr) {
        platform::GameObject& object = place(name, x, y, w, h, parent);
        auto& image = object.addComponent<platform::ui::Image>();
        auto& widget = object.addComponent<platform::ui::Button>();
        widget.targetGraphic = &image;
        return widget;
    }

    void frame() { engine.runFrame(); }
    void tap(float x, float y) {
        input.pointer().tap({x, y});
        frame();
    }

    platform::assembly::EngineAssembly assembly;
    platform::Engine& engine;
    platform::input::InputModule& input;
    platform::ui::UiSystem& ui;
    platform::Scene* scene = nullptr;
    platform::GameObject* canvas = nullptr;
};

}  // namespace ui_test
