#pragma once

namespace tb {

class GameObject;
class ManagerController;

// The battle scene is assembled from parts, each built by the code that owns its
// behaviours. The scene builder creates the controller, the board container and the
// canvas first, then calls these in order; each wires what it builds into the controller.

// The player's tank, bullet and explosion templates, the wave manager and the four enemy
// templates (sets Player1, BulletTemplate, BuzzEffect, BuzzEffect2).
void BuildCombatParts(ManagerController& controller, GameObject& gameMap);

// The popup layer and the floating score label template (sets GamePopup, ScoreTemplate).
void BuildPopupParts(ManagerController& controller, GameObject& canvas);

// The steering control and fire button (sets ButtonJoytickObj, ButtonFireObj, ImgJoystick).
void BuildControlParts(ManagerController& controller, GameObject& canvas);

// The map editor panel (sets goUIDrawMap).
void BuildEditorParts(ManagerController& controller, GameObject& canvas);

}  // namespace tb
