#pragma once

#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace veradell::test {

using namespace engine;

// A world with the UI system on a 1280×720 screen, where a default canvas
// maps one unit to one pixel.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() { world.service<DeviceInfo>().setScreenSize(1280, 720); }

    UiSystem& ui() { return world.system<UiSystem>(); }

    SceneObject& canvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        SceneObject& object = world.createObject(name);
        object.addComponent<Canvas>().sortingOrder = sortingOrder;
        return object;
    }

    // A widget anchored at a point of its parent (centre by default), pivot in its middle.
    RectTransform& widget(const std::string& name, SceneObject& parent, Vec2 position, Vec2 size,
                          Vec2 anchor = {0.5f, 0.5f}) {
        SceneObject& object = world.createObject(name, &parent.transform());
        auto& rect = object.addComponent<RectTransform>();
        rect.anchorMin = anchor;
        rect.anchorMax = anchor;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }

    Button& button(const std::string& name, SceneObject& parent, Vec2 position, Vec2 size = {100.0f, 40.0f}) {
        SceneObject& object = widget(name, parent, position, size).object();
        object.addComponent<Image>();
        return object.addComponent<Button>();
    }

    TestWorld tw;
    World& world = tw.world();
};

} // namespace veradell::test
