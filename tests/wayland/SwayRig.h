#pragma once
// A private sway for each test, headless, on a screen of its own size and scale: started as
// an unprivileged user (sway refuses root), looked at through its IPC (window rectangles,
// focus) and grim (screenshots), driven by wtype (keys) and our virtual pointer (the pointer).

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/Backend.h"
#include "core/Types.h"

namespace ui::test {

// Just enough JSON for sway's answers.
struct Json {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json> fields;

  static std::optional<Json> Parse(const std::string& text);
  const Json& operator[](const std::string& name) const;
  int Int(const std::string& name) const { return static_cast<int>((*this)[name].number); }
};

// A top-level window as sway has it, in the layout's coordinates.
struct SwayWindow {
  std::string title;
  std::string appId;
  TRect content;
  TRect outer;  // with the frame sway draws
  bool focused = false;
  bool floating = false;
};

// The screen as grim took it, in device pixels, as $00BBGGRR.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// What a test needs that may be missing here: a reason to skip, or empty.
std::string MissingTools();

class Sway {
 public:
  // A screen of size (the layout's units) at scale; Started() tells whether it came up.
  Sway(TSize size, int scale);
  ~Sway();
  Sway(const Sway&) = delete;
  Sway& operator=(const Sway&) = delete;

  bool Started() const { return !display_.empty(); }
  const std::string& Display() const { return display_; }
  int Scale() const { return scale_; }
  TSize Size() const { return size_; }
  // The log of sway itself, for failure messages.
  std::string Log() const;

  std::vector<SwayWindow> Windows() const;
  std::optional<SwayWindow> Window(const std::string& title) const;
  std::optional<Screenshot> Shoot() const;

  // Input; each returns once the compositor has it.
  bool MovePointer(TPoint p) const;
  bool Click(TPoint p) const;
  bool Wheel(TPoint p, int notches) const;
  // Presses the left button at from, moves to to, and lets go there.
  bool Drag(TPoint from, TPoint to) const;
  // wtype's arguments, as "-M alt s -m alt" or "-k Escape".
  bool Type(const std::vector<std::string>& arguments) const;

 private:
  std::string Run(const std::vector<std::string>& argv, int* status) const;
  bool SeatHasPointerAndKeyboard() const;
  // Starts a helper that runs until the rig ends.
  void Spawn(const std::vector<std::string>& argv);

  TSize size_;
  int scale_;
  std::string folder_;
  std::string display_;  // the socket's path
  std::string ipc_;
  pid_t pid_ = -1;
  std::vector<pid_t> helpers_;
};

// A program on the compositor whose socket is waylandDisplay, with its error output kept.
class WaylandProgram {
 public:
  WaylandProgram(const std::string& waylandDisplay, const std::string& path,
                 const std::vector<std::pair<std::string, std::string>>& environment = {});
  ~WaylandProgram();
  WaylandProgram(const WaylandProgram&) = delete;
  WaylandProgram& operator=(const WaylandProgram&) = delete;
  // The wait status once it ended, within timeoutMs.
  std::optional<int> WaitForEnd(int timeoutMs);
  std::string ErrorOutput();

 private:
  pid_t pid_ = -1;
  int errors_ = -1;
  std::optional<int> status_;
  std::string errorText_;
};

// Polls every 20 ms until done holds or the time is up: for what other programs do.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000);

}  // namespace ui::test
