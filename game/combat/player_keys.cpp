/*
 * Holds both players' key bindings in one shared pair of sets and answers which directions and
 * fire controls are in use. Load fills the pair from the preferences or the defaults; Choose edits
 * it and stores it as text that Parse can read back. The queries keep the players apart in a
 * two-player battle and merge both sets and the pads otherwise.
 */
#include "game/combat/player_keys.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "engine/input/input_record.h"
#include "engine/storage/app_storage.h"
#include "game/progress/prefs.h"

namespace tb {
namespace {

std::array<KeySet, 2> sets{PlayerKeys::kPlayerOne, PlayerKeys::kPlayerTwo};

// Returns a reference, so a binding can be overwritten in place. The numbers follow the order in
// which Text writes and Parse reads: up, down, left, right, fire. A number outside 0 to 3 lands on
// fire, which is why Choose checks the range first.
Key& Slot(KeySet& set, int action) {
  switch (action) {
    case 0:
      return set.up;
    case 1:
      return set.down;
    case 2:
      return set.left;
    case 3:
      return set.right;
    default:
      return set.fire;
  }
}

// Applies to stored text as well as to new choices.
bool Choosable(Key key) {
  return key != Key::Escape && key != Key::Pause;
}

void Store() {
  // Without storage a choice still holds in memory.
  if (!AppStorage::CurrentOrNull()) return;
  Prefs prefs = Prefs::Current();
  prefs.SetKeys(0, sets[0].Text());
  prefs.SetKeys(1, sets[1].Text());
}

}  // namespace

Key KeySet::For(MoveDirection d) const {
  switch (d) {
    case MoveDirection::Up:
      return up;
    case MoveDirection::Down:
      return down;
    case MoveDirection::Left:
      return left;
    case MoveDirection::Right:
      return right;
    default:
      return fire;
  }
}

std::string KeySet::Text() const {
  std::string out;
  for (Key k : {up, down, left, right, fire}) {
    if (!out.empty()) out += ' ';
    out += KeyName(k);
  }
  return out;
}

const KeySet& PlayerKeys::Of(int player) {
  return sets[player == 1 ? 1 : 0];
}

// Reads names separated by white space. An unknown, barred or repeated name, or a wrong number of
// them, rejects the whole text and leaves out untouched.
bool PlayerKeys::Parse(std::string_view text, KeySet& out) {
  std::istringstream in{std::string(text)};
  std::vector<Key> keys;
  for (std::string name; in >> name;) {
    auto key = KeyFromName(name);
    if (!key || !Choosable(*key)) return false;
    for (Key k : keys) {
      if (k == *key) return false;
    }
    keys.push_back(*key);
  }
  if (keys.size() != kActions) return false;
  out = {keys[0], keys[1], keys[2], keys[3], keys[4]};
  return true;
}

void PlayerKeys::Load() {
  // The defaults go in first, so the early returns below leave a valid pair in place.
  sets = {kPlayerOne, kPlayerTwo};
  if (!AppStorage::CurrentOrNull()) return;
  Prefs prefs = Prefs::Current();
  std::array<KeySet, 2> stored = sets;
  for (int p = 0; p < 2; ++p) {
    const std::string text = prefs.GetKeys(p);
    if (!text.empty() && !Parse(text, stored[static_cast<size_t>(p)])) {
      stored[static_cast<size_t>(p)] = sets[static_cast<size_t>(p)];  // a broken set: defaults
    }
  }
  // Two sets sharing a key would drive both tanks with it; the defaults then.
  for (int a = 0; a < kActions; ++a) {
    // Compares across actions too: player one's fire matching player two's up also sends both sets
    // back to the defaults.
    for (int b = 0; b < kActions; ++b) {
      if (Slot(stored[0], a) == Slot(stored[1], b)) return;
    }
  }
  sets = stored;
}

Key PlayerKeys::Action(int player, int action) {
  return Slot(sets[player == 1 ? 1 : 0], action);
}

bool PlayerKeys::Choose(int player, int action, Key key) {
  if (!Choosable(key) || action < 0 || action >= kActions) return false;
  Key& target = Slot(sets[player == 1 ? 1 : 0], action);
  const Key old = target;
  // Swaps instead of refusing, so no key ends up bound twice: if up is W and down is S, choosing S
  // for up gives W to down. This must run before target is written, or the loop would find the new
  // key there and put the old one back.
  for (KeySet& set : sets) {
    for (int a = 0; a < kActions; ++a) {
      if (Slot(set, a) == key) Slot(set, a) = old;
    }
  }
  target = key;
  Store();
  return true;
}

std::string PlayerKeys::Label(Key key) {
  std::string name(KeyName(key));
  // toupper is undefined for negative char values, hence the cast to unsigned char.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

bool PlayerKeys::Held(bool twoPlayers, int player, MoveDirection d) {
  // KeySet::For answers Stand with the fire key, so without this check firing would read as a
  // direction.
  if (d == MoveDirection::Stand) return false;
  const InputState& in = Input::State();
  // A gamepad holds the arrows: its own slot in a two-player battle, any in one.
  const Key arrow = kPlayerTwo.For(d);
  if (twoPlayers) return in.KeyboardKey(Of(player).For(d)) || in.PadKey(player, arrow);
  if (in.KeyboardKey(Of(0).For(d)) || in.KeyboardKey(Of(1).For(d))) return true;
  for (int pad = 0; pad < kMaxPads; ++pad) {
    if (in.PadKey(pad, arrow)) return true;
  }
  return false;
}

bool PlayerKeys::FireDownInStep(bool twoPlayers, int player) {
  const InputState& in = Input::State();
  if (twoPlayers) {
    // Pads report fire as Space, whatever keyboard key the player has chosen.
    return in.KeyboardDownInStep(Of(player).fire) || in.PadDownInStep(player, Key::Space);
  }
  // One press of either set or any pad, as one merged key would see it.
  if (in.KeyboardDownInStep(Of(0).fire) || in.KeyboardDownInStep(Of(1).fire)) return true;
  for (int pad = 0; pad < kMaxPads; ++pad) {
    if (in.PadDownInStep(pad, Key::Space)) return true;
  }
  return false;
}

bool PlayerKeys::FireHeld(bool twoPlayers, int player) {
  const InputState& in = Input::State();
  if (twoPlayers) return in.KeyboardKey(Of(player).fire) || in.PadKey(player, Key::Space);
  if (in.KeyboardKey(Of(0).fire) || in.KeyboardKey(Of(1).fire)) return true;
  for (int pad = 0; pad < kMaxPads; ++pad) {
    if (in.PadKey(pad, Key::Space)) return true;
  }
  return false;
}

MoveDirection PlayerKeys::HeldWay(bool twoPlayers, int player) {
  // The first match wins, so Up and Left held together give Up.
  for (MoveDirection d :
       {MoveDirection::Up, MoveDirection::Down, MoveDirection::Left, MoveDirection::Right}) {
    if (Held(twoPlayers, player, d)) return d;
  }
  return MoveDirection::Stand;
}

}  // namespace tb
