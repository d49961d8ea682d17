// The clipboard between our program and others, both ways.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>

#include "X11Env.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace ui::test {
namespace {

const std::string kText = "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x9C\x93";  // "Grüße ✓"
const std::string kLatin1 = "Gr\xFC\xDF\x65 ?";

// Another program owning the clipboard: serves text as the one target it offers, until killed.
pid_t StartOwner(const std::string& display, const std::string& targetName,
                 const std::string& data) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  Display* dpy = XOpenDisplay(display.c_str());
  if (dpy == nullptr) _exit(2);
  Window window = XCreateSimpleWindow(dpy, XDefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
  Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
  Atom target = XInternAtom(dpy, targetName.c_str(), False);
  XSetSelectionOwner(dpy, clipboard, window, CurrentTime);
  for (;;) {
    XEvent event;
    XNextEvent(dpy, &event);
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.target == target) {
      XChangeProperty(dpy, request.requestor, request.property, target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(data.data()),
                      static_cast<int>(data.size()));
      reply.xselection.property = request.property;
    }
    XSendEvent(dpy, request.requestor, False, NoEventMask, &reply);
    XFlush(dpy);
  }
}

class X11ClipboardTest : public X11Test {
 protected:
  void TearDown() override {
    if (owner_ > 0) {
      kill(owner_, SIGKILL);
      waitpid(owner_, nullptr, 0);
    }
    X11Test::TearDown();
  }
  Window Owner() { return XGetSelectionOwner(observer_->Dpy(), observer_->Intern("CLIPBOARD")); }

  // Asks for the clipboard as target from the observer's side, as another program would, and
  // runs the backend's loop until the answer comes.
  std::string Request(const char* target, Atom* type = nullptr) {
    Display* dpy = observer_->Dpy();
    Window requestor = XCreateSimpleWindow(dpy, observer_->Root(), 0, 0, 1, 1, 0, 0, 0);
    Atom property = observer_->Intern("TEST_PASTE");
    XConvertSelection(dpy, observer_->Intern("CLIPBOARD"), observer_->Intern(target), property,
                      requestor, CurrentTime);
    XFlush(dpy);
    XEvent event;
    bool answered = RunUntil([&] {
      return XCheckTypedWindowEvent(dpy, requestor, SelectionNotify, &event) == True;
    });
    std::string text;
    if (answered && event.xselection.property != None) {
      Atom actual = None;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      XGetWindowProperty(dpy, requestor, property, 0, 4096, False, AnyPropertyType, &actual,
                         &format, &items, &after, &data);
      if (type != nullptr) *type = actual;
      size_t bytes = format == 32 ? items * sizeof(long) : items * static_cast<size_t>(format / 8);
      if (data != nullptr) text.assign(reinterpret_cast<char*>(data), bytes);
      XFree(data);
    }
    XDestroyWindow(dpy, requestor);
    return answered ? text : "(no answer)";
  }

  pid_t owner_ = -1;
};

TEST_F(X11ClipboardTest, OurTextComesBackDirectly) {
  EXPECT_EQ(backend_->ClipboardText(), "") << "nobody owns the clipboard yet";
  backend_->SetClipboardText(kText);
  EXPECT_NE(Owner(), 0u);
  EXPECT_EQ(backend_->ClipboardText(), kText);
}

TEST_F(X11ClipboardTest, OtherProgramsGetOurTextInTheFormsTheyAskFor) {
  backend_->SetClipboardText(kText);
  Atom type = None;
  EXPECT_EQ(Request("UTF8_STRING", &type), kText);
  EXPECT_EQ(type, observer_->Intern("UTF8_STRING"));
  EXPECT_EQ(Request("STRING", &type), kLatin1);
  EXPECT_EQ(type, XA_STRING);

  std::string targets = Request("TARGETS", &type);
  EXPECT_EQ(type, XA_ATOM);
  std::vector<std::string> names;
  for (size_t i = 0; i + sizeof(long) <= targets.size(); i += sizeof(long)) {
    long atom;
    std::copy_n(targets.data() + i, sizeof(long), reinterpret_cast<char*>(&atom));
    char* name = XGetAtomName(observer_->Dpy(), static_cast<Atom>(atom));
    names.push_back(name);
    XFree(name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"STRING", "TARGETS", "UTF8_STRING"}));
  EXPECT_EQ(Request("image/png"), "") << "a target we do not have is refused";
}

TEST_F(X11ClipboardTest, WeGetAnotherProgramsText) {
  backend_->SetClipboardText("ours");
  Window ours = Owner();
  owner_ = StartOwner(displayName_, "UTF8_STRING", kText);
  ASSERT_TRUE(RunUntil([&] { return Owner() != ours; }));
  EXPECT_EQ(backend_->ClipboardText(), kText) << "our text after another program took over";
}

TEST_F(X11ClipboardTest, LatinOneTextOfAnOlderProgramBecomesUtf8) {
  owner_ = StartOwner(displayName_, "STRING", kLatin1);
  ASSERT_TRUE(RunUntil([&] { return Owner() != 0; }));
  EXPECT_EQ(backend_->ClipboardText(), "Gr\xC3\xBC\xC3\x9F\x65 ?");
}

}  // namespace
}  // namespace ui::test
