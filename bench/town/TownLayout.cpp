/*
 * Turns a comma-separated town file into boxes and spawns, or throws at the first line that does
 * not fit. readTownLayout picks the kind by its prefix, and numbersAfterKind converts the rest and
 * guarantees the exact count that the indexing into v relies on.
 */
#include "TownLayout.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine::bench {
namespace {

std::vector<float> numbersAfterKind(const std::string& line, std::size_t expected, const std::string& where) {
    std::stringstream in(line);
    std::string field;
    std::getline(in, field, ',');
    std::vector<float> numbers;
    while (std::getline(in, field, ',')) {
        std::size_t used = 0;
        try {
            numbers.push_back(std::stof(field, &used));
        } catch (const std::exception&) {
            // stof throws for plain text, for an empty field as in "1,,2" and for a value beyond
            // float; a zero here sends them all to the one error that names the line.
            used = 0;
        }
        if (used == 0) throw std::runtime_error(where + ": \"" + field + "\" is not a number");
    }
    if (numbers.size() != expected)
        throw std::runtime_error(where + ": expected " + std::to_string(expected) + " numbers, found " +
                                 std::to_string(numbers.size()));
    return numbers;
}

} // namespace

TownLayout readTownLayout(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the town layout " + file.string());
    TownLayout layout;
    std::string line;
    // Skipped lines are counted too, so the number in an error matches the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const std::string where = file.string() + ":" + std::to_string(number);
        if (line.rfind("box,", 0) == 0) {
            const std::vector<float> v = numbersAfterKind(line, 7, where);
            layout.boxes.push_back({{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, v[6]});
        } else if (line.rfind("npc,", 0) == 0) {
            const std::vector<float> v = numbersAfterKind(line, 4, where);
            layout.spawns.push_back({{v[0], v[1], v[2]}, v[3]});
        } else {
            throw std::runtime_error(where + ": a line starts with box or npc");
        }
    }
    // The first box is the ground, so one is required, while a town without spawns is accepted.
    if (layout.boxes.empty()) throw std::runtime_error(file.string() + ": no boxes");
    return layout;
}

} // namespace engine::bench
