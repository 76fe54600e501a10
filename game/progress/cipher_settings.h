#pragma once

#include <string>

namespace tb {

// The constants the data-file cipher shares between writer and reader. No file the game
// writes is encrypted, so nothing stored depends on these values; any values of these
// forms serve as long as both sides agree.
struct CipherSettings {
  // Salt of the key derivation: 16 printable ASCII characters, used as their bytes.
  std::string SaltKey = "T4nk!Bastion#Slt";
  // The initialisation vector of every message: 16 printable ASCII characters.
  std::string VIKey = "Bastion@Vector16";
  // Four lower-case letters; a password equal to it (case-sensitively) means plain text.
  std::string plainPassword = "none";
};

}  // namespace tb
