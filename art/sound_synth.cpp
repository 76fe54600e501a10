#include "art/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "art/art_names.h"

namespace tb {
namespace {

constexpr int kRate = 22050;

enum class Wave { Square, Triangle, Noise };

// One voice: a waveform whose pitch slides exponentially from `from` to `to` hertz, with
// a short linear attack and a power-law decay to silence at its end. For noise the
// frequency is how often the shift register is clocked: lower sounds darker.
struct Voice {
  Wave wave = Wave::Square;
  double start = 0;     // seconds
  double length = 0.1;  // seconds
  double from = 440;
  double to = 440;
  double volume = 0.4;
  double duty = 0.5;  // square only
  double attack = 0.004;
  double decay = 1.0;  // 0 holds the level, larger falls away faster
};

class Mixer {
 public:
  void Add(const Voice& v) {
    size_t first = size_t(v.start * kRate);
    size_t count = size_t(v.length * kRate);
    if (_buffer.size() < first + count) _buffer.resize(first + count, 0.0);
    double phase = 0;
    uint32_t lfsr = 0x7FFF;
    double noiseLevel = 1;
    // The sweep is exponential, so the pitch changes by one fixed ratio per sample.
    double freq = v.from;
    double ratio = count > 1 ? std::pow(v.to / v.from, 1.0 / double(count - 1)) : 1.0;
    auto envelope = [&](size_t i) {
      double u = double(i) / double(count);
      return std::pow(std::max(0.0, 1.0 - u), v.decay);
    };
    // The decay curve is smooth: sample it every few samples and draw straight between.
    constexpr size_t kEnvStep = 16;
    double envFrom = envelope(0), envTo = envelope(kEnvStep);
    for (size_t i = 0; i < count; ++i) {
      if (i % kEnvStep == 0 && i > 0) {
        envFrom = envTo;
        envTo = envelope(i + kEnvStep);
      }
      double t = double(i) / kRate;
      // The phase stays within one cycle; each completed cycle clocks the noise register.
      phase += freq / kRate;
      freq *= ratio;
      while (phase >= 1.0) {
        phase -= 1.0;
        uint32_t bit = (lfsr ^ (lfsr >> 1)) & 1;
        lfsr = (lfsr >> 1) | (bit << 14);
        noiseLevel = (lfsr & 1) ? 1.0 : -1.0;
      }
      double s = 0;
      switch (v.wave) {
        case Wave::Square:
          s = phase < v.duty ? 1.0 : -1.0;
          break;
        case Wave::Triangle:
          s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
          break;
        case Wave::Noise:
          s = noiseLevel;
          break;
      }
      double env = envFrom + (envTo - envFrom) * double(i % kEnvStep) / kEnvStep;
      if (t < v.attack) env *= t / v.attack;
      _buffer[first + i] += s * env * v.volume;
    }
  }

  SoundClip Finish(std::string_view name) const {
    SoundClip clip;
    clip.name = std::string(name);
    clip.sampleRate = kRate;
    clip.samples.resize(_buffer.size());
    // Fade the last few milliseconds so a clip never ends on a click.
    size_t fade = std::min<size_t>(_buffer.size(), kRate / 200);
    for (size_t i = 0; i < _buffer.size(); ++i) {
      double s = _buffer[i];
      size_t left = _buffer.size() - i;
      if (left < fade) s *= double(left) / fade;
      s = std::clamp(s, -1.0, 1.0);
      clip.samples[i] = int16_t(std::lround(s * 30000));
    }
    return clip;
  }

 private:
  std::vector<double> _buffer;
};

double NoteHz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

SoundClip Shot() {
  Mixer m;
  m.Add({Wave::Square, 0, 0.12, 560, 150, 0.42, 0.5, 0.002, 1.4});
  m.Add({Wave::Noise, 0, 0.07, 9000, 2500, 0.32, 0.5, 0.001, 1.8});
  return m.Finish(art::kSoundShot);
}

SoundClip BombKill() {
  Mixer m;
  m.Add({Wave::Noise, 0, 0.55, 3200, 380, 0.5, 0.5, 0.002, 2.0});
  m.Add({Wave::Square, 0, 0.32, 170, 40, 0.25, 0.5, 0.002, 1.2});
  m.Add({Wave::Noise, 0.05, 0.3, 900, 250, 0.22, 0.5, 0.01, 1.5});
  return m.Finish(art::kSoundBombKill);
}

SoundClip TankDestroyed() {
  Mixer m;
  m.Add({Wave::Noise, 0, 0.7, 5200, 550, 0.5, 0.5, 0.002, 1.6});
  m.Add({Wave::Noise, 0, 0.7, 700, 160, 0.28, 0.5, 0.02, 1.2});
  m.Add({Wave::Square, 0, 0.28, 230, 48, 0.22, 0.5, 0.002, 1.0});
  return m.Finish(art::kSoundTankDestroyed);
}

SoundClip ArmourHit() {
  Mixer m;
  m.Add({Wave::Square, 0, 0.08, 1480, 1400, 0.26, 0.25, 0.001, 2.0});
  m.Add({Wave::Square, 0, 0.12, 2220, 1900, 0.16, 0.5, 0.001, 2.5});
  m.Add({Wave::Noise, 0, 0.035, 12000, 8000, 0.24, 0.5, 0.001, 1.5});
  return m.Finish(art::kSoundArmourHit);
}

SoundClip TallyTick() {
  Mixer m;
  m.Add({Wave::Square, 0, 0.04, 1568, 1568, 0.3, 0.25, 0.001, 0.8});
  return m.Finish(art::kSoundTallyTick);
}

SoundClip Button() {
  Mixer m;
  m.Add({Wave::Square, 0, 0.045, 784, 784, 0.3, 0.5, 0.002, 0.5});
  m.Add({Wave::Square, 0.045, 0.06, 1175, 1175, 0.3, 0.5, 0.002, 1.0});
  return m.Finish(art::kSoundButton);
}

SoundClip Click() {
  Mixer m;
  m.Add({Wave::Triangle, 0, 0.03, 1500, 900, 0.55, 0.5, 0.001, 1.5});
  m.Add({Wave::Noise, 0, 0.012, 15000, 15000, 0.15, 0.5, 0.001, 1.0});
  return m.Finish(art::kSoundClick);
}

// A short march that opens the curtain: a rising call over a walking bass.
SoundClip StartJingle() {
  Mixer m;
  constexpr double kStep = 0.075;  // one sixteenth
  auto play = [&](std::initializer_list<std::pair<int, int>> notes, Wave wave, double volume,
                  double duty) {
    double t = 0;
    for (auto [note, steps] : notes) {
      double len = steps * kStep;
      if (note > 0)
        m.Add({wave, t, len * 0.92, NoteHz(note), NoteHz(note), volume, duty, 0.003, 0.35});
      t += len;
    }
  };
  play({{67, 2}, {72, 2}, {76, 2}, {79, 3}, {76, 1}, {77, 2}, {74, 2}, {79, 2}, {84, 6}},
       Wave::Square, 0.26, 0.25);
  play({{48, 4}, {43, 4}, {41, 4}, {43, 4}, {48, 6}}, Wave::Triangle, 0.5, 0.5);
  // A little snare on the beats.
  for (int beat = 0; beat < 4; ++beat)
    m.Add({Wave::Noise, beat * 4 * kStep, 0.05, 7000, 5000, 0.12, 0.5, 0.001, 2.0});
  return m.Finish(art::kSoundStartJingle);
}

SoundClip GiftShown() {
  Mixer m;
  const int notes[] = {84, 88, 91, 96};
  for (int echo = 0; echo < 2; ++echo) {
    for (int i = 0; i < 4; ++i) {
      double t = i * 0.045 + echo * 0.12;
      double hz = NoteHz(notes[i]);
      m.Add({Wave::Square, t, 0.05, hz, hz, echo ? 0.1 : 0.22, 0.25, 0.002, 0.8});
    }
  }
  return m.Finish(art::kSoundGiftShown);
}

SoundClip GiftCollected() {
  Mixer m;
  m.Add({Wave::Square, 0, 0.12, 392, 1568, 0.24, 0.5, 0.002, 0.3});
  m.Add({Wave::Square, 0.12, 0.08, NoteHz(91), NoteHz(91), 0.26, 0.25, 0.002, 0.6});
  m.Add({Wave::Square, 0.2, 0.2, NoteHz(96), NoteHz(96), 0.26, 0.25, 0.002, 1.2});
  m.Add({Wave::Triangle, 0.12, 0.28, NoteHz(79), NoteHz(84), 0.35, 0.5, 0.002, 1.0});
  return m.Finish(art::kSoundGiftCollected);
}

}  // namespace

std::vector<SoundClip> SynthesiseSounds() {
  return {Shot(),   BombKill(), TankDestroyed(), ArmourHit(), TallyTick(),
          Button(), Click(),    StartJingle(),   GiftShown(), GiftCollected()};
}

}  // namespace tb
