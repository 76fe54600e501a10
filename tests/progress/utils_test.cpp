/*
 * Checks how records are saved to and loaded from JSON files in the data folder, plain or
 * encrypted by password. A load reads the data file; if that is missing or unusable, the starting
 * copy from the assets folder is used and written in its place, and the unusable file is kept
 * under another name. The tests compare bytes on disk as well as the records, and use injected
 * storage faults to show what survives a failed write. Sample stands in for a game record, and the
 * fixture puts its starting copy in place before each test.
 */
#include "game/progress/utils.h"

#include <gtest/gtest.h>

#include "engine/storage/files.h"
#include "engine/storage/storage_fault.h"
#include "game/progress/extension.h"
#include "tests/progress/progress_fixture.h"

namespace tb {

// A record whose field order is not alphabetical, to show that order is kept.
struct Sample {
  int zeta = 0;
  std::string alpha;
  std::vector<int> list;
  // Compares field by field, which lets the tests check a loaded record in one step.
  bool operator==(const Sample&) const = default;
};

// Both conversion functions stand in the record's own namespace, outside the unnamed one, because
// the JSON library finds them through the argument's type.
void to_json(nlohmann::ordered_json& j, const Sample& s) {
  j = nlohmann::ordered_json{{"zeta", s.zeta}, {"alpha", s.alpha}, {"list", s.list}};
}
void from_json(const nlohmann::ordered_json& j, Sample& s) {
  // Reading with at and get_to throws on a missing key or a wrong type. Fields are filled one
  // after another, so a throw at alpha leaves zeta already changed.
  j.at("zeta").get_to(s.zeta);
  j.at("alpha").get_to(s.alpha);
  j.at("list").get_to(s.list);
}

namespace {

using extension::Extension;
using extension::Utils;
using testing::ReadText;
using testing::WriteText;

// This must be the exact compact dump of kStart, as several tests compare a file written from the
// record with this text.
const std::string kStartText = R"({"zeta":1,"alpha":"start","list":[1,2]})";
const Sample kStart{1, "start", {1, 2}};
const Sample kSaved{7, "saved \u00e9", {3}};
// The dump keeps the accented letter as it is instead of escaping it, so the text holds the same
// character as the record.
const std::string kSavedText = "{\"zeta\":7,\"alpha\":\"saved \u00e9\",\"list\":[3]}";

class DataFiles : public testing::ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    WriteText(Asset("Data/Sample"), kStartText);  // the resource, as shipped: no extension
  }
  // A password equal to this one means plain JSON on disk; the others used in these tests encrypt.
  const std::string& Plain() const { return AES::Settings().plainPassword; }
};

TEST_F(DataFiles, NamesOfFilesAndStartingCopies) {
  EXPECT_EQ(Utils::ResourceName("DataMapLevel.json"), "Data/DataMapLevel");
  // The extension is removed wherever it occurs, not just once at the end: the doubled one
  // disappears entirely, and x.jsonl keeps its last letter and becomes xl.
  EXPECT_EQ(Utils::ResourceName("a.json.json"), "Data/a");
  EXPECT_EQ(Utils::ResourceName("x.jsonl"), "Data/xl");
  EXPECT_EQ(Utils::DataPath("MapCreate.json"), Data("MapCreate.json"));
  // A data file must be a bare name directly inside the data folder; empty names, parent steps,
  // subfolders and absolute paths give no path.
  for (const char* bad : {"", "../x.json", "sub/x.json", "/abs.json", ".."}) {
    EXPECT_FALSE(Utils::DataPath(bad)) << bad;
  }
  Sample s;
  EXPECT_FALSE(Utils::SaveData("../escape.json", kSaved, false, Plain()));
  // This is where the parent step would have led from the data folder.
  EXPECT_FALSE(std::filesystem::exists(_dir / "escape.json"));
  EXPECT_FALSE(Utils::LoadGameData("../Sample.json", s, Plain()));
}

TEST_F(DataFiles, PlainSaveWritesExactlyTheRecordsJson) {
  ASSERT_TRUE(Utils::SaveData("Sample.json", kSaved, false, Plain()));
  EXPECT_EQ(ReadText(Data("Sample.json")), kSavedText);
  Sample back;
  ASSERT_TRUE(Utils::LoadGameData("Sample.json", back, Plain()));
  EXPECT_EQ(back, kSaved);
  ASSERT_TRUE(Extension::SaveData(kStart, "Other.json", true));
  EXPECT_EQ(ReadText(Data("Other.json")), kStartText);
}

TEST_F(DataFiles, ARealPasswordEncryptsEvenOneDifferingOnlyInCase) {
  // The comparison with the plain password is exact, so the same word in capitals counts as a real
  // password.
  std::string shouted = Plain();
  for (char& c : shouted) c = static_cast<char>(std::toupper(c));
  for (const std::string& pass : {std::string("secret"), shouted}) {
    ASSERT_TRUE(Utils::SaveData("Sample.json", kSaved, true, pass));
    std::string onDisk = ReadText(Data("Sample.json"));
    // Comparing cipher text works only because encrypting the same text with the same password
    // gives the same result each time.
    EXPECT_EQ(onDisk, AES::Encrypt(kSavedText, pass));
    EXPECT_EQ(AES::Decrypt(onDisk, pass), kSavedText);
    Sample back;
    ASSERT_TRUE(Utils::LoadGameData("Sample.json", back, pass));
    EXPECT_EQ(back, kSaved);
  }
}

TEST_F(DataFiles, FirstLoadLeavesAPlainCopyThatTheNextLoadReads) {
  // Whatever password the caller gives, the starting copy is taken as plain JSON.
  for (const std::string& pass : {Plain(), std::string("secret")}) {
    // Removes the copy left by the round before, so that the second password meets a first load
    // too.
    Utils::DeletFile("Sample.json");
    Sample first;
    ASSERT_TRUE(Utils::LoadGameData("Sample.json", first, pass));
    EXPECT_EQ(first, kStart);
    EXPECT_EQ(ReadText(Data("Sample.json")), kStartText);
  }
  // The file now differs from the starting copy, so the loads below show which of the two they
  // read.
  WriteText(Data("Sample.json"), kSavedText);
  Sample next;
  ASSERT_TRUE(Utils::LoadGameData("Sample.json", next, Plain()));
  EXPECT_EQ(next, kSaved);
  EXPECT_EQ(Extension::LoadGameData(Sample{}, "Sample.json"), kSaved);
  EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
}

TEST_F(DataFiles, LoadGameDataResourceOverwritesTheFileEveryTime) {
  // The second round saves over the copy and loads again, showing that the reset is not limited to
  // a first use.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(Utils::SaveData("Sample.json", kSaved, false, Plain()));
    Sample s;
    ASSERT_TRUE(Utils::LoadGameDataResource("Sample.json", s, Plain()));
    EXPECT_EQ(s, kStart);
    EXPECT_EQ(ReadText(Data("Sample.json")), kStartText);
  }
  // With a real password the starting copy itself is cipher text.
  WriteText(Asset("Data/Secret.json"), AES::Encrypt(kSavedText, "pw"));
  Sample s;
  ASSERT_TRUE(Utils::LoadGameDataResource("Secret.json", s, "pw"));
  EXPECT_EQ(s, kSaved);
  EXPECT_EQ(ReadText(Data("Secret.json")), AES::Encrypt(kSavedText, "pw"));
  EXPECT_EQ(Utils::GetJsonResouse("Secret.json", "pw"), kSavedText);
  // With the plain password no decryption is tried, and the stored text comes back as it is.
  EXPECT_EQ(Utils::GetJsonResouse("Secret.json", Plain()), AES::Encrypt(kSavedText, "pw"));
}

TEST_F(DataFiles, UnusableFilesAreKeptAsideAndTheStartingCopyTakesOver) {
  struct Case {
    const char* name;
    std::string content;
    std::string pass;
    const char* why;
  };
  // The cases stop at different stages of a load: Base64, block size, JSON parsing, then
  // conversion to the record. The damaged bytes need an explicit length of 5 because the literal
  // begins with a zero byte. The block-size case has four Base64 characters, which make three
  // bytes, not a multiple of 16.
  const Case cases[] = {
      {"damaged bytes", std::string("\0\xff{zz", 5), Plain(), "not JSON"},
      {"empty", "", Plain(), "not JSON"},
      {"cut short", kSavedText.substr(0, 20), Plain(), "not JSON"},
      {"other JSON", R"({"unrelated":true})", Plain(), "not the record's JSON"},
      {"wrong field type", R"({"zeta":"7","alpha":"a","list":[]})", Plain(),
       "not the record's JSON"},
      {"plain where cipher text was expected", kSavedText, "secret", "not Base64"},
      {"not whole blocks", "YWJj", "secret", "16-byte blocks"},
      {"another password", AES::Encrypt(kSavedText, "other"), "secret", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    // A .broken file left by the previous case would push the next one to a numbered name, and the
    // check on its content would read the wrong file.
    for (const auto& entry : std::filesystem::directory_iterator(Data(""))) {
      std::filesystem::remove(entry.path());
    }
    WriteText(Data("Sample.json"), c.content);
    Sample s{99, "untouched", {}};
    ASSERT_TRUE(Utils::LoadGameData("Sample.json", s, c.pass));
    EXPECT_EQ(s, kStart);
    EXPECT_EQ(ReadText(Data("Sample.json")), kStartText);
    EXPECT_EQ(ReadText(Data("Sample.json.broken")), c.content);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "unusable"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, c.why));
  }
  // The plain-only form mends the same way, and a second broken file gets its own name.
  WriteText(Data("Sample.json"), "garbage");
  EXPECT_EQ(Extension::LoadGameData(Sample{}, "Sample.json"), kStart);
  // The last case's .broken file is still there, so this one gets the number 2 and the earlier one
  // is not overwritten.
  EXPECT_EQ(ReadText(Data("Sample.json.broken.2")), "garbage");
}

TEST_F(DataFiles, WithoutAStartingCopyNothingIsWrittenOrMoved) {
  Sample s{5, "mine", {}};
  EXPECT_FALSE(Utils::LoadGameData("MapCreate.json", s, Plain()));
  // A failed load leaves the caller's record as it was. The extra parentheses keep the macro from
  // splitting the braces at their commas.
  EXPECT_EQ(s, (Sample{5, "mine", {}}));
  EXPECT_FALSE(std::filesystem::exists(Data("MapCreate.json")));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "no starting copy"));

  WriteText(Data("MapCreate.json"), "not json");
  EXPECT_FALSE(Utils::LoadGameData("MapCreate.json", s, Plain()));
  // With nothing to replace it, the unreadable file stays under its own name and is not set aside.
  EXPECT_EQ(ReadText(Data("MapCreate.json")), "not json");
  EXPECT_FALSE(std::filesystem::exists(Data("MapCreate.json.broken")));
  EXPECT_EQ(Utils::GetJsonResouse("MapCreate.json", Plain()), std::nullopt);

  // A starting copy that is not the record fails the load (logged) but still lands.
  WriteText(Asset("Data/Bad.json"), "[1]");
  EXPECT_FALSE(Utils::LoadGameData("Bad.json", s, Plain()));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "starting copy Data/Bad is unusable"));
}

TEST_F(DataFiles, FailedSavesKeepTheOldFile) {
  ASSERT_TRUE(Utils::SaveData("Sample.json", kStart, false, Plain()));
  for (StorageFault fault : {StorageFault::DiskFull, StorageFault::CrashBeforeRename}) {
    Log::Clear();
    {
      // The fault ends with this block, so the load further down runs on working storage and reads
      // the old file.
      ScopedStorageFault scoped(fault);
      EXPECT_FALSE(Utils::SaveData("Sample.json", kSaved, false, Plain()));
      EXPECT_FALSE(Extension::SaveData(kSaved, "Sample.json", true));
    }
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot save"));
    EXPECT_EQ(ReadText(Data("Sample.json")), kStartText);
    Sample s;
    ASSERT_TRUE(Utils::LoadGameData("Sample.json", s, Plain()));
    EXPECT_EQ(s, kStart);
    // The old file was still whole and was read normally, so nothing was set aside.
    EXPECT_FALSE(std::filesystem::exists(Data("Sample.json.broken")));
  }
  // A first load on a full disk still yields the starting copy, from memory.
  Utils::DeletFile("Sample.json");
  // This fault lasts to the end of the test, so it covers the load and its attempt to write the
  // copy.
  ScopedStorageFault full(StorageFault::DiskFull);
  Sample s;
  ASSERT_TRUE(Utils::LoadGameData("Sample.json", s, Plain()));
  EXPECT_EQ(s, kStart);
  EXPECT_FALSE(std::filesystem::exists(Data("Sample.json")));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot write the starting copy"));
}

TEST_F(DataFiles, DeletFileRemovesOnlyWhatExists) {
  ASSERT_TRUE(Utils::SaveData("Sample.json", kSaved, false, Plain()));
  EXPECT_TRUE(Utils::DeletFile("Sample.json"));
  EXPECT_FALSE(FileExists(Data("Sample.json")));
  // Deleting a file that is already gone also counts as success.
  EXPECT_TRUE(Utils::DeletFile("Sample.json"));
  EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
}

}  // namespace
}  // namespace tb
