#pragma once

namespace tb {

class GameObject;
class Player;

// The pieces BuildCombatParts assembles, for fixtures that need only some of them.
// The player's tank (tagged "Player", collider, body "Body", shield "Protect"), placed at
// the start point under `parent` (the scene's top level when null).
// Player one's tank (index 0), or player two's (1).
Player& BuildPlayerTank(GameObject* parent, int index = 0);
// The shared bullet template (collider, body, blast area); made once per engine.
GameObject& BuildBulletTemplate();
// The template of enemy kind 0 .. 3; made once per engine.
GameObject& BuildEnemyTemplate(int kind);
// The small and the large explosion templates; made once per engine.
GameObject& BuildBuzzEffect();
GameObject& BuildBuzzEffect2();

}  // namespace tb
