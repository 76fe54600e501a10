#pragma once

#include <optional>
#include <string>

namespace tb {

// An absolute address as the platform's own parser reads it: libcurl's on the desktop (the
// one that then fetches it), the browser's standard URL parser in the page (whose fetch
// then reads it the same way). Numeric hosts come back as the dotted quads or bracketed
// IPv6 text a resolver would read them as.
struct UrlParts {
  std::string scheme;  // lower case, without the colon
  std::string host;    // empty when the address has none
  std::string url;     // the whole address, normalised
};

// Nothing, with `*error` saying why, when the text is no absolute address (or there is no
// parser to read it).
std::optional<UrlParts> ParseUrl(const std::string& text, std::string* error);

}  // namespace tb
