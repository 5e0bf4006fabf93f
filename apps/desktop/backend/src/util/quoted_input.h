#pragma once

#include <string>
#include <string_view>

namespace qm {

// Outside input (a path, a name, a date as the page sent it) made safe to place inside a
// text: each control character (U+0000 to U+001F and U+007F) becomes its "\u00XX" escape,
// so a NUL cannot cut the text short where it meets a C string and a line break cannot
// start a line of its own. Everything else stays as it is.
std::string quoted_input(std::string_view input);

}  // namespace qm
