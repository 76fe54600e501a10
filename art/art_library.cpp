/*
 * Builds the game's pictures, clips and sounds once and answers lookups by name. The drawing
 * functions fill a temporary ArtSet, whose vectors are moved into a constant library and indexed
 * by name; sounds take the same route through a library of their own, so looking up a picture
 * synthesises no sound. Both libraries live until the program exits, so the references and
 * pointers handed out stay valid during play.
 */
#include "art/art_library.h"

#include <map>
#include <string>

#include "art/art_names.h"
#include "art/art_scale.h"
#include "art/art_set.h"
#include "art/sound_synth.h"

namespace tb {

void ArtSet::AddWorld(std::string_view name, const PixelCanvas& canvas, Vector2 pivot) {
  // The scale sets the world size: 16 pixels at 8 / 0.12 pixels per unit span 0.24 units, two
  // tiles.
  Add(canvas.ToPicture(std::string(name), pivot, kWorldPixelsPerUnit));
}

void ArtSet::AddUi(std::string_view name, const PixelCanvas& canvas) {
  Add(canvas.ToPicture(std::string(name), {0.5f, 0.5f}, kUiPixelsPerUnit));
}

// Copies the first picture of that name pixel by pixel, so edits leave the stored one unchanged.
// An unknown name gives a 0 x 0 canvas.
PixelCanvas ArtSet::Canvas(std::string_view name) const {
  for (const Picture& p : _pictures) {
    if (p.name != name) continue;
    PixelCanvas c(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) c.Set(x, y, p.pixels[size_t(y) * p.width + x]);
    return c;
  }
  return PixelCanvas(0, 0);
}

void ArtSet::AddClip(std::string_view clip, const std::vector<PixelCanvas>& frames,
                     float framesPerSecond, bool loop, bool world) {
  AnimationClip c;
  c.name = std::string(clip);
  c.framesPerSecond = framesPerSecond;
  c.loop = loop;
  for (size_t i = 0; i < frames.size(); ++i) {
    std::string frame = art::FrameName(clip, int(i));
    if (world)
      AddWorld(frame, frames[i]);
    else
      AddUi(frame, frames[i]);
    // The move empties `frame`, so it must follow the call that names the picture.
    c.frames.push_back(std::move(frame));
  }
  _animations.push_back(std::move(c));
}

namespace {

struct Library {
  std::vector<Picture> pictures;
  std::vector<AnimationClip> animations;
  // std::less<> lets find() take a string_view without building a string.
  std::map<std::string, size_t, std::less<>> pictureIndex;
  std::map<std::string, size_t, std::less<>> animationIndex;
};

const Library& Art() {
  // Drawing code must reach earlier art through `set`: calling FindPicture here would re-enter
  // this initialiser, which is undefined behaviour.
  static const Library library = [] {
    ArtSet set;
    DrawBlocks(set);
    DrawTanks(set);
    DrawEffects(set);
    DrawGifts(set);
    DrawInterface(set);
    Library lib;
    lib.pictures = std::move(set.Pictures());
    lib.animations = std::move(set.Animations());
    // emplace keeps the first entry when a name repeats, matching ArtSet::Canvas.
    for (size_t i = 0; i < lib.pictures.size(); ++i)
      lib.pictureIndex.emplace(lib.pictures[i].name, i);
    for (size_t i = 0; i < lib.animations.size(); ++i)
      lib.animationIndex.emplace(lib.animations[i].name, i);
    return lib;
  }();
  return library;
}

struct SoundLibrary {
  std::vector<SoundClip> sounds;
  std::map<std::string, size_t, std::less<>> index;
};

const SoundLibrary& Sounds() {
  static const SoundLibrary library = [] {
    SoundLibrary lib;
    lib.sounds = SynthesiseSounds();
    for (size_t i = 0; i < lib.sounds.size(); ++i) lib.index.emplace(lib.sounds[i].name, i);
    return lib;
  }();
  return library;
}

}  // namespace

const std::vector<Picture>& AllPictures() {
  return Art().pictures;
}

const Picture* FindPicture(std::string_view name) {
  const Library& lib = Art();
  auto it = lib.pictureIndex.find(name);
  return it == lib.pictureIndex.end() ? nullptr : &lib.pictures[it->second];
}

const std::vector<AnimationClip>& AllAnimations() {
  return Art().animations;
}

const AnimationClip* FindAnimation(std::string_view name) {
  const Library& lib = Art();
  auto it = lib.animationIndex.find(name);
  return it == lib.animationIndex.end() ? nullptr : &lib.animations[it->second];
}

const std::vector<SoundClip>& AllSounds() {
  return Sounds().sounds;
}

const SoundClip* FindSound(std::string_view name) {
  const SoundLibrary& lib = Sounds();
  auto it = lib.index.find(name);
  return it == lib.index.end() ? nullptr : &lib.sounds[it->second];
}

}  // namespace tb
