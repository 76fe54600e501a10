/*
 * Builds the "State" scene, which holds the level select, the main menu, the menu bar and the
 * modal panels on one canvas. BuildStateScene calls the builders from back to front and hands each
 * finished component to the next: the level pages and the main menu go to the menu bar, and the
 * resulting StateMenu goes to the builders of the modal panels, which add themselves to its Panels
 * list. Modal panels start hidden, and several are opened by listeners wired here. BuildLevelPages
 * and BuildMoreGameTemplate have outside linkage, the first taking its page sizes from the caller.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include "art/art_names.h"
#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/listen_while_alive.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_basics.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/menus/confirm_panel.h"
#include "game/menus/horizontal_scroll.h"
#include "game/menus/item_level.h"
#include "game/menus/key_chooser.h"
#include "game/menus/play_mode_menu.h"
#include "game/menus/setting_level.h"
#include "game/menus/state_menu.h"
#include "game/menus/ui_main.h"
#include "game/progress/map_control_keeper.h"
#include "game/progress/prefs.h"
#include "game/run/sound_controller.h"
#include "game/screen/canvas_follow_device.h"
#include "game/store/more_game.h"
#include "game/store/more_game2.h"
#include "game/store/more_game_item.h"
#include "game/store/version_check.h"
#include "scenes/game_scene_world.h"
#include "scenes/menu_scenes.h"
#include "scenes/scene_list.h"

namespace tb {
namespace {

using namespace ui;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kPageSize{900, 420};
constexpr int kColumns = 5;
constexpr Vector2 kItemSize{96, 96};
// With five columns the item centres run from -300 to 300, and three rows stand at 130, 0 and
// -130, all inside the 900 by 420 page. A fourth row would be centred at -260, outside the page,
// where the viewport's mask cuts it off.
constexpr Vector2 kItemStep{150, 130};
constexpr Vector2 kIconSize{80, 80};
constexpr Vector2 kWideSize{336, 96};
constexpr Color kDim{0, 0, 0, 0.6f};
// White with zero alpha: the image draws nothing but still exists as an object that can take the
// pointer or be given a picture later.
constexpr Color kClear{1, 1, 1, 0};
constexpr Color kHintColor{1, 0.95f, 0.8f, 1};
constexpr Color kMarkOn{1.0f, 0.84f, 0.3f, 1};
constexpr Color kMarkOff{1, 1, 1, 0.25f};
constexpr float kMarkSize = 14;
// Twice the mark's size, so the gap between two marks is as wide as a mark.
constexpr float kMarkStep = 28;

// A modal panel: a dim layer over everything that takes the taps, with a framed panel on
// it and `title` in the panel's header band. Starts hidden.
GameObject& AddModal(GameObject& parent, std::string name, std::string_view title,
                     GameObject*& panel) {
  // Two objects come out of this. The returned dim layer is the one to switch on and off; `panel`
  // receives the framed box, which is the parent for the content. Content added to the layer
  // instead would not move with the box.
  UiImage& dim = AddImage(parent, std::move(name), Fill(), "", kDim);
  panel =
      &AddImage(dim.Owner(), "Panel", At(kCentre, {0, 0}, {640, 448}), art::kPopupPanel).Owner();
  AddText(*panel, "Title", At(kCentre, {0, art::kPopupPanelTitleY}, {560, 60}), title, 40);
  dim.Owner().SetActive(false);
  return dim.Owner();
}

// `slot` counts from 0 within its page and is not a level number. Slots fill rows from the left
// and top: slot 7 is column 2, row 1, which gives x = (2 - 2) * 150 = 0 and y = 130 - 130 = 0, the
// middle of the page. The label starts empty, and object names such as "Level0" repeat on every
// page.
void AddItem(GameObject& page, int slot, Text& hint) {
  const int column = slot % kColumns;
  const int row = slot / kColumns;
  const Vector2 position{(static_cast<float>(column) - (kColumns - 1) / 2.0f) * kItemStep.x,
                         kItemStep.y - static_cast<float>(row) * kItemStep.y};
  Button& button = AddButton(page, "Level" + std::to_string(slot), At(kCentre, position, kItemSize),
                             art::kLevelButton, art::kLevelButtonPressed);
  // Below the lock that a locked level's face carries in its upper half.
  Text& label = AddText(button.Owner(), "Label", At({0.5f, 0}, {0, 23}, {96, 34}), "", 28);
  ItemLevel& item = button.Owner().AddComponent<ItemLevel>();
  item.TxtLevel = label;
  item.PictureOpen = std::string(art::kLevelButton);
  item.PictureLocked = std::string(art::kLevelButtonLocked);
  // One hint text is shared by all items on all pages, so a new message replaces the last one.
  item.TxtHint = hint;
}

// Sets the caller's `mainMenu` pointer to the new UIMain. The menu bar needs that component, so
// this has to run before BuildMenuBar.
void BuildMainMenu(GameObject& canvas, UIMain*& mainMenu) {
  UiImage& backdrop = AddImage(canvas, "MainMenu", Fill(), art::kBackdrop);
  GameObject& panel = backdrop.Owner();
  // Low enough that a modal panel over the menu hides all of it, not just most.
  AddImage(panel, "Logo", At(kCentre, {0, 140}, {440, 165}), art::kTitleLogo);
  Button& play = AddButton(panel, "Play", At(kCentre, {0, -10}, kWideSize), art::kButtonWide,
                           art::kButtonWidePressed, "PLAY", 40);
  Button& editor = AddButton(panel, "MapEditor", At(kCentre, {0, -125}, kWideSize),
                             art::kButtonWide, art::kButtonWidePressed, "MAP EDITOR", 34);
  // The local name `ui` does not get in the way of `ui::ListenWhileAlive` below: a name in front
  // of `::` is looked up only among namespaces, types and templates.
  UIMain& ui = panel.AddComponent<UIMain>();
  ui.btnPlay = play;
  ui.btnConstruction = editor;
  mainMenu = &ui;
  // Who plays: the choice holds for the level select, the editor's Play and the campaign.
  RectTransform& modes = CreateUiObject("PlayMode", panel, At(kCentre, {0, -200}, {720, 48}));
  PlayModeMenu& chooser = modes.Owner().AddComponent<PlayModeMenu>();
  // Each entry points at the chooser's own handle, so the loop below can create a button and store
  // it in the right field in one step.
  const struct {
    const char* name;
    const char* label;
    Handle<Button>* slot;
  } choices[] = {{"OnePlayer", "1 PLAYER", &chooser.btnOne},
                 {"TwoPlayers", "2 PLAYERS", &chooser.btnTwo},
                 {"WithABot", "WITH A BOT", &chooser.btnBot}};
  // The buttons stand at x -240, 0 and 240; at 224 wide they leave gaps of 16.
  for (int i = 0; i < 3; ++i) {
    *choices[i].slot = AddButton(modes.Owner(), choices[i].name,
                                 At(kCentre, {240.f * static_cast<float>(i - 1), 0}, {224, 48}),
                                 art::kButtonWide, art::kButtonWidePressed, choices[i].label, 22);
  }
  // Called after the loop because all three button handles have to be filled in first.
  chooser.Wire();

  // The second promotion panel: invisible pictures until the feed brings them.
  // Down on the bottom edge, clear of the players' choice above it.
  RectTransform& strip = CreateUiObject("MoreGame2", panel, At({0.5f, 0}, {0, 75}, {720, 150}));
  MoreGame2& promo = strip.Owner().AddComponent<MoreGame2>();
  UiImage& frame = AddImage(strip.Owner(), "Decor", Fill(), art::kPromoPanel);
  Button& close =
      AddButton(frame.Owner(), "Close", At({1, 1}, {-10, -10}, {56, 56}), art::kButtonClose);
  ui::ListenWhileAlive(close.onClick, promo, [](MoreGame2& m) { m.OnButtonQuitClick(); });
  // Hides only the frame and its close button. The pictures below are children of the strip, not
  // of the frame, so they stay active and go unseen only because of their clear colour.
  frame.Owner().SetActive(false);
  promo.Decor = frame.Owner();
  for (int i = 0; i < 3; ++i) {
    UiImage& picture =
        AddImage(strip.Owner(), "Picture" + std::to_string(i),
                 At(kCentre, {static_cast<float>(i - 1) * 220.0f, 0}, {200, 120}), "", kClear);
    picture.Owner().AddComponent<Button>();
    promo.MoreGameItemsUi.push_back(picture);
  }
}

// The menu bar; returns the button that opens the settings panel.
Button& BuildMenuBar(GameObject& canvas, UIMain& mainMenu, SettingLevel& pages, StateMenu*& out) {
  // Needs the finished main menu and level pages, because the StateMenu keeps links to both. `out`
  // receives that StateMenu for the builders that follow.
  RectTransform& bar = CreateUiObject("MenuBar", canvas, Fill());
  StateMenu& menu = bar.Owner().AddComponent<StateMenu>();
  Button& back = AddButton(bar.Owner(), "Back", At({0, 1}, {70, -70}, kIconSize), art::kButtonBack);
  menu.btnBack = back;
  menu.goUIMain = mainMenu.Owner();
  menu.levelPages = pages;
  menu.ImgSoundOn = std::string(art::kButtonSoundOn);
  menu.ImgSoundOff = std::string(art::kButtonSoundOff);

  // `click` is a plain function pointer, so the lambdas in the table must not capture anything. A
  // null one means that the button gets no listener in this function, as with Settings, whose
  // panel does not exist yet.
  struct Entry {
    const char* name;
    std::string_view picture;
    void (*click)(StateMenu&);
  };
  // Right to left; Share comes last, so where it is hidden the row has no hole.
  const Entry entries[] = {
      {"Sound", art::kButtonSoundOn, [](StateMenu& m) { m.OnButtonSoundClick(); }},
      {"MoreGames", art::kButtonMoreGames, [](StateMenu& m) { m.OnButtonMoreGameClick(); }},
      {"Rate", art::kButtonRate, [](StateMenu& m) { m.OnButtonRateClick(); }},
      {"Settings", art::kButtonMenu, nullptr},
      {"Share", art::kButtonShare, [](StateMenu& m) { m.OnButtonShareClick(); }},
  };
  // Measured from the right edge. The five buttons land at -70, -170, -270, -370 and -470, with 20
  // units between the 80-wide icons.
  float x = -70;
  // Set when the loop meets the entry named "Settings" and dereferenced at the end without a
  // check, so that entry must stay in the table under that name.
  Button* settings = nullptr;
  for (const Entry& entry : entries) {
    Button& button =
        AddButton(bar.Owner(), entry.name, At({1, 1}, {x, -70}, kIconSize), entry.picture);
    if (entry.click) ui::ListenWhileAlive(button.onClick, menu, entry.click);
    // Held as a string_view so that the comparisons below compare the text and not the pointers.
    const std::string_view name = entry.name;
    if (name == "Sound") menu.ImgSound = button.Owner().GetComponent<UiImage>();
    if (name == "Settings") settings = &button;
    if (name == "Share") menu.btnShare = button;
    x -= 100;
  }
  // Above the bottom edge's banner slot, which would hide it.
  menu.TxtNotice = AddText(canvas, "Notice", At({0.5f, 0}, {0, 96}, {1000, 40}), "", 26);
  out = &menu;
  return *settings;
}

// A yes/no question over everything; the panel is its object's first child.
ConfirmPanel& AddQuestion(GameObject& canvas, std::string name, std::string title) {
  // The ConfirmPanel goes on the dim layer, so its owner is the whole modal, which is what the
  // callers add to Panels. The yes and no buttons get no listeners here; they are only handed to
  // the component.
  GameObject* question = nullptr;
  GameObject& modal = AddModal(canvas, std::move(name), std::move(title), question);
  ConfirmPanel& ask = modal.AddComponent<ConfirmPanel>();
  ask.TxtMessage = AddText(*question, "Message", At(kCentre, {0, 30}, {580, 120}), "", 30);
  ask.btnYes = AddButton(*question, "Yes", At(kCentre, {-170, -110}, {224, 80}), art::kButtonWide,
                         art::kButtonWidePressed, "YES", 30);
  ask.btnNo = AddButton(*question, "No", At(kCentre, {170, -110}, {224, 80}), art::kButtonWide,
                        art::kButtonWidePressed, "NO", 30);
  return ask;
}

// The settings panel (unlock every level, wipe every preference) and the question that
// guards the wipe.
GameObject& BuildSettings(GameObject& canvas, StateMenu& menu) {
  // Makes three modals in turn: settings, keys and the wipe question. The last two are opened from
  // the first, so they must be created after it to be drawn in front of it.
  GameObject* panel = nullptr;
  GameObject& settings = AddModal(canvas, "Settings", "SETTINGS", panel);
  // Three buttons under the title, clear of the panel's frame.
  constexpr Vector2 kRowSize{336, 80};
  Button& unlock = AddButton(*panel, "UnlockAll", At(kCentre, {0, 55}, kRowSize), art::kButtonWide,
                             art::kButtonWidePressed, "UNLOCK ALL", 30);
  Button& clear = AddButton(*panel, "ClearData", At(kCentre, {0, -45}, kRowSize), art::kButtonWide,
                            art::kButtonWidePressed, "CLEAR DATA", 30);
  Button& close = AddButton(*panel, "Close", At(kCentre, {150, -145}, {224, 80}), art::kButtonWide,
                            art::kButtonWidePressed, "CLOSE", 30);
  Button& keys = AddButton(*panel, "Keys", At(kCentre, {-150, -145}, {224, 80}), art::kButtonWide,
                           art::kButtonWidePressed, "KEYS", 30);
  // The dim layer is itself the listener's target, so closing means switching it off; the panel is
  // kept and can be opened again.
  ui::ListenWhileAlive(close.onClick, settings, [](GameObject& o) { o.SetActive(false); });
  ui::ListenWhileAlive(unlock.onClick, menu, [](StateMenu& m) { m.UnlockLevel(); });
  // The volume in tenths, above the buttons; a step plays the click at the new volume.
  AddText(*panel, "VolumeLabel", At(kCentre, {-150, 116}, {200, 40}), "VOLUME", 28);
  Text& level = AddText(*panel, "Volume", At(kCentre, {110, 116}, {80, 40}),
                        std::to_string(Prefs::Current().GetVolume()), 30);
  // The minus button stands at x 20 and the plus button at 200, on either side of the value at
  // 110.
  for (int sign : {-1, 1}) {
    Button& step = AddButton(*panel, sign < 0 ? "VolumeDown" : "VolumeUp",
                             At(kCentre, {110 + 90.f * static_cast<float>(sign), 116}, {64, 40}),
                             art::kButtonWide, art::kButtonWidePressed, sign < 0 ? "-" : "+", 30);
    // The text is the listener's target. It is written from the stored volume read back after the
    // change, not from the value asked for, so it shows what was really kept.
    ui::ListenWhileAlive(step.onClick, level, [sign](Text& shown) {
      SoundController::SetVolume(Prefs::Current().GetVolume() + sign);
      shown.text = std::to_string(Prefs::Current().GetVolume());
      // There may be no sound controller; the volume and the text change all the same.
      if (SoundController* sound = SoundController::Intance.Get()) sound->PlayerSoundEffect(10);
    });
  }

  // Both players' keys: a button per action and player; the next key pressed is taken.
  GameObject* keysPanel = nullptr;
  GameObject& keysModal = AddModal(canvas, "KeysPanel", "KEYS", keysPanel);
  // This component sits on the inner box, whereas opening and closing act on the dim layer around
  // it.
  KeyChooser& chooser = keysPanel->AddComponent<KeyChooser>();
  // Column headings at x -20 and 180, the same formula as for the key buttons below; change both
  // together.
  for (int p = 0; p < 2; ++p) {
    AddText(*keysPanel, "Player" + std::to_string(p + 1),
            At(kCentre, {-20.f + 200.f * static_cast<float>(p), 120}, {160, 36}), p ? "2P" : "1P",
            28);
  }
  // Action a has its row at 78 - 46 * a. Five rows end at -126, above the close button's top edge
  // at -145; a sixth, centred at -152, would run into it.
  for (int a = 0; a < PlayerKeys::kActions; ++a) {
    const float y = 78 - 46.f * static_cast<float>(a);
    AddText(*keysPanel, "Action" + std::to_string(a), At(kCentre, {-210, y}, {160, 36}),
            std::string(PlayerKeys::kActionNames[static_cast<size_t>(a)]), 24);
    for (int p = 0; p < 2; ++p) {
      Button& choose =
          AddButton(*keysPanel, "Key" + std::to_string(p + 1) + "-" + std::to_string(a),
                    At(kCentre, {-20.f + 200.f * static_cast<float>(p), y}, {170, 40}),
                    art::kButtonWide, art::kButtonWidePressed, "-", 22);
      // The first index is the player and the second the action, the same order as in Wait(p, a).
      // The label is kept so the "-" it starts with can be replaced by a key's name.
      chooser.Labels[static_cast<size_t>(p)][static_cast<size_t>(a)] =
          choose.Owner().GetComponentInChildren<Text>(true);
      // `p` and `a` are captured by value: the click comes long after the loops have ended, when
      // references to them would dangle.
      ui::ListenWhileAlive(choose.onClick, chooser, [p, a](KeyChooser& c) { c.Wait(p, a); });
    }
  }
  Button& keysClose = AddButton(*keysPanel, "Close", At(kCentre, {0, -175}, {224, 60}),
                                art::kButtonWide, art::kButtonWidePressed, "CLOSE", 28);
  ui::ListenWhileAlive(keysClose.onClick, keysModal, [](GameObject& o) { o.SetActive(false); });
  ui::ListenWhileAlive(keys.onClick, keysModal, [](GameObject& o) { o.SetActive(true); });
  menu.Panels.push_back(keysModal);

  ConfirmPanel& ask = AddQuestion(canvas, "Confirm", "CLEAR DATA");
  menu.Panels.push_back(settings);
  menu.Panels.push_back(ask.Owner());
  // The menu is used only when the question is answered, some time after the click, so it travels
  // as a handle and is tested again at that moment.
  Handle<StateMenu> wiper(menu);
  // The click erases nothing. It only opens the question, and Clear is reached solely through the
  // callback given to Show.
  ui::ListenWhileAlive(clear.onClick, ask, [wiper](ConfirmPanel& question) {
    question.Show("ERASE ALL PROGRESS?", [wiper] {
      if (wiper) wiper->Clear();
    });
  });
  return settings;
}

// The VersionCheck lives on a holder of its own that stays active, not on the popup, which starts
// hidden. Both buttons are handed to it without a listener from here.
void BuildUpdatePopup(GameObject& canvas, StateMenu& menu) {
  GameObject* panel = nullptr;
  GameObject& popup = AddModal(canvas, "UpdatePopup", "UPDATE", panel);
  AddText(*panel, "Message", At(kCentre, {0, 30}, {580, 120}), "A NEW VERSION IS OUT", 34);
  Button& update = AddButton(*panel, "Update", At(kCentre, {-170, -110}, {224, 80}),
                             art::kButtonWide, art::kButtonWidePressed, "UPDATE", 30);
  Button& later = AddButton(*panel, "Later", At(kCentre, {170, -110}, {224, 80}), art::kButtonWide,
                            art::kButtonWidePressed, "LATER", 30);
  RectTransform& holder = CreateUiObject("VersionCheck", canvas, Fill());
  VersionCheck& check = holder.Owner().AddComponent<VersionCheck>();
  check.UpdatePopup = popup;
  check.btnUpdate = update;
  check.btnLater = later;
  menu.Panels.push_back(popup);
}

}  // namespace

// `itemsPerPage` has one entry per page, giving the number of items on it. For {15, 15, 10} the
// content is 3 * 900 = 2700 wide and the pages start at x 0, 900 and 1800. The returned struct
// links to the parts a caller needs for further wiring. The root is active on return.
LevelPages BuildLevelPages(GameObject& parent, const std::vector<int>& itemsPerPage) {
  LevelPages out;
  RectTransform& select = CreateUiObject("LevelSelect", parent, Fill());
  out.root = select.Owner();
  AddText(select.Owner(), "Heading", At({0.5f, 1}, {0, -150}, {800, 60}), "SELECT LEVEL", 40);

  // The pages' viewport: it takes the drags (a transparent image) and clips the pages.
  UiImage& viewport =
      AddImage(select.Owner(), "Pages", At(kCentre, {0, -40}, kPageSize), "", kClear);
  GameObject& pagesObject = viewport.Owner();
  pagesObject.AddComponent<RectMask>();
  const int pageCount = static_cast<int>(itemsPerPage.size());
  // Under the pages: which page is showing, and what a tap on a locked level answers.
  Text& hint = AddText(select.Owner(), "Hint", At(kCentre, {0, -279}, {900, 36}), "", 26);
  hint.color = kHintColor;
  hint.Owner().SetActive(false);
  RectTransform& marks = CreateUiObject("PageMarks", select.Owner(),
                                        At(kCentre, {0, -244}, {kMarkStep * pageCount, kMarkSize}));
  // Anchored to the viewport's left edge over its full height, with the pivot on the left, so a
  // positive x runs to the right and a height of 0 in sizeDelta means exactly the viewport's
  // height.
  RectLayout contentLayout;
  contentLayout.anchorMin = {0, 0};
  contentLayout.anchorMax = {0, 1};
  contentLayout.pivot = {0, 0.5f};
  contentLayout.sizeDelta = {kPageSize.x * static_cast<float>(pageCount), 0};
  RectTransform& content = CreateUiObject("Content", pagesObject, contentLayout);
  for (int p = 0; p < pageCount; ++p) {
    // Copied for the anchors and the pivot; only the position and the width differ from the
    // content's layout.
    RectLayout pageLayout = contentLayout;
    pageLayout.anchoredPosition = {kPageSize.x * static_cast<float>(p), 0};
    pageLayout.sizeDelta = {kPageSize.x, 0};
    RectTransform& page = CreateUiObject("Page" + std::to_string(p), content.Owner(), pageLayout);
    for (int i = 0; i < itemsPerPage[static_cast<size_t>(p)]; ++i) {
      AddItem(page.Owner(), i, hint);
    }
  }
  // The scroll view, the SettingLevel and the pager all sit on the viewport object, and they are
  // added once the pages and their items exist.
  ScrollView& scroll = pagesObject.AddComponent<ScrollView>();
  scroll.content = content;
  scroll.vertical = false;
  scroll.movement = ScrollView::Movement::Unrestricted;
  out.pages = pagesObject.AddComponent<SettingLevel>();

  Button& previous =
      AddButton(select.Owner(), "Previous", At(kCentre, {-530, -40}, {64, 96}), art::kArrowLeft);
  Button& next =
      AddButton(select.Owner(), "Next", At(kCentre, {530, -40}, {64, 96}), art::kArrowRight);
  HorizontalScroll& pager = pagesObject.AddComponent<HorizontalScroll>();
  pager.Next = next.Owner();
  pager.Previous = previous.Owner();
  pager.MarkOn = kMarkOn;
  pager.MarkOff = kMarkOff;
  // A single page gets no marks, since there is nothing to choose between.
  if (pageCount > 1) {
    for (int p = 0; p < pageCount; ++p) {
      // Centres the row of marks: three pages give -28, 0 and 28, two pages give -14 and 14.
      const float x = (static_cast<float>(p) - static_cast<float>(pageCount - 1) / 2) * kMarkStep;
      UiImage& mark = AddImage(marks.Owner(), "Mark" + std::to_string(p),
                               At(kCentre, {x, 0}, {kMarkSize, kMarkSize}), "", kMarkOff);
      mark.raycastTarget = false;
      pager.PageMarks.push_back(mark);
    }
  }
  // With one page or none there is nothing to go on to.
  if (pageCount <= 1) next.Owner().SetActive(false);
  out.pager = pager;
  out.next = next.Owner();
  out.previous = previous.Owner();
  return out;
}

// Makes a template with a canvas of its own. It is handed over as a function in BuildStateScene,
// so MoreGame can build it when it needs it.
GameObject& BuildMoreGameTemplate() {
  Engine& engine = Engine::Current();
  GameObject& root = engine.CreateTemplate("MoreGame");
  root.AddComponent<RectTransform>();
  root.AddComponent<CanvasScaler>().matchWidthOrHeight = 0.5f;
  // Under the save notice, whose canvas has order 1000.
  root.AddComponent<Canvas>().sortingOrder = 50;
  MoreGame& panel = root.AddComponent<MoreGame>();
  // Bottom-left and bottom-right. Tile i takes corners[i] with offsets[i], and the x offsets
  // mirror each other so both tiles lie inside the screen.
  const Vector2 corners[] = {{0, 0}, {1, 0}};
  const Vector2 offsets[] = {{90, 90}, {-90, 90}};
  for (int i = 0; i < 2; ++i) {
    UiImage& tile =
        AddImage(root, "Tile" + std::to_string(i), At(corners[i], offsets[i], {140, 140}), "");
    panel.Moregames.push_back(tile.Owner().AddComponent<MoreGameItem>());
  }
  return root;
}

// The order of the calls is also the drawing order on the canvas: the level pages first, the main
// menu over them, then the bar and the modals.
void BuildStateScene() {
  BuildSoundController();
  BuildSaveNotice();
  ReserveBattleLayers();
  Canvas& canvas = CreateFittedCanvas("Canvas");
  GameObject& root = canvas.Owner();
  AddImage(root, "Backdrop", Fill(), art::kBackdrop);
  std::vector<int> perPage;
  // Fills whole pages and leaves the rest for the last one: 40 levels at 15 a page would give 15,
  // 15 and 10.
  for (int left = kLevelCount; left > 0; left -= kLevelsPerPage) {
    perPage.push_back(std::min(left, kLevelsPerPage));
  }
  LevelPages pages = BuildLevelPages(root, perPage);
  UIMain* mainMenu = nullptr;
  BuildMainMenu(root, mainMenu);
  // Later siblings are drawn in front: the bar over the main menu, the modal panels over
  // everything.
  StateMenu* menu = nullptr;
  // Both pointers are set by the calls before the one that dereferences them: mainMenu by
  // BuildMainMenu, menu by this call.
  Button& openSettings = BuildMenuBar(root, *mainMenu, *pages.pages, menu);
  GameObject& settings = BuildSettings(root, *menu);
  ui::ListenWhileAlive(openSettings.onClick, settings, [](GameObject& o) { o.SetActive(true); });
  BuildUpdatePopup(root, *menu);
  // Made after the other modals, so the quit question is in front of them.
  ConfirmPanel& quit = AddQuestion(root, "Quit", "QUIT");
  menu->QuitQuestion = quit;
  menu->Panels.push_back(quit.Owner());

  GameObject& catalogue = Engine::Current().CreateObject("MapControl");
  catalogue.AddComponent<MapControlKeeper>();

  // Registered before ShowMoreGame so that the builder is known if that call needs the template.
  MoreGame::SetTemplateBuilder(BuildMoreGameTemplate);
  MoreGame::ShowMoreGame();
}

}  // namespace tb
