#include "game/battle/manager_controller.h"

// Placeholder bodies; the battle work replaces this file.
namespace tb {

Handle<ManagerController> ManagerController::Instance;
bool ManagerController::CanshowAds = true;
int ManagerController::NumRow = 56;
int ManagerController::NumCol = 56;
namespace {
int score = 0;
}
int ManagerController::Score() {
  return score;
}
void ManagerController::SetScore(int s) {
  score = s;
}
void ManagerController::CreateMap(int) {}
void ManagerController::LoadMapPlayer() {}
void ManagerController::CreateBrick(const std::vector<int>&) {}
void ManagerController::CreateTree(const std::vector<int>&) {}
void ManagerController::CreateStone(const std::vector<int>&) {}
void ManagerController::SetPlayerPos() {}
Vector2 ManagerController::GetGiftPos() {
  return {};
}
void ManagerController::CreateGift() {}
void ManagerController::GetBlock(int, int) {}
void ManagerController::RepairStone() {}
void ManagerController::RecyleAll() {}
bool ManagerController::CheckExit(std::vector<Handle<BoxCollider>>&, const BoxCollider*) {
  return true;
}
Block* ManagerController::BlockAt(int, int) const {
  return nullptr;
}
int ManagerController::GetHighScore() {
  return 0;
}
int ManagerController::GetHighScore2() {
  return 0;
}
void ManagerController::SetHighScore() {}
void ManagerController::SetHighScore2() {}
void ManagerController::CheckHighScore() {}
void ManagerController::ShowHighScore() {}
void ManagerController::ShowScore() {}
void ManagerController::StartGame() {}
void ManagerController::GameOver() {}
void ManagerController::LevelComplete() {}
void ManagerController::Reset() {}
void ManagerController::Quit() {}
void ManagerController::ButtonPauseClick(GameObject&) {}
void ManagerController::ButtonSoundClick(GameObject&) {}
void ManagerController::ButtonJoytickClick(GameObject&) {}
void ManagerController::ButtonMenuClick(GameObject&) {}
void ManagerController::StartMove() {}
void ManagerController::EndMove() {}
void ManagerController::ChangeSoundImg() {}
void ManagerController::VisitRefs(RefVisitor&) {}
void ManagerController::Awake() {}
void ManagerController::Start() {}
void ManagerController::OnDestroy() {}

}  // namespace tb
