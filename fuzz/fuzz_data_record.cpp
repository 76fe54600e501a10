// The level catalogue's data file as the game reads it: whatever the file holds, the
// record read is either the file's own or the starting copy's (the file then kept aside
// as broken), the same record reads back a second time, and the catalogue operations a
// won level runs work on it.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/app_storage.h"
#include "fuzz/fuzz_reset.h"
#include "game/progress/config.h"
#include "game/progress/data_list_map.h"
#include "game/progress/map_control.h"
#include "game/progress/utils.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_data_record: %s\n", what);
  std::abort();
}

void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) Fail("cannot write the scratch data file");
}

// Two stages of three levels: small, so the fuzzer's mutations of it stay meaningful.
tb::DataListMap StartingCopy() {
  std::vector<tb::DataLevel> first = {{1, 1}, {2, 0}, {3, 0}};
  std::vector<tb::DataLevel> second = {{4, 0}, {5, 0}, {6, 0}};
  return tb::DataListMap({{"Stage 1", 1, first}, {"Stage 2", 0, second}}, 0);
}

// A data folder and an assets folder in memory-backed storage where there is some: every
// input costs a few small writes.
struct Scratch {
  fs::path root;
  fs::path data;
  std::unique_ptr<tb::AppStorage> storage;

  Scratch() {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "tb-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp failed");
    root = pattern;
    data = root / "data";
    fs::create_directories(data);
    fs::create_directories(root / "assets" / "Data");
    WriteText(root / "assets" / "Data" / "DataMapLevel.json",
              nlohmann::ordered_json(StartingCopy()).dump());
    storage = std::make_unique<tb::AppStorage>(data, root / "assets", nullptr);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

tb::DataListMap Load(const char* what) {
  tb::DataListMap record;
  if (!tb::extension::Utils::LoadGameData(tb::Config::DATA_MAP, record,
                                          tb::AES::Settings().plainPassword))
    Fail(what);
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  tb::fuzz::ResetClassWideState();
  Scratch& scratch = TheScratch();
  tb::AppStorage::SetCurrent(scratch.storage.get());
  for (const auto& entry : fs::directory_iterator(scratch.data)) fs::remove_all(entry.path());
  const fs::path file = scratch.data / std::string(tb::Config::DATA_MAP);
  WriteText(file, std::string_view(reinterpret_cast<const char*>(bytes), size));

  const tb::DataListMap first = Load("no record from the file nor the starting copy");
  const bool replaced = fs::exists(scratch.data / "DataMapLevel.json.broken");
  if (replaced && first != StartingCopy()) Fail("a broken file did not give the starting copy");
  if (Load("the second read failed") != first) Fail("the second read gave another record");
  if (nlohmann::ordered_json(first).get<tb::DataListMap>() != first)
    Fail("the record changed on its JSON round trip");

  // The record's own numbers drive what a won level does, as they do in the game.
  tb::MapControl control;
  tb::MapControl::Ins = &control;
  control.LoadDataMap();
  int stage = 0, level = 0;
  control.GetMapCurrent(stage, level);
  (void)control.dataMap.FindPassMissionInStage(stage);
  (void)control.dataMap.FindMissionLast();
  (void)control.dataMap.FindMissionLast2();
  control.dataMap.OpenNextMap(stage, level, false);
  if (control.SaveDataMap(stage, level) != 0 && Load("the saved record failed") != control.dataMap)
    Fail("the saved record read back as another");
  tb::MapControl::Ins = nullptr;
  return 0;
}
