// Inputs the catalogue file's fuzz target found, kept so they stay fixed.

#include <gtest/gtest.h>

#include <string>

#include "game/progress/config.h"
#include "game/progress/data_list_map.h"
#include "game/progress/utils.h"
#include "tests/progress/progress_fixture.h"

namespace tb {
namespace {

using testing::ReadText;
using testing::WriteText;

std::string Catalogue(const std::string& status) {
  return R"({"currentMapPlaying":0,"currentStage":0,"listStage":[{"nameMap":"Stage 1","status":1,)"
         R"("listLevel":[{"id":1,"status":1,"coin":10,"isReward":false,"typeItem":[]},)"
         R"({"id":2,"status":)" +
         status + R"(,"coin":10,"isReward":false,"typeItem":[]}]}]})";
}

// A number that no int holds used to be cast anyway: undefined for a double (the fuzzer's
// 184467440737095516160 reads as 1.8e20) and a silent wrap for a 64-bit integer. Either way
// the file is not the record.
TEST(DataRecordRegression, NumbersBeyondIntAreRefused) {
  for (const std::string status : {"184467440737095516160", "1e300", "-1e300", "4294967297",
                                   "2147483648", "-2147483649", "18446744073709551615"}) {
    EXPECT_THROW(nlohmann::ordered_json::parse(Catalogue(status)).get<DataListMap>(),
                 nlohmann::ordered_json::exception)
        << status;
  }
  for (const auto& [status, read] : {std::pair<std::string, int>{"2147483647", 2147483647},
                                     {"-2147483648", -2147483648},
                                     {"2.0", 2}}) {
    EXPECT_EQ(nlohmann::ordered_json::parse(Catalogue(status))
                  .get<DataListMap>()
                  .listStage[0]
                  .listLevel[1]
                  .status,
              read)
        << status;
  }
}

class DataRecordFile : public testing::ProgressTest {
 protected:
  DataRecordFile() : ProgressTest(true) {}
};

TEST_F(DataRecordFile, OutOfRangeStatusGivesTheStartingCopy) {
  const std::string file = std::string(Config::DATA_MAP);
  const std::string broken = Catalogue("184467440737095516160");
  WriteText(Data(file), broken);
  DataListMap record;
  ASSERT_TRUE(extension::Utils::LoadGameData(Config::DATA_MAP, record, "none"));
  EXPECT_EQ(
      record,
      nlohmann::ordered_json::parse(ReadText(Asset("Data/DataMapLevel.json"))).get<DataListMap>());
  EXPECT_EQ(ReadText(Data(file + ".broken")), broken);
}

}  // namespace
}  // namespace tb
