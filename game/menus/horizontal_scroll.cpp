/*
 * Turns a scroll view's content into pages, one for each child, and brings the content to rest on
 * one of them. Awake measures the pages and Start hooks up the arrow buttons. A click or the end
 * of a drag only picks a new _currentPage; SetPage then brings it into range, moves the content
 * and recolours the marks. Without a scroll view and its content _pages stays 0, and both SetPage
 * and OnEndDrag return early.
 */
#include "game/menus/horizontal_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/listen_while_alive.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"

namespace tb {
namespace {

void ShowArrow(const Handle<GameObject>& arrow, bool show) {
  if (GameObject* object = arrow.Get()) object->SetActive(show);
}

}  // namespace

void HorizontalScroll::VisitRefs(RefVisitor& v) {
  v(Next);
  v(Previous);
  v(PageMarks);
  v(_scrollRect);
  v(_containRectTrans);
}

void HorizontalScroll::Awake() {
  _scrollRect = Owner().GetComponent<ScrollView>();
  if (!_scrollRect) return;
  _containRectTrans = _scrollRect->content;
  RectTransform* content = _containRectTrans.Get();
  if (!content) return;
  _pages = content->Owner().ChildCount();
  _positions.clear();
  if (_pages == 0) return;
  // Pages are taken to be equally wide: content 1200 wide with 4 children gives 300, so the
  // positions are 0, -300, -600 and -900. Children added later are not counted.
  _width = content->Size().x / static_cast<float>(_pages);
  for (int i = 0; i < _pages; ++i) _positions.push_back({-static_cast<float>(i) * _width, 0});
  ui::ListenWhileAlive(_scrollRect->onEndDrag, *this, &HorizontalScroll::OnEndDrag);
}

void HorizontalScroll::Start() {
  ShowArrow(Previous, false);
  // SetPage has not run yet, so the marks get their first colours here.
  ShowPageMarks();
  if (GameObject* next = Next.Get()) {
    if (Button* button = next->GetComponent<Button>()) {
      ui::ListenWhileAlive(button->onClick, *this, &HorizontalScroll::NextClick);
    }
  }
  if (GameObject* previous = Previous.Get()) {
    if (Button* button = previous->GetComponent<Button>()) {
      ui::ListenWhileAlive(button->onClick, *this, &HorizontalScroll::PreviousClick);
    }
  }
}

void HorizontalScroll::NextClick() {
  ++_currentPage;
  SetPage();
}

void HorizontalScroll::PreviousClick() {
  --_currentPage;
  SetPage();
}

void HorizontalScroll::SetPage() {
  if (_pages == 0) return;
  // The arrows' visibility keeps the index in range; a stray call (a double press that
  // lands after the arrow was hidden) must not leave it.
  _currentPage = std::clamp(_currentPage, 0, _pages - 1);
  if (RectTransform* content = _containRectTrans.Get()) {
    content->SetAnchoredPosition(_positions[static_cast<size_t>(_currentPage)]);
  }
  const bool first = _currentPage == 0;
  const bool last = _currentPage == _pages - 1;
  if (first) ShowArrow(Previous, false);
  if (last) ShowArrow(Next, false);
  if (!first && !last && Next && Previous) {
    ShowArrow(Next, true);
    ShowArrow(Previous, true);
  }
  ShowPageMarks();
}

void HorizontalScroll::ShowPageMarks() {
  for (size_t i = 0; i < PageMarks.size(); ++i) {
    if (UiImage* mark = PageMarks[i].Get()) {
      mark->color = static_cast<int>(i) == _currentPage ? MarkOn : MarkOff;
    }
  }
}

void HorizontalScroll::OnEndDrag() {
  RectTransform* content = _containRectTrans.Get();
  if (!content || _pages == 0 || _width <= 0) return;
  const float x = content->AnchoredPosition().x;
  // Truncated toward zero; a drag to the right of page 0 gives a negative page, which
  // clamps to 0.
  const float page = std::trunc((0.5f * _width - x) / _width);
  // With 4 pages 300 wide, x = -460 gives 610 / 300, so page 2, while x = -440 gives 590 / 300, so
  // page 1. Clamping before the cast keeps a far overshoot within int's range.
  const float clamped = std::clamp(page, 0.0f, static_cast<float>(_pages - 1));
  _currentPage = static_cast<int>(clamped);
  SetPage();
}

}  // namespace tb
