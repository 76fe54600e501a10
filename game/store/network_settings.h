#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tb {

class FileWriter;

// What the game may fetch, from "network.json" in the data folder. Nothing is fetched
// unless this says so: on the desktop every switch is off and both feeds are unset, so a
// run makes no connection at all; links the player presses still open the browser.
struct NetworkSettings {
  static constexpr const char* kFileName = "network.json";

  // The store's web site: the rate and developer links open it, the version check reads it.
  std::string storeAddress = "https://play.google.com";
  // Compare the installed version with the store page's, once a run, in the menu.
  bool versionCheck = false;
  // The XML feed of the first promotion panel and the JSON feed of the second; empty: off.
  std::string moreGameFeed;
  std::string moreGame2Feed;
  // Plain http to loopback hosts and connections to loopback addresses, for tests that
  // serve the feeds themselves. Never written out.
  bool allowLoopback = false;
};

// The settings of the kind of build this is (on Android the version check is on).
NetworkSettings DefaultNetworkSettings();

// Reads the file; when it is missing, writes the defaults there first, so a player finds
// every setting spelled out (through `saver` when there is one, so the frame does not wait
// for the disk). A file that cannot be read or parsed is logged and left alone, and the
// defaults are used. Keys not in the file keep their defaults; a value of the wrong type
// is logged and ignored.
NetworkSettings LoadNetworkSettings(const std::filesystem::path& file, FileWriter* saver = nullptr);
NetworkSettings ParseNetworkSettings(std::string_view json, std::string* error = nullptr);
std::string NetworkSettingsText(const NetworkSettings& settings);

// Puts the addresses and switches where the store links, the version check and the panels
// read them (StoreSettings::Current()).
void ApplyNetworkSettings(const NetworkSettings& settings);

}  // namespace tb
