#include "game/run/run_control.h"

#include "engine/frame/engine.h"

namespace tb {
namespace {

std::optional<int> quitStatus;
std::string quitReason;
bool quitOnRefusedBattle = false;
std::string menuNotice;

ClassWideReset reset{[] {
  quitStatus.reset();
  quitReason.clear();
  quitOnRefusedBattle = false;
  menuNotice.clear();
}};

}  // namespace

void RunControl::RequestQuit(int status, std::string_view reason) {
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

void RunControl::SetMenuNotice(std::string_view notice) {
  menuNotice.assign(notice);
}

std::string RunControl::TakeMenuNotice() {
  std::string notice = std::move(menuNotice);
  menuNotice.clear();
  return notice;
}

const std::string& RunControl::MenuNotice() {
  return menuNotice;
}

}  // namespace tb
