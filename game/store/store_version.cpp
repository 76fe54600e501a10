/*
 * Compares an installed version with the one scraped from a store page's HTML. The page is cut at
 * a marker, stripped of tags and filtered down to version characters; both versions are then
 * reduced to major.minor and tested for equality. A step that cannot produce a value returns
 * nullopt, which JudgeStoreVersion turns into Unknown.
 */
#include "game/store/store_version.h"

#include "engine/text/utf8.h"

namespace tb {
namespace {

constexpr size_t kScrapeLength = 100;

// Drops every "<...>" that closes; a '<' with no '>' after it is plain text.
std::u32string RemoveTags(std::u32string_view text) {
  std::u32string out;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == U'<') {
      size_t close = text.find(U'>', at + 1);
      // Given "a<b>c" the result is "ac"; given "a<b" all three characters stay.
      if (close != std::u32string_view::npos) {
        at = close + 1;
        continue;
      }
    }
    out += text[at++];
  }
  return out;
}

bool IsVersionCharacter(char32_t c) {
  return c == U'Z' || c == U'.' || (c >= U'0' && c <= U'9') || (c >= 0xAC00 && c <= 0xD7A3);
}

}  // namespace

std::optional<std::string> ScrapeStoreVersion(std::string_view page) {
  size_t start = page.find("Current Version");
  if (start == std::string_view::npos) return std::nullopt;
  // Decoded before the cut, so the length counts code points and no character is split.
  std::u32string rest = DecodeUtf8(page.substr(start));
  if (rest.size() < kScrapeLength) return std::nullopt;
  std::u32string kept;
  // The cut comes before the tags are removed, so markup uses up part of the 100 code points. The
  // marker's own letters fall to the filter, as none of them is a 'Z'.
  for (char32_t c : RemoveTags(std::u32string_view(rest).substr(0, kScrapeLength))) {
    if (IsVersionCharacter(c)) kept += c;
  }
  return EncodeUtf8(kept);
}

std::optional<std::string> MajorMinor(std::string_view version) {
  size_t first = version.find('.');
  if (first == std::string_view::npos) return std::nullopt;
  size_t second = version.find('.', first + 1);
  // For "1.2.5" the dots are at 1 and 3, so one character is taken, "2". With a single dot the
  // rest of the text is the minor part.
  std::string_view minor = version.substr(
      first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
  return std::string(version.substr(0, first)) + "." + std::string(minor);
}

VersionVerdict JudgeStoreVersion(std::string_view installedVersion, std::string_view page) {
  std::optional<std::string> store = ScrapeStoreVersion(page);
  if (!store) return VersionVerdict::Unknown;
  std::optional<std::string> installed = MajorMinor(installedVersion);
  std::optional<std::string> shown = MajorMinor(*store);
  if (!installed || !shown) return VersionVerdict::Unknown;
  // Compared as text, not as numbers: "1.1" and "1.10" differ.
  return *installed == *shown ? VersionVerdict::SameVersion : VersionVerdict::UpdateAvailable;
}

}  // namespace tb
