// Writes the game's people into <assets>/models/: the two bodies, the
// accessories, the animation clips and the catalogue that lists them.
#include "Accessories.h"
#include "Body.h"
#include "Clips.h"
#include "FaceTexture.h"
#include "GltfFile.h"
#include "Palette.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iostream>

namespace humanoids {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json colourJson(Vec3 c) { return json::array({c.x, c.y, c.z}); }

// Keeps the table's order, so the skin tone used on the bodies is also the first one in the
// catalogue.
json paletteJson(const std::vector<NamedColour>& colours) {
    json list = json::array();
    for (const NamedColour& c : colours) list.push_back({{"name", c.name}, {"color", colourJson(c.colour)}});
    return list;
}

// What the catalogue says about one written file; run collects these in writing order and fileJson
// converts them at the end.
struct Written {
    std::string file; // relative to the assets folder
    std::string kind;
    std::string style;
    std::vector<std::string> materials;
    std::size_t triangles = 0;
};

json fileJson(const Written& w) {
    return {
        {"file", w.file}, {"kind", w.kind}, {"style", w.style}, {"materials", w.materials}, {"triangles", w.triangles}};
}

Written writeModel(const fs::path& assets, const std::string& kind, const std::string& style, const Mesh& mesh,
                   const std::vector<Material>& materials, const std::vector<std::uint8_t>& facePng) {
    // Bodies are named by style alone, so "girl" becomes models/girl.glb; other kinds get kind,
    // underscore, style. Two models with the same kind and style would share one path.
    std::string stem = kind == "body" ? style : kind + "_" + style;
    GltfFile file(stem);
    file.setMesh(mesh, materials, facePng);
    // The same relative path goes into the catalogue and, joined to the assets folder, names the
    // file on disk, so the two cannot differ.
    Written w{"models/" + stem + ".glb", kind, style, {}, mesh.triangleCount()};
    file.write(assets / w.file);
    for (const Material& m : materials) w.materials.push_back(m.name);
    return w;
}

void run(const fs::path& assets) {
    fs::create_directories(assets / "models");
    const std::vector<std::uint8_t> face = faceTexturePng();
    const Vec3 skin = skinTones().front().colour;
    std::vector<Written> written;

    written.push_back(writeModel(assets, "body", "girl", buildBody(BodyKind::Girl),
                                 {{"Skin", skin, true},
                                  {"Shirt", clothingColour("white"), false},
                                  {"Skirt", clothingColour("red"), false},
                                  {"Shoes", clothingColour("black"), false}},
                                 face));
    written.push_back(writeModel(assets, "body", "boy", buildBody(BodyKind::Boy),
                                 {{"Skin", skin, true},
                                  {"Shirt", clothingColour("blue"), false},
                                  {"Trousers", clothingColour("navy"), false},
                                  {"Shoes", clothingColour("brown"), false}},
                                 face));
    // Each accessory has a single material and passes an empty face image.
    for (const Accessory& a : buildAccessories())
        written.push_back(writeModel(assets, a.kind, a.style, a.mesh, {{a.material, a.colour, false}}, {}));

    GltfFile animations("animations");
    animations.addClips(clipRecipes());
    animations.write(assets / "models/animations.glb");
    // The clip file carries no mesh from here, so it is listed with no materials and zero
    // triangles.
    written.push_back({"models/animations.glb", "animations", "humanoid", {}, 0});

    json catalogue;
    // Set to an array explicitly, so the key holds a list even before anything is pushed.
    catalogue["files"] = json::array();
    for (const Written& w : written) catalogue["files"].push_back(fileJson(w));
    catalogue["skinTones"] = paletteJson(skinTones());
    catalogue["clothingColours"] = paletteJson(clothingColours());
    catalogue["clips"] = json::array();
    // Lengths are rounded to three decimals: 1.23456 becomes 1234.56, then 1235, then 1.235.
    for (const ClipRecipe& clip : clipRecipes())
        catalogue["clips"].push_back(
            {{"name", clip.name}, {"length", std::round(clip.length * 1000.0) / 1000.0}, {"loop", clip.loop}});
    std::ofstream out(assets / "models/catalogue.json");
    out << catalogue.dump(2) << '\n';
    // A failed open leaves the stream in a failed state too, so this one check after writing also
    // covers a path that could not be opened.
    if (!out) throw std::runtime_error("could not write " + (assets / "models/catalogue.json").string());
}

} // namespace
} // namespace humanoids

// Exit status is 2 for a wrong argument count, 1 when run throws a standard exception, whose
// message goes to stderr, and 0 on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: veradell_humanoids ASSETS_FOLDER\n";
        return 2;
    }
    try {
        humanoids::run(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "veradell_humanoids: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
