// The Wayland backend on a private sway, driven from outside as a user would: clicks and the
// wheel arrive where the pointer is, keys arrive as typed, and the clipboard goes both ways
// between us and another client (wl-clipboard's).

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SwayRig.h"
#include "backend/wayland/WaylandBackend.h"
#include "graphics/Bitmap.h"

namespace ui::test {
namespace {

const std::string kText = "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x9C\x93";  // "Grüße ✓"

struct Input {
  SurfaceId focus = 0;  // the surface last reported focused
  std::vector<std::pair<TPoint, bool>> buttons;  // where, and whether pressed
  std::vector<int> wheel;                        // vertical notches
  std::string typed;                             // characters, and Enter as '\n'
  bool exposed = false;
  bool focused = false;
  TRect content = Bounds(0, 0, 300, 200);  // as the compositor sized it
};

class Sink final : public BackendSink {
 public:
  explicit Sink(Input& input) : input_(input) {}
  void PointerMoved(SurfaceId, TPoint, EventTime) override {}
  void PointerLeftSurfaces(TPoint, EventTime) override {}
  void ButtonChanged(SurfaceId, TPoint local, MouseButton, bool down, InputState,
                     EventTime) override {
    input_.buttons.push_back({local, down});
  }
  void WheelTurned(SurfaceId, TPoint, int, int notchesY, InputState, EventTime) override {
    input_.wheel.push_back(notchesY);
  }
  void KeyPressed(SurfaceId, Key key, const std::string& character, InputState,
                  EventTime) override {
    if (key == Key::Character) input_.typed += character;
    if (key == Key::Enter) input_.typed += '\n';
  }
  void FocusChanged(SurfaceId surface, bool focused, EventTime) override {
    input_.focused = focused;
    if (focused) input_.focus = surface;
  }
  void CloseRequested(SurfaceId) override {}
  void Exposed(SurfaceId, TRect) override { input_.exposed = true; }
  void Configured(SurfaceId, TRect content) override { input_.content = content; }

 private:
  Input& input_;
};

// Another client's program with its output in a pipe, run while our backend dispatches.
class Client {
 public:
  Client(const std::string& display, const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      setenv("WAYLAND_DISPLAY", display.c_str(), 1);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    close(fds[1]);
    out_ = fds[0];
    fcntl(out_, F_SETFL, O_NONBLOCK);
  }
  ~Client() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  // Whether it has ended, reading what it printed so far.
  bool Ended() {
    char buffer[256];
    ssize_t n;
    while ((n = read(out_, buffer, sizeof buffer)) > 0) output_.append(buffer, static_cast<size_t>(n));
    int status = 0;
    if (!ended_ && waitpid(pid_, &status, WNOHANG) == pid_) ended_ = true;
    return ended_;
  }
  const std::string& Output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool ended_ = false;
  std::string output_;
};

class WaylandBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing = MissingTools(); !missing.empty()) GTEST_SKIP() << missing;
    sway_ = std::make_unique<Sway>(TSize{1280, 1024}, 1);
    ASSERT_TRUE(sway_->Started()) << "sway did not start: " << sway_->Log();
    setenv("WAYLAND_DISPLAY", sway_->Display().c_str(), 1);
    backend_ = CreateWaylandBackend("BoardAidTest");
    unsetenv("WAYLAND_DISPLAY");
    SurfaceHints hints;
    hints.title = "Backend test";
    surface_ = backend_->CreateSurface(hints, Bounds(0, 0, 300, 200));
    backend_->Show(surface_, true);
    ASSERT_TRUE(Pump([&] { return input_.exposed; })) << "never configured";
    Present();
    // Once shown, sway gives it the size of its tile.
    ASSERT_TRUE(Pump([&] { return input_.content.Width() != 300; })) << "never tiled";
    Present();
    ASSERT_TRUE(WaitUntil([&] {
      Pump([] { return false; }, 0);
      std::optional<SwayWindow> w = sway_->Window("Backend test");
      return w && w->focused;
    })) << "the window did not come up with the focus";
    content_ = sway_->Window("Backend test")->content;
    ASSERT_TRUE(Pump([&] { return input_.focused; })) << "the backend did not report the focus";
  }

  // Dispatches until done holds, for up to timeoutMs; looks again at least every 20 ms, for
  // what another client does.
  bool Pump(const std::function<bool()>& done, int timeoutMs = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (done()) return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      backend_->WaitEvents(sink_, static_cast<int>(std::min<int64_t>(left.count(), 20)));
    }
  }
  void Present() {
    const TRect whole{0, 0, input_.content.Width(), input_.content.Height()};
    pixels_.Reallocate(whole.Width(), whole.Height());
    backend_->Present(surface_, pixels_, {whole});
  }
  bool ClickInside(TPoint local) {
    const size_t before = input_.buttons.size();
    sway_->Click({content_.Left + local.X, content_.Top + local.Y});
    return Pump([&] { return input_.buttons.size() >= before + 2; });
  }

  std::unique_ptr<Sway> sway_;
  std::unique_ptr<Backend> backend_;
  SurfaceId surface_ = 0;
  TBitmap pixels_;
  TRect content_;
  Input input_;
  Sink sink_{input_};
};

TEST_F(WaylandBackendTest, ClicksAndTheWheelArriveWhereThePointerIs) {
  ASSERT_TRUE(ClickInside({30, 40})) << "the click did not arrive";
  ASSERT_EQ(input_.buttons.size(), 2u);
  EXPECT_EQ(input_.buttons[0], std::make_pair(TPoint{30, 40}, true));
  EXPECT_EQ(input_.buttons[1], std::make_pair(TPoint{30, 40}, false));
  EXPECT_EQ(backend_->PointerPosition(), (TPoint{30, 40}));
  sway_->Wheel({content_.Left + 30, content_.Top + 40}, 2);
  ASSERT_TRUE(Pump([&] { return !input_.wheel.empty(); })) << "the wheel did not arrive";
  EXPECT_EQ(input_.wheel, std::vector<int>{2});
}

TEST_F(WaylandBackendTest, KeysArriveAsTyped) {
  sway_->Type({kText, "-k", "Return"});
  ASSERT_TRUE(Pump([&] { return input_.typed.find('\n') != std::string::npos; }))
      << "typed so far: " << input_.typed;
  EXPECT_EQ(input_.typed, kText + "\n");
}

// The compositor gives the keyboard to a new window; the program takes it back for the first
// one with an activation token made from the user's last click.
TEST_F(WaylandBackendTest, TheFocusGoesWhereTheProgramAsks) {
  ASSERT_TRUE(ClickInside({10, 10}));
  SurfaceHints hints;
  hints.title = "Second";
  const SurfaceId second = backend_->CreateSurface(hints, Bounds(0, 0, 200, 100));
  backend_->Show(second, true);
  TBitmap pixels;
  pixels.Reallocate(200, 100);
  ASSERT_TRUE(Pump([&] { return backend_->Presentable(second); }));
  backend_->Present(second, pixels, {Bounds(0, 0, 200, 100)});
  ASSERT_TRUE(Pump([&] { return input_.focus == second; })) << "the new window has no focus";
  backend_->Focus(surface_, 0);
  EXPECT_TRUE(Pump([&] { return input_.focus == surface_; }))
      << "the first window did not get the focus back";
}

TEST_F(WaylandBackendTest, TheClipboardGoesBothWays) {
  if (system("command -v wl-copy >/dev/null && command -v wl-paste >/dev/null") != 0) {
    GTEST_SKIP() << "wl-clipboard is not installed";
  }
  // Ours to another client: a copy needs the serial of the user's input.
  ASSERT_TRUE(ClickInside({10, 10}));
  backend_->SetClipboardText(kText);
  EXPECT_EQ(backend_->ClipboardText(), kText);
  {
    Client paste(sway_->Display(), {"wl-paste", "--no-newline"});
    ASSERT_TRUE(Pump([&] { return paste.Ended(); })) << "wl-paste did not end";
    EXPECT_EQ(paste.Output(), kText);
  }
  // Another client's to us: its offer reaches the window with the keyboard.
  Client copy(sway_->Display(), {"wl-copy", "from another client"});
  ASSERT_TRUE(Pump([&] { return backend_->ClipboardText() == "from another client"; }))
      << "we read '" << backend_->ClipboardText() << "'";
}

}  // namespace
}  // namespace ui::test

namespace ui {
inline void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }
}  // namespace ui
