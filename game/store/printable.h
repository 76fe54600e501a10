#pragma once

#include <string>
#include <string_view>

namespace tb {

// Feed text fit for one log line: control characters (C0, DEL) removed, so a hostile
// feed cannot forge or break lines of the log.
std::string Printable(std::string_view text);

}  // namespace tb
