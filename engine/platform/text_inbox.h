#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tb {

// Text that reaches the game outside its key and pointer input: characters typed into a
// field, text pasted (Ctrl+V, or handed over by the page), files dropped on the window;
// and the other way, text copied to the clipboard or handed to the system's share sheet.
// None of it is recorded in a replay: it never steers a battle. The backend (the SDL
// window, the page) posts and installs; the game takes, once a frame.
class TextInbox {
 public:
  // Typed characters as UTF-8, '\b' for a backspace and '\n' for Enter; only while a
  // field asks for typing (SetTyping).
  static void PostTyped(std::string_view text);
  static std::string TakeTyped();
  static void PostPasted(std::string text);
  static std::optional<std::string> TakePasted();
  struct DroppedFile {
    std::string name;
    std::string text;
  };
  static void PostDropped(DroppedFile file);
  static std::optional<DroppedFile> TakeDropped();

  // Whether a field wants typed characters; the backend starts or stops its text input.
  static void SetTyping(bool typing);
  static bool Typing();
  static void SetTypingHook(std::function<void(bool)> hook);

  // Puts text on the clipboard; false when the platform has none.
  static bool Copy(std::string_view text);
  static void SetCopier(std::function<bool(std::string_view)> copier);
  // Offers text (and a link) on the system's share sheet; false when there is none, and
  // the caller copies instead.
  static bool Share(std::string_view title, std::string_view text, std::string_view link);
  static void SetSharer(
      std::function<bool(std::string_view, std::string_view, std::string_view)> sharer);
  // Asks the platform for the clipboard's text: now (the desktop) or later, as a paste
  // (the page asks the browser, which may ask the player). False when it cannot.
  static bool RequestPaste();
  static void SetPasteRequester(std::function<bool()> requester);

  // The address of the page a link to a map opens, "?map=" and the code appended; empty
  // where there is no page to link to (the desktop).
  static std::string PageLink(std::string_view code);
  static void SetPageAddress(std::string address);

  // Empties the inbox and forgets the installed hooks (tests, a new run).
  static void Reset();
};

}  // namespace tb
