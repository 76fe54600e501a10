#pragma once

namespace tb {

// libcurl's process-wide set-up, done once before the first handle; never undone, since
// other clients may still be alive at exit.
void EnsureCurlGlobalInit();

}  // namespace tb
