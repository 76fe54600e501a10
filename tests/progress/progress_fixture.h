#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/log/log.h"
#include "engine/storage/app_storage.h"
#include "tests/support/temp_folder.h"

namespace tb::testing {

// A data folder of its own, an assets folder (a scratch one, or the shipped one), an
// in-memory preference store, installed as the running app's storage.
class ProgressTest : public ::testing::Test {
 protected:
  explicit ProgressTest(bool shippedAssets = false) {
    auto assets = shippedAssets ? std::filesystem::path(TB_SOURCE_DIR) / "assets" : _dir / "assets";
    std::filesystem::create_directories(_dir / "data");
    std::filesystem::create_directories(assets);
    _storage = std::make_unique<AppStorage>(_dir / "data", assets, nullptr);
  }
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    AppStorage::SetCurrent(_storage.get());
  }
  void TearDown() override {
    AppStorage::SetCurrent(nullptr);
    Log::SetEcho(true);
  }

  std::filesystem::path Data(const std::string& name) const { return _dir / "data" / name; }
  std::filesystem::path Asset(const std::string& name) const {
    return _storage->Assets().Folder() / name;
  }

  TempFolder _dir;
  std::unique_ptr<AppStorage> _storage;
};

}  // namespace tb::testing
