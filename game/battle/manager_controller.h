#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/vector2.h"
#include "game/board/block.h"

namespace tb {

class BoxCollider;
class GamePopup;
class Player;
class Text;
struct TitleMap;

// The hub of the battle scene: the board, the battle state and score, the battle's
// buttons, and the templates other battle objects spawn.
class ManagerController : public Behaviour {
 public:
  // Class-wide values; they outlive the battle scene.
  static Handle<ManagerController> Instance;
  static int Score();
  static void SetScore(int score);
  static bool CanshowAds;
  static int NumRow;
  static int NumCol;

  // Board geometry.
  float BlockSize = 0.12f;
  Vector2 Margin;
  Vector2 BoxSize1{0.12f, 0.12f};
  Vector2 BoxMargin1{0, 0};
  Vector2 BoxSize2{0.24f, 0.24f};
  Vector2 BoxMargin2{0.06f, -0.06f};
  // Row-major [row * BlocksCols + col]; sized at creation.
  std::vector<Handle<Block>> Blocks;
  int BlocksRows = 0;
  int BlocksCols = 0;
  std::vector<Handle<Block>> RocksProtect;
  std::vector<PosInfor> RockPos;
  Handle<GameObject> BlockTemplate;
  Handle<GameObject> GameMap;
  std::vector<std::string> ImgsBlock;  // picture names; code c uses entry c - 1
  Vector2 PlayerPos;
  Handle<GameObject> GiftObject;
  std::vector<std::string> ImgsGift;  // gift type t uses entry t
  std::array<int, 4> arr{23, 24, 9, 10};

  // Battle.
  int GameState = -10;
  Handle<Player> Player1;
  Handle<Text> TxtScore;
  Handle<Text> TxtHighScore;
  Handle<Text> TxtLevel;
  Handle<Text> StateView;
  Handle<Text> LifeView;
  Handle<tb::GamePopup> GamePopup;
  Handle<GameObject> ButtonJoytickObj;
  Handle<GameObject> ButtonFireObj;
  Handle<GameObject> ImgJoystick;
  Handle<GameObject> ButtonSound;
  std::string SoundOn, SoundOff, JoystickOn, JoystickOff;  // picture names
  Handle<GameObject> GameOverAni;
  Handle<GameObject> door1;
  Handle<GameObject> door2;
  Handle<GameObject> goUIDrawMap;
  bool canSpawnEnemy = true;
  std::array<int, 4> Scores{12, 10, 10, 15};
  Handle<GameObject> ScoreTemplate;
  Handle<GameObject> BulletTemplate;
  Handle<GameObject> InitTankTemplate;
  Handle<GameObject> BuzzEffect;
  Handle<GameObject> BuzzEffect2;

  // Board operations.
  void CreateMap(int map);
  void LoadMapPlayer();
  void CreateBrick(const std::vector<int>& brick);
  void CreateTree(const std::vector<int>& tree);
  void CreateStone(const std::vector<int>& stone);
  void SetPlayerPos();
  Vector2 GetGiftPos();
  void CreateGift();
  void GetBlock(int row, int coll);
  void RepairStone();
  void RecyleAll();
  static bool CheckExit(std::vector<Handle<BoxCollider>>& list, const BoxCollider* t);
  Block* BlockAt(int row, int col) const;

  // Score and high scores.
  int GetHighScore();
  int GetHighScore2();
  void SetHighScore();
  void SetHighScore2();
  void CheckHighScore();
  void ShowHighScore();
  void ShowScore();

  // Battle flow.
  void StartGame();
  void GameOver();
  void LevelComplete();
  void Reset();
  void Quit();

  // Buttons.
  void ButtonPauseClick(GameObject& button);
  void ButtonSoundClick(GameObject& button);
  void ButtonJoytickClick(GameObject& button);
  void ButtonMenuClick(GameObject& button);
  void StartMove();
  void EndMove();
  void ChangeSoundImg();

  void VisitRefs(RefVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace tb
