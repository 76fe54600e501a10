/*
 * Holds run-wide state in file-level variables behind static methods: the quit request, the
 * refused levels and the menu's notice. Callers leave a request or note here and others read it
 * later; nothing here ends the run itself. The ClassWideReset callback returns all of it to its
 * starting values.
 */
#include "game/run/run_control.h"

#include <set>

#include "engine/frame/engine.h"

namespace tb {
namespace {

std::optional<int> quitStatus;
std::string quitReason;
bool quitOnRefusedBattle = false;
std::string menuNotice;
std::set<int> unplayableLevels;

ClassWideReset reset{[] {
  quitStatus.reset();
  quitReason.clear();
  quitOnRefusedBattle = false;
  menuNotice.clear();
  unplayableLevels.clear();
}};

}  // namespace

void RunControl::RequestQuit(int status, std::string_view reason) {
  // The first request wins whole: a later one changes neither status nor reason.
  if (quitStatus) return;
  quitStatus = status;
  quitReason.assign(reason);
}

std::optional<int> RunControl::QuitStatus() {
  return quitStatus;
}

const std::string& RunControl::QuitReason() {
  return quitReason;
}

bool RunControl::QuitOnRefusedBattle() {
  return quitOnRefusedBattle;
}

void RunControl::SetQuitOnRefusedBattle(bool quit) {
  quitOnRefusedBattle = quit;
}

void RunControl::NoteUnplayableLevel(int level) {
  unplayableLevels.insert(level);
}

bool RunControl::IsLevelUnplayable(int level) {
  return unplayableLevels.count(level) > 0;
}

void RunControl::SetMenuNotice(std::string_view notice) {
  menuNotice.assign(notice);
}

std::string RunControl::TakeMenuNotice() {
  std::string notice = std::move(menuNotice);
  // A moved-from string has unspecified contents, so it is cleared explicitly to keep the notice
  // from showing twice.
  menuNotice.clear();
  return notice;
}

const std::string& RunControl::MenuNotice() {
  return menuNotice;
}

}  // namespace tb
