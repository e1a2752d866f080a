#pragma once

#include "engine/core/DateTime.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veradell::game {

// One listed classmate's birthday.
struct BirthdayData {
    // The opposite numbering of CharacterGenere, as the roster's.
    enum class Gender { Boy = 0, Girl = 1 };

    std::string name;
    Gender gender = Gender::Boy;
    int Year = 0; // year of birth; shown nowhere
    int Month = 1;
    int Day = 1;
    // Whether the entry may be greeted.
    bool enable = true;
};

// The birthday list, in file order.
struct Birthday {
    std::vector<BirthdayData> BirtdayList;

    // Whether any entry falls on that day and month, enabled or not.
    bool FindBirthday(const engine::DateTime& dateTime) const;
    // The first enabled entry on that day and month.
    std::optional<BirthdayData> GetCurrentBirthday(const engine::DateTime& dateTime) const;
};

// The list held by a birthday file's text: {"BirtdayList": [records]}. A
// record with a wrong or unknown field is logged as an error naming the file,
// the record and the field, and left out; the others are kept. `file` names
// the file in messages.
Birthday parseBirthday(std::string_view text, std::string_view file);

// The birthday file at `path` under the assets; an empty list, and logged,
// when it cannot be read.
std::shared_ptr<const Birthday> loadBirthday(std::string_view path);

} // namespace veradell::game
