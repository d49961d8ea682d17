// The selector's form on the headless window system, driven by steps from the command line:
//   pick_probe <action>:<target>:<button>...
// action is down, up, click, or twice: two clicks that reach the program together, as a quick
// double click does while the first one's start is under way; target is Image1, Image2, Memo1, or Panel1 or Panel2 for a
// point on the panel's bevel outside its photograph; button is left, right or middle. After
// each step it prints
//   Panel1=<raised|lowered> Panel2=<raised|lowered> open=<0|1> forms=<count>
// A message box is answered OK at once and reported, before the step's line, as
//   box=<caption>|<text>|<error|warning|information|question|no icon>
// any other window that shows up is reported as "shown=<caption>" and ends the run. The probe starts the settings programs for real, from its own folder, and names itself
// to the marker programs that stand in for them in MARKER_STARTER_PID.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Setupu.h"
#include "backend/headless/HeadlessBackend.h"
#include "controls/Application.h"
#include "controls/Dialogs.h"
#include "controls/StandardControls.h"
#include "core/MessageQueue.h"

namespace {

using namespace ui;

struct Step {
  std::string action;
  TControl* target = nullptr;
  TPoint point;
  MouseButton button = MouseButton::Left;
};

MouseButton ButtonNamed(const std::string& name) {
  if (name == "left") return MouseButton::Left;
  if (name == "right") return MouseButton::Right;
  if (name == "middle") return MouseButton::Middle;
  throw std::invalid_argument("unknown button " + name);
}

Step Parse(TForm1& form, const std::string& text) {
  std::istringstream in(text);
  Step step;
  std::string target, button;
  std::getline(in, step.action, ':');
  std::getline(in, target, ':');
  std::getline(in, button);
  step.button = ButtonNamed(button);
  if (target == "Panel1" || target == "Panel2") {
    step.target = target == "Panel1" ? form.Panel1 : form.Panel2;
    step.point = {1, 1};
  } else {
    step.target = dynamic_cast<TControl*>(form.FindComponent(target));
    if (step.target == nullptr) throw std::invalid_argument("unknown target " + target);
    step.point = {step.target->Width() / 2, step.target->Height() / 2};
  }
  return step;
}

const char* Look(const TPanel& panel) {
  return panel.BevelOuter() == bvLowered ? "lowered" : "raised";
}

const char* IconName(unsigned flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: return "error";
    case MB_ICONWARNING: return "warning";
    case MB_ICONINFORMATION: return "information";
    case MB_ICONQUESTION: return "question";
    default: return "no icon";
  }
}

void Report(TApplication& app, TForm1& form) {
  std::printf("Panel1=%s Panel2=%s open=%d forms=%d\n", Look(*form.Panel1), Look(*form.Panel2),
              !app.Terminated() && form.Visible() ? 1 : 0, app.Screen().FormCount());
}

}  // namespace

int main(int argc, char** argv) {
  setenv("MARKER_STARTER_PID", std::to_string(getpid()).c_str(), 1);
  auto owned = std::make_unique<HeadlessBackend>();
  HeadlessBackend& backend = *owned;
  backend.SetScreenSize({1024, 768});
  TApplication app(std::move(owned));
  RegisterStandardControls();
  auto* form = app.CreateForm<TForm1>();
  form->Show();
  form->SetFocus();
  app.ProcessMessages();
  // A box would run its own loop inside a handler; the timer still ticks there.
  TUtilityWindow watchdog([&](TMessage& m) {
    if (m.Msg != WM_TIMER) return;
    for (int i = 0; i < app.Screen().FormCount(); ++i) {
      TCustomForm* other = app.Screen().Forms(i);
      if (other != form && other->Visible()) {
        std::printf("shown=%s\n", other->Caption().c_str());
        app.Terminate();
      }
    }
  });
  SetTimer(watchdog.Handle(), 1, 10);
  SetMessageBoxHandler([](const MessageBoxRequest& box) {
    std::printf("box=%s|%s|%s\n", box.caption.c_str(), box.text.c_str(), IconName(box.flags));
    return IDOK;
  });
  for (int i = 1; i < argc; ++i) {
    Step step = Parse(*form, argv[i]);
    backend.MovePointer(step.target->ClientToScreen(step.point));
    app.ProcessMessages();
    if (step.action == "down" || step.action == "click") backend.Press(step.button);
    app.ProcessMessages();
    if (step.action == "up" || step.action == "click") backend.Release(step.button);
    if (step.action == "twice") {
      backend.Press(step.button);
      backend.Release(step.button);
      backend.Press(step.button);
      backend.Release(step.button);
    }
    app.ProcessMessages();
    Report(app, *form);
  }
  KillTimer(watchdog.Handle(), 1);
  return 0;
}
