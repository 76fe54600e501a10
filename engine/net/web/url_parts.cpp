#include "engine/net/url_parts.h"

#include <emscripten/emscripten.h>

#include <vector>

namespace tb {
namespace {

// The browser's URL parser. Writes "scheme\nhost\nhref" into `out` when it fits and
// returns the bytes that needs (with the terminating zero), or -1 when the text is no
// absolute address. Host names cannot hold a line break, and the caller refuses addresses
// with control characters before they get here.
// clang-format off
EM_JS(int, tb_parse_url, (const char* text, char* out, int size), {
  var u;
  try { u = new URL(UTF8ToString(text)); } catch (e) { return -1; }
  var parts = u.protocol.slice(0, -1) + "\n" + u.hostname + "\n" + u.href;
  var needed = lengthBytesUTF8(parts) + 1;
  if (needed <= size) stringToUTF8(parts, out, size);
  return needed;
});
// clang-format on

}  // namespace

std::optional<UrlParts> ParseUrl(const std::string& text, std::string* error) {
  std::vector<char> out(text.size() * 2 + 64);
  int needed = tb_parse_url(text.c_str(), out.data(), static_cast<int>(out.size()));
  if (needed > static_cast<int>(out.size())) {
    out.resize(static_cast<size_t>(needed));
    needed = tb_parse_url(text.c_str(), out.data(), static_cast<int>(out.size()));
  }
  if (needed < 0) {
    *error = "not a valid absolute address";
    return std::nullopt;
  }
  std::string parts(out.data());
  const size_t a = parts.find('\n');
  const size_t b = a == std::string::npos ? a : parts.find('\n', a + 1);
  if (b == std::string::npos) {
    *error = "not a valid absolute address";
    return std::nullopt;
  }
  return UrlParts{parts.substr(0, a), parts.substr(a + 1, b - a - 1), parts.substr(b + 1)};
}

}  // namespace tb
