#pragma once

namespace tb {

class GameObject;
class ManagerController;

// Builds the board container GameMap with its floor, the block and spawn-flash templates
// (with their pools), the castle, the four border walls, the gift and the camera, and
// wires them into the controller. Returns GameMap.
GameObject& BuildBattleWorld(ManagerController& controller);

}  // namespace tb
