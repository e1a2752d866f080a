#pragma once

#include <cstdint>

namespace veradell::game {

// The record kept in the save file. The field order is part of the file
// format; the second constructor takes its arguments in another order.
struct SaveData {
    std::int32_t Level = 0;
    std::int32_t Hungry = 0;
    std::int32_t Kills = 0;
    float Coins = 0.0f;
    std::int32_t day = 0;

    SaveData() = default;
    SaveData(std::int32_t level, float coins, std::int32_t hungry, std::int32_t kills, std::int32_t dayNumber)
        : Level(level), Hungry(hungry), Kills(kills), Coins(coins), day(dayNumber) {}

    bool operator==(const SaveData&) const = default;
};

} // namespace veradell::game
