#pragma once

#include <string>
#include <string_view>

namespace sky {

// `text` as one line of printable text, for echoing what came from outside (an argument, a
// file's name or bytes) on a terminal. Valid UTF-8 stays as it is; control characters, C1
// controls and bytes that are not UTF-8 become escapes (\n, \t, \r, \x1b, \xff), and a
// backslash is doubled so an escape always means a byte, never text that looks like one.
std::string printableText(std::string_view text);

} // namespace sky
