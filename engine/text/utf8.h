#pragma once

#include <string>
#include <string_view>

namespace tb {

// UTF-8 to code points. A malformed sequence becomes one U+FFFD per maximal ill-formed
// subpart (the Unicode recommendation), so hostile bytes never shift what follows.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// `text` as valid UTF-8: malformed sequences become U+FFFD as DecodeUtf8 reads them.
std::string ValidUtf8(std::string_view text);

// Text from outside (a feed, an address) made safe for one log line: C0 and C1 controls,
// DEL, line and paragraph separators and the bidirectional overrides are removed, so no
// feed can break a line or disguise what the log says. Malformed UTF-8 becomes U+FFFD.
std::string StripControlCharacters(std::string_view text);

// Input quoted in a message: as StripControlCharacters, cut to its first `most` characters
// with "…" after them, so no input, however long, makes a long message.
std::string Abridged(std::string_view text, size_t most = 80);

}  // namespace tb
