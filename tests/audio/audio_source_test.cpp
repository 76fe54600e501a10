/*
 * Tests how long a source reports itself as playing, which mixer channel it gets and what reaches
 * the backend. The fixture puts a recording null backend behind an AudioSystem, and the tests
 * advance time by running engine frames, so no sound device is needed. The SDL backend tests open
 * the real backend instead, choosing the driver through an environment variable that they put back
 * before checking anything.
 */
#include "engine/audio/scene/audio_source.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl/sdl_audio_backend.h"
#include "engine/log/log.h"
#include "tests/engine/engine_fixture.h"

namespace tb {
namespace {

// Makes a clip of constant samples, since only its length and name matter here. The sample count
// is cut to a whole number: 0.25 seconds gives 5512 samples, a hair under 15 frames at 60 a
// second, so a busy time of 15 relies on rounding up.
SoundClip Tone(std::string name, double seconds) {
  SoundClip clip;
  clip.name = std::move(name);
  clip.sampleRate = 22050;
  clip.samples.assign(static_cast<size_t>(seconds * clip.sampleRate), 1000);
  return clip;
}

class AudioSourceTest : public testing::EngineTest {
 protected:
  AudioSourceTest() {
    auto backend = std::make_unique<NullAudioBackend>();
    // The raw pointer is taken before the move hands ownership to the AudioSystem. It is valid
    // only while that system lives, so a test that resets audio must not use it.
    null = backend.get();
    audio = std::make_unique<AudioSystem>(std::move(backend));
  }
  // Called without a clip, this makes a source that has nothing to play.
  AudioSource& NewSource(const SoundClip* clip = nullptr) {
    GameObject& o = engine.CreateObject("speaker");
    return o.AddComponent<AudioSource>(AudioClip(clip));
  }

  NullAudioBackend* null = nullptr;
  std::unique_ptr<AudioSystem> audio;
  const SoundClip shot = Tone("shot", 0.25);   // 15 frames exactly
  const SoundClip tick = Tone("tick", 0.051);  // 3.06 frames: busy for 4
};

TEST_F(AudioSourceTest, BusyFromThePlayCallForTheClipsLengthInFrames) {
  struct Case {
    const SoundClip* clip;
    int64_t frames;
  };
  for (const Case& c : {Case{&shot, 15}, Case{&tick, 4}}) {
    SCOPED_TRACE(c.clip->name);
    AudioSource& source = NewSource(c.clip);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());  // at once, before any frame passes
    // Stopping one frame short and then stepping once pins the end exactly: tick is still busy
    // after 3 frames and free after 4.
    engine.RunFrames(c.frames - 1);
    EXPECT_TRUE(source.IsPlaying());
    engine.Frame();
    EXPECT_FALSE(source.IsPlaying());
  }
}

TEST_F(AudioSourceTest, PlayRestartsStopFreesAndEmptyClipsNeverPlay) {
  AudioSource& source = NewSource(&shot);
  source.Play();
  engine.RunFrames(10);
  source.Play();  // from the beginning again
  // By now 24 frames have passed since the first Play, well over the clip's 15. The source is
  // still busy only because the second Play restarted the count, with one frame left.
  engine.RunFrames(14);
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  ASSERT_FALSE(null->Requests().empty());
  EXPECT_EQ(null->Requests().back().clip, "");  // the stop reached the mixer

  AudioSource& silent = NewSource();
  silent.Play();
  EXPECT_FALSE(silent.IsPlaying());
}

TEST_F(AudioSourceTest, EachSourceHasAChannelOfItsOwnAndDestroyedOnesAreReused) {
  AudioSource& a = NewSource(&shot);
  AudioSource& b = NewSource(&tick);
  a.Play();
  b.Play();  // the same frame: both sound
  EXPECT_NE(a.Channel(), b.Channel());
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
  ASSERT_EQ(null->Requests().size(), 2u);
  EXPECT_EQ(null->Requests()[0].clip, "shot");
  EXPECT_EQ(null->Requests()[1].clip, "tick");
  // The number is saved first, because the source must not be read once its object is destroyed.
  const int freed = a.Channel();
  Destroy(a.Owner());
  // A frame runs before the count, so the channel need not come back at the moment of the Destroy
  // call. The one still in use belongs to b.
  engine.Frame();
  EXPECT_EQ(audio->ChannelsInUse(), 1);
  AudioSource& c = NewSource(&shot);
  c.Play();
  EXPECT_EQ(c.Channel(), freed);
}

TEST_F(AudioSourceTest, SwitchingTheObjectOffStopsItAndAnOffSourceDoesNotStart) {
  AudioSource& source = NewSource(&shot);
  source.Play();
  source.Owner().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  // The object is switched on again so that only the component's own switch can keep the next Play
  // silent.
  source.Owner().SetActive(true);
  source.SetEnabled(false);
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, KeepsTimeWithoutAnyAudioSystem) {
  // With the system gone before the source is made, the playing time can come only from the clip's
  // length and the engine's frames.
  audio.reset();
  AudioSource& source = NewSource(&tick);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  engine.RunFrames(4);
  EXPECT_FALSE(source.IsPlaying());
}

TEST(SdlAudioBackend, MissingDeviceMeansSilenceLoggedOnce) {
  Log::SetEcho(false);
  Log::Clear();
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // The value is copied because setenv may invalidate the pointer from getenv. The pointer itself
  // still tells unset from empty, which decides between setenv and unsetenv below.
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto first = SdlAudioBackend::Open();
  auto second = SdlAudioBackend::Open();
  if (before) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  EXPECT_FALSE(first->HasDevice());
  EXPECT_FALSE(second->HasDevice());
  int lines = 0;
  for (const LogLine& line : Log::Lines()) {
    // The comparison adds 1 for each matching line. Two failed opens may add at most one between
    // them.
    lines += line.text.find("no sound device") != std::string::npos;
    EXPECT_EQ(line.level, LogLevel::Info);  // running silent is not an error
  }
  EXPECT_LE(lines, 1);
  Log::SetEcho(true);
}

TEST(SdlAudioBackend, PlaysOnTheDummyDevice) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto backend = SdlAudioBackend::Open();
  if (before) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  if (!backend->HasDevice()) GTEST_SKIP() << "no dummy audio driver in this SDL";
  // Echo goes off only after the possible skip, which returns from the test and would otherwise
  // leave it off for later tests.
  Log::SetEcho(false);
  Log::Clear();
  // Long enough that it is still sounding when asked: the dummy device plays in real time.
  const SoundClip clip = Tone("beep", 2.0);
  backend->ReserveChannels(3);
  // An argument of -1 asks SDL_mixer for the current channel count without changing it. Likewise,
  // Mix_Playing(-1) counts all sounding channels and a volume of -1 only reads the setting.
  EXPECT_GE(Mix_AllocateChannels(-1), 3);
  EXPECT_EQ(Mix_Playing(-1), 0);
  backend->Play(2, clip, 0.5f);
  EXPECT_EQ(Mix_Playing(2), 1);
  EXPECT_EQ(Mix_Volume(2, -1), MIX_MAX_VOLUME / 2);
  // The chunk's address is kept to compare after the second Play; the same address shows that the
  // loaded clip was used again.
  const Mix_Chunk* first = Mix_GetChunk(2);
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->alen, 0u);
  backend->Play(2, clip, 1.0f);  // cuts and restarts on the same channel, the clip loaded once
  EXPECT_EQ(Mix_Playing(2), 1);
  EXPECT_EQ(Mix_Volume(2, -1), MIX_MAX_VOLUME);
  EXPECT_EQ(Mix_GetChunk(2), first);
  EXPECT_EQ(Mix_Playing(-1), 1) << "one channel sounds";
  backend->Play(5, clip, 1.0f);  // beyond the reserve: the mixer grows
  EXPECT_EQ(Mix_Playing(5), 1);
  backend->Stop(2);
  EXPECT_EQ(Mix_Playing(2), 0);
  EXPECT_EQ(Mix_Playing(5), 1);
  backend->Stop(70);  // a channel never reserved is ignored
  backend->Stop(-1);
  EXPECT_EQ(Mix_Playing(5), 1);
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "audio:"));
  Log::SetEcho(true);
}

TEST_F(AudioSourceTest, TheMasterVolumeScalesEveryPlayFromThenOn) {
  AudioSource& source = NewSource(&shot);
  source.SetVolume(0.5f);
  // The heard volume is the source's 0.5 times the master: 0.3 gives 0.15, and 7 is held to 1 and
  // gives 0.5. Play is called again after each change because the backend records the volume of a
  // play request.
  const struct {
    float master, heard;
  } cases[] = {{1, 0.5f}, {0.3f, 0.15f}, {0, 0}, {7, 0.5f} /* kept to 1 */};
  for (const auto& c : cases) {
    audio->SetMasterVolume(c.master);
    source.Play();
    EXPECT_FLOAT_EQ(null->LastVolume(), c.heard) << c.master;
  }
}

}  // namespace
}  // namespace tb
