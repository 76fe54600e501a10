#pragma once

namespace tb {

enum class GameMode { level = 0, contruct = 1 };

}  // namespace tb
