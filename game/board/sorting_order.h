#pragma once

namespace tb {

// The sorting orders of the game's world: higher is drawn on top.
namespace SortingOrder {
inline constexpr int kBlocks = 0;
inline constexpr int kTanks = 1;   // tanks and bullets
inline constexpr int kCover = 2;   // trees and ring stones
inline constexpr int kLabels = 3;  // floating score labels
}  // namespace SortingOrder

}  // namespace tb
