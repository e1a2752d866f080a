/*
 * Holds two fixed colour tables, each built on its first call and then shared by reference, and a
 * lookup by exact name in the clothing table.
 */
#include "Palette.h"

#include <stdexcept>

namespace humanoids {

// Order matters: run in main.cpp takes the front entry, "light", as the Skin colour of both
// bodies.
const std::vector<NamedColour>& skinTones() {
    static const std::vector<NamedColour> tones{
        {"light", {0.93f, 0.76f, 0.62f}}, {"fair", {0.98f, 0.85f, 0.74f}}, {"tan", {0.80f, 0.58f, 0.42f}},
        {"brown", {0.60f, 0.40f, 0.27f}}, {"dark", {0.38f, 0.24f, 0.16f}},
    };
    return tones;
}

const std::vector<NamedColour>& clothingColours() {
    static const std::vector<NamedColour> colours{
        {"white", {0.92f, 0.92f, 0.90f}},  {"red", {0.75f, 0.15f, 0.15f}},    {"pink", {0.90f, 0.50f, 0.65f}},
        {"orange", {0.90f, 0.50f, 0.15f}}, {"yellow", {0.92f, 0.80f, 0.25f}}, {"green", {0.25f, 0.55f, 0.30f}},
        {"blue", {0.20f, 0.40f, 0.80f}},   {"navy", {0.12f, 0.16f, 0.35f}},   {"purple", {0.45f, 0.25f, 0.60f}},
        {"brown", {0.40f, 0.26f, 0.15f}},  {"grey", {0.50f, 0.50f, 0.52f}},   {"black", {0.10f, 0.10f, 0.11f}},
    };
    return colours;
}

// Both tables have a "brown"; this one searches clothing alone, so it gives 0.40, 0.26, 0.15.
Vec3 clothingColour(const std::string& name) {
    for (const NamedColour& c : clothingColours())
        if (c.name == name) return c.colour;
    throw std::invalid_argument("no clothing colour named " + name);
}

} // namespace humanoids
