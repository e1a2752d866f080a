#pragma once

#include <string>
#include <string_view>

namespace veradell::game {

// A downloaded text made fit to show as it is: bytes that are not UTF-8
// become U+FFFD, line ends become "\n", and control characters other than
// newlines and tabs are left out. Markup stays as written; the widget that
// shows it must not read markup (richText off).
std::string newsPlainText(std::string_view body);

} // namespace veradell::game
