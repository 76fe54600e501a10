#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/vector2.h"
#include "engine/time/scene/sequence.h"
#include "engine/time/scene/timed_behaviour.h"
#include "game/board/block.h"

namespace tb {

class BoxCollider;
class GamePopup;
class Player;
class Text;
struct MapLoad;
struct TitleMap;

// The hub of the battle scene: the board, the battle state and score, the battle's
// buttons, and the templates other battle objects spawn.
//
// Battle state: -10 from creation until the curtain has opened, 0 while the battle runs,
// 1 won, 2 lost. GameOver and LevelComplete act only in state 0, so the first of them
// decides the battle.
class ManagerController : public TimedBehaviour {
 public:
  // Why a battle was lost, for the game-over panel to tell the player.
  enum class LossReason { None, CastleFell, OwnShotHitCastle, OutOfTanks };

  // Class-wide values; they outlive the battle scene.
  static Handle<ManagerController> Instance;
  // The running score: both players' together. Setting it to 0 starts both players'
  // own scores again too.
  static int Score();
  static void SetScore(int score);
  // One player's own share of the running score (0 or 1), and points won by that player.
  static int PlayerScore(int player);
  static void AddScore(int player, int points);
  static bool CanshowAds;
  // Only 56 x 56 maps are ever built (a map of another size is refused before anything is
  // changed), so these keep the size the grid and Margin were made for.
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
  // Player two's start, the mirror of player one's across the castle.
  Vector2 PlayerPos2;
  Handle<GameObject> GiftObject;
  std::vector<std::string> ImgsGift;  // gift type t uses entry t
  std::array<int, 4> arr{23, 24, 9, 10};

  // Battle. GameState holds one of these (the state report prints the integer).
  static constexpr int kWaiting = -10;  // the curtain is still closed
  static constexpr int kRunning = 0;
  static constexpr int kWon = 1;
  static constexpr int kLost = 2;
  int GameState = kWaiting;
  // Set by the GameOver that decided the battle.
  LossReason LostBecause = LossReason::None;
  Handle<Player> Player1;
  // Player two's tank, in a two-player battle only.
  Handle<Player> Player2;
  // The players of this battle, read from the stored play mode at creation.
  int Players = 1;
  bool PartnerBot = false;
  // The tank whose last life opened the revival offer.
  Handle<Player> Reviving;
  Handle<Text> TxtScore;
  Handle<Text> TxtHighScore;
  Handle<Text> TxtLevel;
  Handle<Text> StateView;
  Handle<Text> LifeView;
  // Player two's lives, and both players' tank levels, in a two-player battle.
  Handle<Text> LifeView2;
  Handle<Text> LevelView1;
  Handle<Text> LevelView2;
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
  // The 20 icons of the status column, one per tank still to come (the wave manager's
  // EnemysView), in row order.
  std::vector<Handle<GameObject>> EnemyIcons;

  // Curtain travel in the curtain parent's units, and the battle's delays, in game time.
  static constexpr float kDoor1Travel = 392;
  static constexpr float kDoor2Travel = 374;
  static constexpr float kCurtainDelay = 1.5f;
  static constexpr float kCurtainDuration = 1;
  static constexpr float kGameOverDelay = 3;
  static constexpr float kVictoryDelay = 1.5f;
  static constexpr float kGiftLifetime = 20;

  bool TwoPlayers() const { return Players == 2; }
  // Player 0 or 1, or nullptr.
  Player* PlayerAt(int index) const;
  // The other tank of a two-player battle, or nullptr.
  Player* Partner(const Player& player) const;
  // Shows a player's lives (and level, with two players) in the status column.
  void ShowPlayerStatus(const Player& player);
  // The cells of player two's start, kept clear of walls in a two-player battle.
  static bool InPlayerTwoStart(int row, int col);

  // Board operations.
  void CreateMap(int map);
  void LoadMapPlayer();
  // The player's map as the editor holds it, whether or not it could be saved.
  void LoadMapPlayer(const TitleMap& map);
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
  // A grid block was switched off (shot away) or on again. Whoever follows the board (the
  // bot) reads the tiles named in BoardChanges() instead of every block each frame.
  void NoteBlockChanged(const Block& block);
  // The grid tiles (row, column) of the blocks switched since the board was built, oldest
  // first; at most one entry per switch, so a battle's list stays a few thousand long.
  const std::vector<std::pair<int, int>>& BoardChanges() const { return _boardChanges; }
  // World position of tile (row, col)'s centre.
  Vector2 TilePosition(int row, int col) const;
  // The gift type for a draw d of 0..699.
  static int GiftTypeFor(int d);
  // Whether a board has been built in this battle, and why the last map was refused.
  bool BoardBuilt() const { return _boardBuilt; }
  const std::string& BoardError() const { return _boardError; }

  // Score and high scores.
  int GetHighScore();
  int GetHighScore2();
  void SetHighScore();
  void SetHighScore2();
  void CheckHighScore();
  void ShowHighScore();
  void ShowScore();

  // The popup layer as the battle's parts below it see it (they know the controller, not
  // the layer): whether a panel is up, for this battle or the current one (false when
  // there is none); the revival offer after the last life, false when none may be made
  // (taken already, a network with no video ready, no layer to show it on); and closing
  // whatever panel is up.
  bool PopupShowing() const;
  static bool BattlePopupShowing();
  bool OfferRevival();
  void HidePopup();

  // Battle flow.
  void StartGame();
  void GameOver(LossReason why);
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
  // A battle in play when the app is sent away (a phone app to the background, a browser
  // tab hidden) comes back to its pause panel instead of running on unseen.
  void OnApplicationPause(bool paused) override;

 private:
  // Builds a map that LoadBoardMap accepted; a refused one changes nothing and ends the
  // battle.
  void BuildBoard(const MapLoad& load);
  void RefuseBoard(const std::string& error);
  Block* SpawnBlock(int row, int col, int code, const char* tag);
  void LeaveRefusedBattle();
  std::vector<std::pair<int, int>> _boardChanges;
  void BeginBattle();
  Sequence GameOverDelay();
  Sequence VictoryDelay();
  void ShowControls(bool show);
  // The best score of the play mode, or the running score once it has beaten that.
  void ShowHighScoreText();

  bool _boardBuilt = false;
  std::string _boardError;
  std::vector<int> _scratch;
};

}  // namespace tb
