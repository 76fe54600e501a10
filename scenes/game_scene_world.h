#pragma once

namespace tb {

class Camera;
class GameObject;
class ManagerController;

// Builds the board container GameMap with its floor, the block and spawn-flash templates
// (with their pools), the castle, the four border walls and the gift, and wires them into
// the controller. Returns GameMap.
GameObject& BuildBattleWorld(ManagerController& controller);

// The battle's camera, looking at the board with the layout's own half-height.
Camera& BuildBattleCamera();

// The cached layers a battle's board fills (the floor, and the blocks with the border), in
// world units: the menus have them made ahead (Renderer::ReserveLayerTargets), so the
// level button's frame does not.
void ReserveBattleLayers();

}  // namespace tb
