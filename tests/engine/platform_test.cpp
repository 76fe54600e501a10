/*
 * Checks the layer that passes addresses and share requests to the outside world: the address
 * filter, the openers that apply it, the calls made over the Android bridge and the process-wide
 * defaults. Recording versions keep what they were asked to do, and the desktop opener runs small
 * shell scripts from a temporary folder, so no browser is started. The log is shared by the whole
 * process, so tests clear it before looking for their own messages.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/log/log.h"
#include "engine/platform/address_opener.h"
#include "engine/platform/platform.h"
#include "engine/platform/recording_address_opener.h"
#include "engine/platform/recording_android_bridge.h"
#include "engine/platform/sdl/sdl_address_opener.h"
#include "tests/support/temp_folder.h"

namespace tb {
namespace {

// The scheme is matched without regard to case and needs something after its colon. A leading
// space or a line break refuses an address whose scheme would otherwise pass.
TEST(AddressOpener, OnlyTheGamesSchemesPass) {
  const std::pair<const char*, bool> cases[] = {
      {"https://play.example/store", true},
      {"http://example.invalid/", true},
      {"HTTPS://example.invalid/", true},
      {"market://details?id=com.x", true},
      {"mailto:help@example.invalid?subject=a%20b", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;end", false},
      {"tel:123", false},
      {"https", false},
      {"https:", false},
      {"", false},
      {" https://x/", false},
      {"https://x/\n--new-window", false},
      {"https://x/;$(reboot)", true},  // harmless: never reaches a shell
  };
  for (const auto& [address, allowed] : cases) {
    EXPECT_EQ(IsAllowedAddress(address), allowed) << address;
  }
  // A permitted scheme is not enough: an address of over 9000 characters is refused for its
  // length.
  EXPECT_FALSE(IsAllowedAddress("https://x/" + std::string(9000, 'a')));
}

TEST(AddressOpener, RefusedAddressesAreLoggedAndNeverOpened) {
  Log::SetEcho(false);
  Log::Clear();
  RecordingAddressOpener opener;
  opener.Open("file:///etc/passwd");
  opener.Open("javascript:x\nforged line");
  opener.Open("https://example.invalid/ok");
  ASSERT_EQ(opener.Opened().size(), 1u);
  EXPECT_EQ(opener.Opened()[0], "https://example.invalid/ok");
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Refused to open address: file:///etc/passwd"));
  // The line break is removed before logging, so a refused address cannot start a log line of its
  // own.
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "javascript:xforged line"));
}

// SDL_OpenURL says yes whatever happens; the desktop opener learns what xdg-open did.
TEST(AddressOpener, AFailedOpenIsToldAtOnceOrWhenTheHandlerGivesUp) {
  Log::SetEcho(false);
  testing::TempFolder dir;
  auto script = [&](const char* name, const char* body) {
    const std::string path = (dir / name).string();
    testing::WriteText(path, std::string("#!/bin/sh\n") + body + "\n");
    // The script needs its execute permission, or each case would behave like the missing program.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  };
  struct Case {
    std::string program;
    bool opened;   // what Open says
    bool failure;  // what TakeFailure says, soon after
  };
  // A missing program fails inside Open. A script that exits with 3 has started, so Open says true
  // and the failure arrives later. Exit 0 reports none.
  const Case cases[] = {
      {(dir / "missing").string(), false, true},
      {script("no-browser", "exit 3"), true, true},
      {script("opens", "exit 0"), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Log::Clear();
    SdlAddressOpener opener(c.program);
    EXPECT_EQ(opener.Open("https://example.invalid/more"), c.opened);
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));  // refused: a failure too
    // Taking the failure clears it. For the missing program this also uses up the failure of its
    // first Open, so nothing may follow.
    EXPECT_TRUE(opener.TakeFailure());
    // Long enough for a late failure to come back; otherwise a moment, to see none comes.
    const bool late = c.failure && c.opened;
    bool failed = false;
    // Polls for up to 2 s when a failure is due, but for just 50 ms when none should come.
    for (int i = 0; i < (late ? 400 : 10) && !failed; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      failed = opener.TakeFailure();
    }
    EXPECT_EQ(failed, late);
    EXPECT_FALSE(opener.TakeFailure()) << "told once";
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Could not open address") || !c.failure);
  }
  Log::SetEcho(true);
}

TEST(AndroidBridge, ShareTextMakesTheExactJavaSequence) {
  RecordingAndroidBridge bridge;
  ShareText(bridge, "https://store.example/app?id=com.x");
  // The numbers are object references: 1 is the intent and 2 the chooser that wraps it, and it is
  // the chooser that gets started.
  const std::vector<std::string> expected = {
      "new Intent(ACTION_SEND) -> 1",
      "putExtra(1, EXTRA_TEXT, https://store.example/app?id=com.x)",
      "setType(1, text/plain)",
      "createChooser(1, \"\") -> 2",
      "startActivity(2)",
  };
  EXPECT_EQ(bridge.Calls(), expected);
  // Both references must have been released by the time ShareText returns.
  EXPECT_TRUE(bridge.Live().empty());
}

TEST(Platform, DefaultsNeverLeaveTheProcess) {
  // Until the app installs real services: a recording opener, no bridge.
  EXPECT_EQ(Platform::Bridge(), nullptr);
  EXPECT_FALSE(Platform::kIsAndroid);
  auto* recording = dynamic_cast<RecordingAddressOpener*>(&Platform::Opener());
  ASSERT_NE(recording, nullptr);
  RecordingAddressOpener mine;
  Platform::SetOpener(&mine);
  Platform::Opener().Open("https://example.invalid/");
  // Null brings back the default opener. It has to happen before `mine` goes out of scope, or
  // Platform would keep a pointer to a dead object.
  Platform::SetOpener(nullptr);
  EXPECT_EQ(mine.Opened().size(), 1u);
  EXPECT_EQ(&Platform::Opener(), recording);
}

}  // namespace
}  // namespace tb
