#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/vector2.h"

namespace tb {

class GameObject;
class RectTransform;
class ScrollView;
class UiImage;

// The pager on the scroll view of the level pages: snaps to whole pages when a drag ends
// and drives the previous/next arrows. Page i sits at content position (-i * width, 0).
class HorizontalScroll : public Behaviour {
 public:
  // The arrow objects, each carrying a Button; either may be absent.
  Handle<GameObject> Next;
  Handle<GameObject> Previous;
  // One mark per page, in page order: the current page's in MarkOn, the others in MarkOff.
  // May be empty.
  std::vector<Handle<UiImage>> PageMarks;
  Color MarkOn{1, 1, 1, 1};
  Color MarkOff{1, 1, 1, 0.3f};

  void NextClick();
  void PreviousClick();
  // Moves the content to the current page at once and updates the arrows.
  void SetPage();
  // The page a drag that left the content where it is now lands on: more than half a
  // page width from a page's position turns the page, less snaps back.
  void OnEndDrag();

  int CurrentPage() const { return _currentPage; }
  int Pages() const { return _pages; }
  float PageWidth() const { return _width; }

  void VisitRefs(RefVisitor& v) override;

 protected:
  void ShowPageMarks();
  void Awake() override;
  void Start() override;

 private:
  Handle<ScrollView> _scrollRect;
  Handle<RectTransform> _containRectTrans;
  int _pages = 0;
  int _currentPage = 0;
  std::vector<Vector2> _positions;
  float _width = 0;
};

}  // namespace tb
