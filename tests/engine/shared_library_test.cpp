#include "engine/platform/shared_library.h"

#include <gtest/gtest.h>

#include "engine/audio/sdl/mixer_api.h"
#include "engine/image/sdl/image_api.h"
#include "engine/net/curl_api.h"
#include "engine/render/sdl/ttf_api.h"

namespace tb {
namespace {

using Cosine = double(double);

TEST(SharedLibrary, BindsAFunctionOfALoadedLibrary) {
  std::string error;
  auto libm = SharedLibrary::Open("libm.so.6", &error);
  ASSERT_NE(libm, nullptr) << error;
  Cosine* cosine = nullptr;
  ASSERT_TRUE(libm->Bind(cosine, "cos", &error)) << error;
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

TEST(SharedLibrary, SaysWhichFileOrFunctionIsMissing) {
  std::string error;
  EXPECT_EQ(SharedLibrary::Open("libtb-no-such-library.so.7", &error), nullptr);
  EXPECT_NE(error.find("cannot load libtb-no-such-library.so.7"), std::string::npos) << error;

  auto libm = SharedLibrary::Open("libm.so.6", &error);
  ASSERT_NE(libm, nullptr) << error;
  SymbolBinder bind(*libm);
  Cosine* missing = nullptr;
  Cosine* cosine = nullptr;
  bind(missing, "tb_no_such_function");
  bind(cosine, "cos");
  EXPECT_FALSE(bind.Ok());
  EXPECT_EQ(missing, nullptr);
  // The first failure is the one reported, and binding stops there.
  EXPECT_NE(bind.Error().find("libm.so.6 has no tb_no_such_function"), std::string::npos)
      << bind.Error();
  EXPECT_EQ(cosine, nullptr);
}

TEST(SharedLibrary, ATableWithAMissingFunctionIsNotHandedOut) {
  struct Api {
    Cosine* cos = nullptr;
    Cosine* nope = nullptr;
  };
  const LibraryApi<Api> api("libm.so.6", [](SymbolBinder& bind, Api& a) {
    bind(a.cos, "cos");
    bind(a.nope, "tb_no_such_function");
  });
  std::string error;
  EXPECT_EQ(api.Get(&error), nullptr);
  EXPECT_NE(error.find("tb_no_such_function"), std::string::npos) << error;
}

// A misspelt name would leave sound, downloads, PNG files or text dead in every run, with only a
// line in the log to show for it.
TEST(SharedLibrary, TheGamesLazyLibrariesLoadWithEveryFunction) {
  std::string error;
  EXPECT_NE(Curl(&error), nullptr) << error;
  EXPECT_NE(Mixer(&error), nullptr) << error;
  EXPECT_NE(SdlImage(&error), nullptr) << error;
  EXPECT_NE(Ttf(&error), nullptr) << error;
}

}  // namespace
}  // namespace tb
