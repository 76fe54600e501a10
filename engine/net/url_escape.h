#pragma once

#include <string>
#include <string_view>

namespace tb {

// Form-style escaping for text placed inside a URL: letters, digits and "-._~" stay, a space
// becomes "+", every other byte becomes "%XX" with upper-case hex (so a literal "+" reads
// "%2B" and can never be confused with an escaped space).
std::string EscapeURL(std::string_view text);

}  // namespace tb
