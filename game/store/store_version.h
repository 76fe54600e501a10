#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tb {

// What a store page says about the installed version.
enum class VersionVerdict {
  // Nothing to conclude (no "Current Version", fewer than 100 characters from it to the
  // end of the page, or a version of fewer than two dot-separated parts): nothing is
  // invoked and nothing deleted.
  Unknown,
  // major.minor differ: the caller's callback runs once.
  UpdateAvailable,
  // major.minor agree: a stored "SHOW_UPDATEPOPUP_TIME" is deleted.
  SameVersion,
};

// The version text of a store page: the 100 code points starting at the first
// "Current Version", markup tags removed, then everything but 'Z', '.', ASCII digits and
// Hangul syllables (U+AC00..U+D7A3). Empty when fewer than 100 code points remain from
// there.
std::optional<std::string> ScrapeStoreVersion(std::string_view page);

// "a.b" from the first two dot-separated parts ("1.2.5" gives "1.2", ".5" gives ".5");
// empty with fewer than two parts.
std::optional<std::string> MajorMinor(std::string_view version);

VersionVerdict JudgeStoreVersion(std::string_view installedVersion, std::string_view page);

}  // namespace tb
