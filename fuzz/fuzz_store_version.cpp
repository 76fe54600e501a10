// The store page scrape and the version verdict, on a hostile page and any installed
// version string.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/text/utf8.h"
#include "fuzz/fuzz_reset.h"
#include "game/store/store_version.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_store_version: %s\n", what);
  std::abort();
}

// Accepts Z, a full stop, ASCII digits and the Hangul syllables U+AC00 to U+D7A3.
bool IsVersionCharacter(char32_t c) {
  return c == U'Z' || c == U'.' || (c >= U'0' && c <= U'9') || (c >= 0xAC00 && c <= 0xD7A3);
}

}  // namespace

// Checks the scrape on its own, then rebuilds the verdict from ScrapeStoreVersion and MajorMinor
// and compares it with what JudgeStoreVersion says.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::ResetClassWideState();
  FuzzedDataProvider input(data, size);
  // At most 32 bytes become the installed version and whatever is left becomes the page, so one
  // input drives both.
  const std::string installed = input.ConsumeRandomLengthString(32);
  const std::string page = input.ConsumeRemainingBytesAsString();

  const std::optional<std::string> scraped = tb::ScrapeStoreVersion(page);
  if (scraped) {
    // Only version characters survive the scrape, so what it returns is clean UTF-8.
    const std::u32string points = tb::DecodeUtf8(*scraped);
    for (char32_t c : points)
      if (!IsVersionCharacter(c)) Fail("the scrape kept a character outside the version set");
    // Encoding the decoded points must give back the same bytes, which a character cut in half
    // would not.
    if (tb::EncodeUtf8(points) != *scraped) Fail("the scrape returned malformed UTF-8");
  }

  const tb::VersionVerdict verdict = tb::JudgeStoreVersion(installed, page);
  const std::optional<std::string> mine = tb::MajorMinor(installed);
  const std::optional<std::string> shown = scraped ? tb::MajorMinor(*scraped) : std::nullopt;
  // Unknown stands unless both versions yield a major and minor part; only then does equality
  // choose between the other two.
  tb::VersionVerdict expected = tb::VersionVerdict::Unknown;
  if (mine && shown)
    expected =
        *mine == *shown ? tb::VersionVerdict::SameVersion : tb::VersionVerdict::UpdateAvailable;
  if (verdict != expected) Fail("the verdict disagrees with the scrape");
  return 0;
}
