#pragma once

namespace tb {

// The process-wide network switch. It starts off: the app turns it on only for an ordinary
// interactive run, so headless runs, recordings, replays and tests never reach a real host
// unless they ask to. While off, every request fails without touching the network.
class Network {
 public:
  static void SetEnabled(bool enabled);
  static bool Enabled();
};

}  // namespace tb
