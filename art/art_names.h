#pragma once

#include <array>
#include <string>
#include <string_view>

#include "art/art_scale.h"

// The stable names of every picture, animation and sound the art library makes. Scene
// builders, the renderer and the UI refer to art only through these names.
//
// World pictures are drawn at kArtPixelsPerTile pixels per 0.12-unit tile and face up at
// rotation 0. Interface pictures are chunky pixel art at kUiPixelsPerUnit (one art pixel
// covers four reference-canvas units), so their native size suits a 1280 x 720 canvas.
namespace tb::art {

// ---- Board blocks -------------------------------------------------------------------
// Tile code c (1..56) shows block picture c - 1, named "Block0" .. "Block55":
//   9, 10, 23, 24       brick quarters (8 x 8): top-left, top-right, bottom-left,
//                       bottom-right of a brick square, so any four tile together;
//   11, 12, 25, 26      stone square (16 x 16);
//   13, 14, 27, 28      water square, first look (16 x 16);
//   41, 42, 55, 56      water square, second look (16 x 16);
//   37, 38, 51, 52      tree square (16 x 16), drawn over tanks;
//   39, 40, 53, 54      shrub square (16 x 16), a second cover look;
//   other codes 1..28   steel-plate square (16 x 16), a stone look for ring layers;
//   other codes 29..56  shrub square (16 x 16), a cover look for tree layers.
// Every square has its pivot a quarter in from its top-left corner, (0.25, 0.75), so a
// block standing at its anchor tile's centre covers the whole 2 x 2 square.
inline constexpr int kBlockPictureCount = 56;
inline std::string BlockPictureName(int index) {
  return "Block" + std::to_string(index);
}
inline constexpr std::string_view kGround = "Ground";  // 16 x 16 board floor, tiles seamlessly
inline constexpr std::string_view kBorder = "Border";  // 8 x 8 wall around the board
inline constexpr std::string_view kCastle = "Castle";  // 32 x 32, the 4 x 4 tiles it stands on
inline constexpr std::string_view kCastleDestroyed = "CastleDestroyed";
inline constexpr std::string_view kBullet = "Bullet";  // 4 x 6, nose up

// ---- Power-ups ----------------------------------------------------------------------
// Gift kind k (0 extra life, 1 level-up, 2 castle ring, 3 gun, 4 shield, 5 freeze, 6 bomb)
// shows "Gift0" .. "Gift6", 16 x 16.
inline constexpr int kGiftPictureCount = 7;
inline std::string GiftPictureName(int kind) {
  return "Gift" + std::to_string(kind);
}

// ---- Animations ---------------------------------------------------------------------
// Frame f of clip "C" is the picture "C/f".
inline std::string FrameName(std::string_view clip, int frame) {
  return std::string(clip) + "/" + std::to_string(frame);
}
// The player's body states "Tank1-1" .. "Tank1-4" (16 x 16, two track frames each).
// Player two's tank, in its own colour: "Tank2-1" .. "Tank2-4".
inline std::string PlayerStateName(int level, int player = 1) {
  return "Tank" + std::to_string(player) + "-" + std::to_string(level);
}
// Enemy kinds are named "Enemy1" .. "Enemy4"; each has states kind + "-" + look:
// looks 1..4 show the armour left, look 5 blinks to mark a tank that carries a power-up.
inline std::string EnemyKindName(int kind) {
  return "Enemy" + std::to_string(kind);
}
inline std::string EnemyStateName(int kind, int look) {
  return EnemyKindName(kind) + "-" + std::to_string(look);
}
inline constexpr int kEnemyKindCount = 4;
inline constexpr int kEnemyLookCount = 5;
inline constexpr std::string_view kProtect = "Protect";  // shield around the tank, loops
inline constexpr std::string_view kGunMark = "GunMark";  // over a tank that carries the gun, loops
inline constexpr std::string_view kExplosionSmall = "ExplosionSmall";  // where a bullet ends
inline constexpr std::string_view kExplosionLarge = "ExplosionLarge";  // where a tank is hit
inline constexpr std::string_view kSpawnFlash = "SpawnFlash";          // loops, 16 x 16
inline constexpr std::string_view kGameOverAni = "GameOverAni";        // interface, loops

// ---- Interface ----------------------------------------------------------------------
// Status column.
inline constexpr std::string_view kIconEnemy = "IconEnemy";  // one tank still to come
inline constexpr std::string_view kIconLife = "IconLife";
inline constexpr std::string_view kIconLife2 = "IconLife2";  // player two's, in its colour
inline constexpr std::string_view kIconLevel = "IconLevel";
// Touch controls. The d-pad highlights are overlays the size of "DPad", one per
// direction in MoveDirection order: DPadHighlightName(0) is Up, then Down, Left, Right.
inline constexpr std::string_view kJoystickBase = "JoystickBase";
inline constexpr std::string_view kJoystickKnob = "JoystickKnob";
inline constexpr std::string_view kDPad = "DPad";
inline constexpr std::array<std::string_view, 4> kDPadHighlights = {"DPadUp", "DPadDown",
                                                                    "DPadLeft", "DPadRight"};
inline std::string DPadHighlightName(int direction) {
  return std::string(kDPadHighlights[size_t(direction) & 3]);
}
inline constexpr std::string_view kButtonFire = "ButtonFire";
inline constexpr std::string_view kButtonFirePressed = "ButtonFirePressed";
inline constexpr std::string_view kModeSelect = "ModeSelect";  // marks the chosen stick mode
// Square icon buttons (20 x 20 art pixels).
inline constexpr std::string_view kButtonPause = "ButtonPause";
inline constexpr std::string_view kButtonSoundOn = "ButtonSoundOn";
inline constexpr std::string_view kButtonSoundOff = "ButtonSoundOff";
inline constexpr std::string_view kButtonJoystickOn = "ButtonJoystickOn";
inline constexpr std::string_view kButtonJoystickOff = "ButtonJoystickOff";
inline constexpr std::string_view kButtonMenu = "ButtonMenu";
inline constexpr std::string_view kButtonMoreGames = "ButtonMoreGames";
inline constexpr std::string_view kButtonRate = "ButtonRate";
inline constexpr std::string_view kButtonShare = "ButtonShare";
inline constexpr std::string_view kButtonBack = "ButtonBack";
inline constexpr std::string_view kButtonHome = "ButtonHome";
inline constexpr std::string_view kButtonPlay = "ButtonPlay";
inline constexpr std::string_view kButtonEditor = "ButtonEditor";
inline constexpr std::string_view kButtonClear = "ButtonClear";
inline constexpr std::string_view kButtonClose = "ButtonClose";
inline constexpr std::string_view kButtonVideo = "ButtonVideo";
inline constexpr std::string_view kButtonBlank = "ButtonBlank";  // an icon button face to label
inline constexpr std::string_view kButtonBlankPressed = "ButtonBlankPressed";
// A wide button face for a text label, and its pressed look.
inline constexpr std::string_view kButtonWide = "ButtonWide";
inline constexpr std::string_view kButtonWidePressed = "ButtonWidePressed";
// Panels and screens.
inline constexpr std::string_view kPopupPanel = "PopupPanel";
// Where a title sits on the popup panel at its native 640 × 448: the middle of its header
// band, this many units above the panel's centre.
inline constexpr float kPopupPanelTitleY = 178;
inline constexpr std::string_view kResultBoard = "ResultBoard";
inline constexpr std::string_view kPromoPanel = "PromoPanel";  // frame of the promotion panel
// A frame to lay over a downloaded promotion picture; its middle is see-through.
inline constexpr std::string_view kPromoTile = "PromoTile";
// The start card: "LEVEL" lettered on its left half; the level number goes on the right.
inline constexpr std::string_view kTitleCard = "TitleCard";
// The curtain halves: 1280 x 368 canvas units each, the top half sliding up and the
// bottom half down; they share a seal split across the seam.
inline constexpr std::string_view kCurtainTop = "CurtainTop";
inline constexpr std::string_view kCurtainBottom = "CurtainBottom";
inline constexpr std::string_view kHeadingVictory = "HeadingVictory";
inline constexpr std::string_view kHeadingGameOver = "HeadingGameOver";
inline constexpr std::string_view kTitleLogo = "TitleLogo";
inline constexpr std::string_view kBackdrop = "Backdrop";  // menu background, tiles seamlessly
// Level select.
inline constexpr std::string_view kLevelButton = "LevelButton";
inline constexpr std::string_view kLevelButtonPressed = "LevelButtonPressed";
inline constexpr std::string_view kLevelButtonLocked = "LevelButtonLocked";
inline constexpr std::string_view kArrowLeft = "ArrowLeft";
inline constexpr std::string_view kArrowRight = "ArrowRight";
// Map editor: palette entries in palette order (empty, brick, stone, tree, water), and
// the eraser icon. A painted cell shows the palette entry's own picture.
inline constexpr std::string_view kEditorEmpty = "EditorEmpty";
inline constexpr std::string_view kEditorBrick = "EditorBrick";
inline constexpr std::string_view kEditorStone = "EditorStone";
inline constexpr std::string_view kEditorTree = "EditorTree";
inline constexpr std::string_view kEditorWater = "EditorWater";
inline constexpr std::string_view kEditorEraser = "EditorEraser";
inline constexpr std::array<std::string_view, 5> kEditorPalette = {
    kEditorEmpty, kEditorBrick, kEditorStone, kEditorTree, kEditorWater};
// The application's icon, 48 x 48 (scale it up by whole numbers).
inline constexpr std::string_view kAppIcon = "AppIcon";

// Every fixed picture name above but the d-pad highlights, for tools and tests.
// clang-format off
inline constexpr std::string_view kNamedPictures[] = {
    kGround, kBorder, kCastle, kCastleDestroyed, kBullet, kIconEnemy, kIconLife, kIconLife2,
    kIconLevel, kJoystickBase, kJoystickKnob, kDPad, kButtonFire, kButtonFirePressed, kModeSelect,
    kButtonPause, kButtonSoundOn, kButtonSoundOff, kButtonJoystickOn, kButtonJoystickOff,
    kButtonMenu, kButtonMoreGames, kButtonRate, kButtonShare, kButtonBack, kButtonHome,
    kButtonPlay, kButtonEditor, kButtonClear, kButtonClose, kButtonVideo, kButtonBlank,
    kButtonBlankPressed, kButtonWide, kButtonWidePressed, kPopupPanel, kResultBoard, kPromoPanel,
    kPromoTile, kTitleCard, kCurtainTop, kCurtainBottom, kHeadingVictory, kHeadingGameOver,
    kTitleLogo, kBackdrop, kLevelButton, kLevelButtonPressed, kLevelButtonLocked, kArrowLeft,
    kArrowRight, kEditorEmpty, kEditorBrick, kEditorStone, kEditorTree, kEditorWater,
    kEditorEraser, kAppIcon};
// clang-format on

// ---- Sounds -------------------------------------------------------------------------
inline constexpr std::string_view kSoundShot = "Shot";
inline constexpr std::string_view kSoundBombKill = "BombKill";
inline constexpr std::string_view kSoundTankDestroyed = "TankDestroyed";  // also the castle
inline constexpr std::string_view kSoundArmourHit = "ArmourHit";
inline constexpr std::string_view kSoundTallyTick = "TallyTick";
inline constexpr std::string_view kSoundButton = "Button";
inline constexpr std::string_view kSoundClick = "Click";
inline constexpr std::string_view kSoundStartJingle = "StartJingle";
inline constexpr std::string_view kSoundGiftShown = "GiftShown";
inline constexpr std::string_view kSoundGiftCollected = "GiftCollected";
inline constexpr std::array<std::string_view, 10> kNamedSounds = {
    kSoundShot,   kSoundBombKill, kSoundTankDestroyed, kSoundArmourHit, kSoundTallyTick,
    kSoundButton, kSoundClick,    kSoundStartJingle,   kSoundGiftShown, kSoundGiftCollected};

// The sound controller's numbered slots 0..10; slots nothing requests (4..8) are empty.
inline constexpr std::array<std::string_view, 11> kSoundSlots = {
    kSoundShot, kSoundBombKill,  kSoundTankDestroyed, kSoundArmourHit, "", "", "", "",
    "",         kSoundTallyTick, kSoundButton};

}  // namespace tb::art
