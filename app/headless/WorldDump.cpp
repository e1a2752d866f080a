/*
 * Writes a snapshot of the world's objects as JSON. The world is walked object by object, and each
 * component describes its fields to a writer that gathers them into a JSON object. The whole text
 * is built in memory before the file is replaced, so a failure while building it leaves an earlier
 * dump as it was.
 */
#include "app/headless/WorldDump.h"

#include "engine/core/FieldWriter.h"
#include "engine/core/World.h"
#include "engine/platform/FileAccess.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace app {
namespace {

nlohmann::json vector3(engine::Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// The double that prints as the float's shortest form: 0.1f is written 0.1,
// not 0.10000000149011612.
double shortest(float value) {
    // to_chars picks the fewest digits for a float, and strtod reads them back as a double, which
    // then prints with those same digits. strtod needs a terminator, hence the string. Infinity
    // and NaN come through as such, and the JSON library prints them as null.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::strtod(std::string(text, result.ptr).c_str(), nullptr);
}

// Collects one component's described fields as a JSON object.
class JsonFieldWriter : public engine::FieldWriter {
public:
    // Fields are keyed by name: a name described twice keeps the later value, and the library
    // sorts the keys, so the order of description is lost.
    void boolean(std::string_view name, bool value) override { m_fields[std::string(name)] = value; }
    void integer(std::string_view name, int value) override { m_fields[std::string(name)] = value; }
    void number(std::string_view name, float value) override { m_fields[std::string(name)] = shortest(value); }
    void text(std::string_view name, const std::string& value) override { m_fields[std::string(name)] = value; }
    void vector(std::string_view name, engine::Vec3 value) override {
        m_fields[std::string(name)] = nlohmann::json::array({shortest(value.x), shortest(value.y), shortest(value.z)});
    }
    void rotation(std::string_view name, engine::Quat value) override {
        m_fields[std::string(name)] =
            nlohmann::json::array({shortest(value.x), shortest(value.y), shortest(value.z), shortest(value.w)});
    }

    // Empties the writer, so each component gets a fresh one.
    nlohmann::json take() { return std::move(m_fields); }

private:
    // Starts as an object so that a component with nothing to describe gives {} rather than null.
    nlohmann::json m_fields = nlohmann::json::object();
};

nlohmann::json describedFields(const engine::Component& component) {
    JsonFieldWriter writer;
    component.describe(writer);
    return writer.take();
}

} // namespace

nlohmann::json dumpWorld(const engine::World& world) {
    nlohmann::json objects = nlohmann::json::array();
    world.forEachObject([&](engine::SceneObject& object) {
        nlohmann::json components = nlohmann::json::array();
        nlohmann::json fields = nlohmann::json::array();
        // Both arrays grow together, even for a component without fields, which keeps their
        // indexes matched.
        for (const auto& component : object.components()) {
            components.push_back(component->className());
            fields.push_back(describedFields(*component));
        }
        // The library turns a braced list of pairs that start with strings into an object. The two
        // arrays are made anew for each object, so they can be moved.
        objects.push_back({{"path", object.path()},
                           {"active", object.activeInHierarchy()},
                           {"position", vector3(object.transform().position())},
                           {"euler", vector3(object.transform().eulerAngles())},
                           {"components", std::move(components)},
                           {"fields", std::move(fields)}});
    });
    return {{"frame", world.time().frameCount},
            {"time", world.time().sinceStart},
            {"scene", world.scenes().activeSceneName()},
            {"objects", std::move(objects)}};
}

void writeDump(const engine::World& world, const std::filesystem::path& file) {
    // Indented by two spaces. The library throws here when a string isn't valid UTF-8, before the
    // file is touched.
    const std::string text = dumpWorld(world).dump(2) + "\n";
    if (std::string error = engine::writeFileAtomically(file, text); !error.empty())
        throw std::runtime_error("cannot write the dump file " + file.string() + ": " + error);
}

} // namespace app
