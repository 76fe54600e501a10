#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/image/picture.h"
#include "game/board/title_map.h"

namespace tb {

class Button;
class GameObject;
class Text;
class UiImage;
class UIDrawMap;

// The editor's list of the player's maps: a card per slot with a miniature of the board
// and its name, and OPEN, RENAME, COPY and DELETE (which asks first). LOAD CODE takes a
// pasted code into a new slot. Renaming types into the card's name: Enter keeps it,
// Escape leaves the old name.
class MapListPanel : public Behaviour {
 public:
  struct Card {
    Handle<GameObject> root;
    Handle<UiImage> miniature;
    Handle<Text> name;
    Handle<Button> open;
    Handle<Button> rename;
    Handle<Button> copy;
    Handle<Button> remove;
  };
  // One per slot: cards[i] is slot i + 1.
  std::vector<Card> cards;
  Handle<Button> btnLoadCode;
  Handle<Button> btnClose;

  void Show(UIDrawMap& editor);
  void Close();
  // The cards again from the files.
  void ShowSlots();

  void OnClickOpen(int slot);
  void OnClickRename(int slot);
  void OnClickCopy(int slot);
  void OnClickDelete(int slot);
  // The slot whose name is being typed, 0 when none.
  int Renaming() const { return _renaming; }
  // Feeds typed text to the name being typed ('\b' erases, '\n' keeps, '\x1b' leaves).
  void Type(std::string_view typed);

  // A board as a picture of a pixel per tile.
  static Picture Miniature(const TitleMap& map);

  void VisitRefs(RefVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void EndRename(bool keep);
  void ShowRenameText();
  void DropPictures();

  Handle<UIDrawMap> _editor;
  int _renaming = 0;
  std::string _typed;
  std::vector<std::string> _pictures;
};

}  // namespace tb
