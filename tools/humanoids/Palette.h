#pragma once

#include "Vec.h"

#include <string>
#include <vector>

namespace humanoids {

struct NamedColour {
    std::string name;
    Vec3 colour;
};

// The skin tones and clothing colours the bodies offer; the first skin tone
// and the named defaults are what the files themselves carry.
const std::vector<NamedColour>& skinTones();
const std::vector<NamedColour>& clothingColours();
Vec3 clothingColour(const std::string& name);

} // namespace humanoids
