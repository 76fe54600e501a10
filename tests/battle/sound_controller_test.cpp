/*
 * Checks how the sound controller hands out audio sources, obeys the sound setting and stays the
 * single instance across scene loads. The fixture builds one controller on top of the battle
 * scene's setup, and the tests play effects by slot number and then inspect the controller's list
 * of sources.
 */
#include "game/run/sound_controller.h"

#include <gtest/gtest.h>

#include "art/art_names.h"
#include "engine/audio/scene/audio_source.h"
#include "scenes/scene_list.h"
#include "tests/battle/battle_fixture.h"

namespace tb {
namespace {

using testing::BattleTest;

class SoundControllerTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    BuildSoundController();
    sound = SoundController::Intance.Get();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
    // controller.
    ASSERT_NE(sound, nullptr);
  }
  int Playing() {
    int n = 0;
    for (auto& s : sound->AudioSources)
      if (s->IsPlaying()) ++n;
    return n;
  }
  SoundController* sound = nullptr;
};

TEST_F(SoundControllerTest, EffectsPlayUnlessOnSoundSaysOffAndThenReserveNothing) {
  sound->PlayerSoundEffect(0);
  EXPECT_EQ(Playing(), 1);
  sound->PlayStartSound();
  EXPECT_TRUE(sound->IsStartSoundPlaying());
  sound->StopStartSound();
  // Lets the first effect run out, so that the count of 0 below speaks only for the calls made
  // while sound is off.
  Frames(120);
  // The value 1 means off here, despite the name.
  P().SetOnSound(1);
  sound->PlayerSoundEffect(2);
  sound->PlayerSoundEffect(sound->ClickSound);
  sound->PlayStartSound();
  EXPECT_EQ(Playing(), 0);
  EXPECT_FALSE(sound->IsStartSoundPlaying());
  // The one source left is the one the first effect took.
  EXPECT_EQ(sound->AudioSources.size(), 1u) << "no source reserved while off";
}

TEST_F(SoundControllerTest, OverlappingEffectsGetTheirOwnSourcesAndFinishedOnesAreReused) {
  sound->PlayerSoundEffect(0);
  sound->PlayerSoundEffect(2);
  ASSERT_EQ(sound->AudioSources.size(), 2u);
  EXPECT_EQ(Playing(), 2);
  AudioSource* first = sound->AudioSources[0].Get();
  const int64_t shot = first->Clip().LengthInFrames();
  const int64_t blast = sound->AudioSources[1]->Clip().LengthInFrames();
  ASSERT_LT(shot, blast) << "the test needs the shot to end first";
  Frames(static_cast<int>(shot));
  EXPECT_FALSE(first->IsPlaying());
  // The first source has finished, so this effect must take it over rather than add a third.
  sound->PlayerSoundEffect(10);
  EXPECT_EQ(sound->AudioSources.size(), 2u);
  EXPECT_TRUE(first->IsPlaying());
  EXPECT_EQ(first->Clip().Name(), std::string(art::kSoundButton));
}

TEST_F(SoundControllerTest, EmptyAndUnknownSlotsPlayNothing) {
  // Slots without a clip and numbers outside the list, negative ones included, must be ignored.
  sound->PlayerSoundEffect(5);
  sound->PlayerSoundEffect(11);
  sound->PlayerSoundEffect(-1);
  EXPECT_EQ(Playing(), 0);
}

TEST_F(SoundControllerTest, ALaterControllerRemovesItselfAndTheFirstSurvivesSceneLoads) {
  engine.RegisterScene("Next", [] { BuildSoundController(); });
  engine.LoadScene("Next");
  Frames(2);
  EXPECT_EQ(SoundController::Intance.Get(), sound);
  int controllers = 0;
  for (GameObject* o : engine.ActiveScene().RootObjects())
    if (o->GetComponent<SoundController>()) ++controllers;
  // Zero, not one: the newcomer has removed itself, and the survivor is not among the new scene's
  // root objects.
  EXPECT_EQ(controllers, 0);
}

}  // namespace
}  // namespace tb
