#pragma once

#include "engine/ui/pointer_event_data.h"

namespace tb {

// What a UI object's behaviours take from pointers: a behaviour that derives from one of
// these receives that event while it is active and enabled. An object that takes an event
// stops it there; one that does not lets it pass to its parent. The rules of who gets
// what and when are PointerRouter's.
class PointerEnterHandler {
 public:
  virtual void OnPointerEnter(const PointerEventData& data) = 0;

 protected:
  ~PointerEnterHandler() = default;
};

class PointerExitHandler {
 public:
  virtual void OnPointerExit(const PointerEventData& data) = 0;

 protected:
  ~PointerExitHandler() = default;
};

class PointerDownHandler {
 public:
  virtual void OnPointerDown(const PointerEventData& data) = 0;

 protected:
  ~PointerDownHandler() = default;
};

class PointerUpHandler {
 public:
  virtual void OnPointerUp(const PointerEventData& data) = 0;

 protected:
  ~PointerUpHandler() = default;
};

class PointerClickHandler {
 public:
  virtual void OnPointerClick(const PointerEventData& data) = 0;

 protected:
  ~PointerClickHandler() = default;
};

class BeginDragHandler {
 public:
  virtual void OnBeginDrag(const PointerEventData& data) = 0;

 protected:
  ~BeginDragHandler() = default;
};

class DragHandler {
 public:
  virtual void OnDrag(const PointerEventData& data) = 0;

 protected:
  ~DragHandler() = default;
};

class EndDragHandler {
 public:
  virtual void OnEndDrag(const PointerEventData& data) = 0;

 protected:
  ~EndDragHandler() = default;
};

}  // namespace tb
