#pragma once

#include "Mesh.h"

#include <string>
#include <vector>

namespace humanoids {

// Something a character creator puts on a body: one mesh on the shared rig.
struct Accessory {
    std::string kind;  // "hair", "hat", "wings" or "backpack"
    std::string style; // the file is models/<kind>_<style>.glb
    std::string material;
    Vec3 colour;
    Mesh mesh;
};

std::vector<Accessory> buildAccessories();

} // namespace humanoids
