/*
 * Holds text on its way between the platform and the game in one process-wide Inbox that the
 * static methods share. Typed characters gather in one string and are taken whole, while pastes
 * and dropped files wait in short queues and are taken one at a time, oldest first. Requests going
 * the other way pass through installed callbacks, and answer false while none is installed.
 */
#include "engine/platform/text_inbox.h"

#include <deque>
#include <utility>

namespace tb {
namespace {

struct Inbox {
  std::string typed;
  std::deque<std::string> pasted;
  std::deque<TextInbox::DroppedFile> dropped;
  bool typing = false;
  std::function<void(bool)> typingHook;
  std::function<bool(std::string_view)> copier;
  std::function<bool(std::string_view, std::string_view, std::string_view)> sharer;
  std::function<bool()> pasteRequester;
  std::string pageAddress;
};

Inbox& The() {
  static Inbox inbox;
  return inbox;
}

// A dropped or pasted flood is not a map; the newest few are plenty.
constexpr size_t kMaxQueued = 4;

}  // namespace

void TextInbox::PostTyped(std::string_view text) {
  if (The().typing) The().typed.append(text);
}

std::string TextInbox::TakeTyped() {
  return std::exchange(The().typed, {});
}

// With four pastes waiting, a fifth pushes out the first, so the game then takes the second to the
// fifth, in that order.
void TextInbox::PostPasted(std::string text) {
  auto& queue = The().pasted;
  if (queue.size() >= kMaxQueued) queue.pop_front();
  queue.push_back(std::move(text));
}

std::optional<std::string> TextInbox::TakePasted() {
  auto& queue = The().pasted;
  if (queue.empty()) return std::nullopt;
  std::string text = std::move(queue.front());
  queue.pop_front();
  return text;
}

void TextInbox::PostDropped(DroppedFile file) {
  auto& queue = The().dropped;
  if (queue.size() >= kMaxQueued) queue.pop_front();
  queue.push_back(std::move(file));
}

std::optional<TextInbox::DroppedFile> TextInbox::TakeDropped() {
  auto& queue = The().dropped;
  if (queue.empty()) return std::nullopt;
  DroppedFile file = std::move(queue.front());
  queue.pop_front();
  return file;
}

// The hook runs on a change and not on a repeated value. Clearing the typed text on each change
// keeps characters meant for one field out of the next, and the flag is set first, so a hook that
// asks Typing() sees the new state.
void TextInbox::SetTyping(bool typing) {
  if (The().typing == typing) return;
  The().typing = typing;
  The().typed.clear();
  if (The().typingHook) The().typingHook(typing);
}

bool TextInbox::Typing() {
  return The().typing;
}

void TextInbox::SetTypingHook(std::function<void(bool)> hook) {
  The().typingHook = std::move(hook);
}

bool TextInbox::Copy(std::string_view text) {
  return The().copier && The().copier(text);
}

void TextInbox::SetCopier(std::function<bool(std::string_view)> copier) {
  The().copier = std::move(copier);
}

bool TextInbox::Share(std::string_view title, std::string_view text, std::string_view link) {
  return The().sharer && The().sharer(title, text, link);
}

void TextInbox::SetSharer(
    std::function<bool(std::string_view, std::string_view, std::string_view)> sharer) {
  The().sharer = std::move(sharer);
}

bool TextInbox::RequestPaste() {
  return The().pasteRequester && The().pasteRequester();
}

void TextInbox::SetPasteRequester(std::function<bool()> requester) {
  The().pasteRequester = std::move(requester);
}

std::string TextInbox::PageLink(std::string_view code) {
  if (The().pageAddress.empty()) return {};
  return The().pageAddress + "?map=" + std::string(code);
}

void TextInbox::SetPageAddress(std::string address) {
  The().pageAddress = std::move(address);
}

// The typing hook is dropped along with the rest without being told that typing ended.
void TextInbox::Reset() {
  The() = Inbox{};
}

}  // namespace tb
