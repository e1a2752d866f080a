/*
 * Builds small worlds, steps them once and checks how component state appears in the JSON dump. A
 * component describes its fields to a writer, and the dump stores them at the same index as the
 * component's name. The tests find an object by path and then read its fields by that index, first
 * for a made-up component with every kind of field, then for real widgets.
 */
#include "app/headless/WorldDump.h"

#include "engine/core/FieldWriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace veradell::test {

using namespace app;

namespace {

// Describes one field of every kind a writer takes.
class Gauge : public engine::ComponentOf<Gauge> {
public:
    // The values are picked to expose conversions: a negative integer for the sign, and 0.1f
    // because widening it to a double gives 0.10000000149011612.
    void describe(engine::FieldWriter& out) const override {
        out.boolean("on", true);
        out.integer("count", -3);
        out.number("level", 0.1f);
        out.text("label", "fuel");
        out.vector("offset", {1.0f, 2.0f, 3.0f});
        out.rotation("turn", engine::Quat::identity());
    }
};

// Returns a reference into the dump, so the dump has to outlive it. Without a match the test is
// marked as failed and a null value returned; it is static so that the reference stays valid.
const nlohmann::json& objectAt(const nlohmann::json& dump, const std::string& path) {
    for (const nlohmann::json& object : dump["objects"])
        if (object["path"] == path) return object;
    static const nlohmann::json none;
    ADD_FAILURE() << "no object " << path;
    return none;
}

TEST(WorldDump, eachComponentsFieldsFollowItsNameWithTheirTypes) {
    TestWorld tw;
    tw->createObject("Tank").addComponent<Gauge>();
    tw.step();

    const nlohmann::json dump = dumpWorld(tw.world());
    const nlohmann::json& tank = objectAt(dump, "/Tank");
    EXPECT_EQ(tank["components"], nlohmann::json({"Transform", "Gauge"}));
    // Checked with an assert because the lines below index into the array.
    ASSERT_EQ(tank["fields"].size(), 2u);
    EXPECT_EQ(tank["fields"][0], nlohmann::json::object()); // a component that describes nothing
    const nlohmann::json& gauge = tank["fields"][1];
    EXPECT_TRUE(gauge["on"].is_boolean());
    EXPECT_TRUE(gauge["count"].is_number_integer());
    EXPECT_EQ(gauge["count"], -3);
    EXPECT_TRUE(gauge["level"].is_number_float());
    EXPECT_EQ(gauge["level"].dump(), "0.1"); // the float as written, not its double's tail
    EXPECT_EQ(gauge["label"], "fuel");
    EXPECT_EQ(gauge["offset"], nlohmann::json({1.0, 2.0, 3.0}));
    // The order is x, y, z, w, so the identity's 1 comes last.
    EXPECT_EQ(gauge["turn"], nlohmann::json({0.0, 0.0, 0.0, 1.0}));
}

TEST(WorldDump, widgetsShowTheirTextAndValues) {
    TestWorld tw;
    engine::SceneObject& canvas = tw->createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::SceneObject& label = tw->createObject("Label", &canvas.transform());
    label.addComponent<engine::RectTransform>();
    // The markup separates the two fields checked below: the text as set and the text as shown,
    // without its tags.
    label.addComponent<engine::Text>().text = "<b>Hola</b> mundo";
    engine::SceneObject& volume = tw->createObject("Volume", &canvas.transform());
    volume.addComponent<engine::RectTransform>();
    auto& slider = volume.addComponent<engine::Slider>();
    slider.setValue(0.75f);
    // Switched off here and left alone on the toggle, so both states of the field are seen.
    slider.interactable = false;
    engine::SceneObject& music = tw->createObject("Music", &canvas.transform());
    music.addComponent<engine::RectTransform>();
    music.addComponent<engine::Toggle>().setIsOn(false);
    tw.step();

    const nlohmann::json dump = dumpWorld(tw.world());
    // Index 2 is the widget itself, after the Transform and the RectTransform added before it.
    const nlohmann::json& text = objectAt(dump, "/Canvas/Label")["fields"][2];
    EXPECT_EQ(text["text"], "<b>Hola</b> mundo");
    EXPECT_EQ(text["shown"], "Hola mundo");
    const nlohmann::json& sliderFields = objectAt(dump, "/Canvas/Volume")["fields"][2];
    // 0.75 has an exact binary form, so it compares equal without a tolerance.
    EXPECT_EQ(sliderFields["value"], 0.75);
    EXPECT_EQ(sliderFields["interactable"], false);
    const nlohmann::json& toggle = objectAt(dump, "/Canvas/Music")["fields"][2];
    EXPECT_EQ(toggle["isOn"], false);
    EXPECT_EQ(toggle["interactable"], true);
}

} // namespace
} // namespace veradell::test
