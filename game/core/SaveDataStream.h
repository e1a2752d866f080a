#pragma once

#include "game/core/SaveData.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace veradell::game {

// The save file's bytes: one SaveData record as a binary serialisation
// stream (a header, the library and class records, the five values, the
// end record). The reader accepts exactly that layout and builds nothing
// else from a file, so a foreign or damaged file can never become an object.
class SaveDataStream {
public:
    static constexpr std::size_t kSize = 175;

    struct ReadResult {
        std::optional<SaveData> data;
        std::string error; // the offset and record field that did not match
    };

    static std::vector<std::uint8_t> write(const SaveData& data);
    static ReadResult read(std::span<const std::uint8_t> bytes);
};

} // namespace veradell::game
