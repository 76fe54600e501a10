#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace tb {

class Button;
class Text;

// A yes/no question over the menu. Yes runs the action the panel was shown with; either
// answer closes it.
class ConfirmPanel : public Behaviour {
 public:
  Handle<Text> TxtMessage;
  Handle<Button> btnYes;
  Handle<Button> btnNo;

  void Show(std::string message, std::function<void()> onYes);
  void OnClickYes();
  void OnClickNo();

  void VisitRefs(RefVisitor& v) override {
    v(TxtMessage);
    v(btnYes);
    v(btnNo);
  }

 protected:
  void Awake() override;

 private:
  std::function<void()> _onYes;
};

}  // namespace tb
