/*
 * Runs a headless sway in a temporary folder of its own and drives it through short-lived helper
 * processes. The constructor writes the config, forks sway and waits until its sockets answer and
 * its seat has a pointer and a keyboard. Queries and input then go through Run, which collects a
 * child's output and exit status; sway's JSON passes through JsonReader and Walk to become
 * SwayWindow records. An empty display_ means the rig is not up, and a filled one is handed to the
 * children as WAYLAND_DISPLAY. WaylandProgram starts the program under test on such a socket and
 * gathers its error output through a pipe.
 */
#include "SwayRig.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace ui::test {

namespace {
// Sway runs under these ids when the tests run as root, and its runtime folder is given to them.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// A recursive descent reader: each method moves pos_ past what it took, and malformed text gives
// nullopt all the way up. It holds the text by reference, so the text must outlive it.
class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : text_(text) {}
  std::optional<Json> Value() {
    Space();
    if (pos_ >= text_.size()) return std::nullopt;
    const char c = text_[pos_];
    Json v;
    if (c == '{') {
      v.kind = Json::Object;
      ++pos_;
      if (Take('}')) return v;
      // A comma demands another member, so {"a":1,} fails in String(). A repeated name keeps its
      // last value.
      do {
        Space();
        std::optional<std::string> name = String();
        if (!name || !Take(':')) return std::nullopt;
        std::optional<Json> field = Value();
        if (!field) return std::nullopt;
        v.fields[*name] = std::move(*field);
      } while (Take(','));
      return Take('}') ? std::optional<Json>(v) : std::nullopt;
    }
    if (c == '[') {
      v.kind = Json::Array;
      ++pos_;
      if (Take(']')) return v;
      do {
        std::optional<Json> item = Value();
        if (!item) return std::nullopt;
        v.items.push_back(std::move(*item));
      } while (Take(','));
      return Take(']') ? std::optional<Json>(v) : std::nullopt;
    }
    if (c == '"') {
      std::optional<std::string> s = String();
      if (!s) return std::nullopt;
      v.kind = Json::String;
      v.text = *s;
      return v;
    }
    for (const char* word : {"true", "false", "null"}) {
      if (text_.compare(pos_, std::strlen(word), word) == 0) {
        pos_ += std::strlen(word);
        // The first letter tells the three words apart: n gives Null, t gives true, and f leaves
        // false.
        v.kind = word[0] == 'n' ? Json::Null : Json::Bool;
        v.boolean = word[0] == 't';
        return v;
      }
    }
    char* end = nullptr;
    v.number = std::strtod(text_.c_str() + pos_, &end);
    // No progress by strtod means that no value starts here.
    if (end == text_.c_str() + pos_) return std::nullopt;
    pos_ = static_cast<size_t>(end - text_.c_str());
    v.kind = Json::Number;
    return v;
  }

 private:
  void Space() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  bool Take(char c) {
    Space();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Escapes other than \" and \\ do not occur in what the tests read; they are kept as written.
  std::optional<std::string> String() {
    if (!Take('"')) return std::nullopt;
    std::string s;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      // Stepping over the backslash keeps an escaped quote from ending the string.
      if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) ++pos_;
      s += text_[pos_++];
    }
    if (pos_ >= text_.size()) return std::nullopt;
    ++pos_;
    return s;
  }

  const std::string& text_;
  size_t pos_ = 0;
};

bool Installed(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Gives the full path of the last match, or nullopt if the folder cannot be opened. With prefix
// "wayland-" and notSuffix ".lock", wayland-1 is found and wayland-1.lock passed over. An empty
// notSuffix excludes nothing.
std::optional<std::string> FileIn(const std::string& folder, const std::string& prefix,
                                  const std::string& notSuffix) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.rfind(prefix, 0) != 0) continue;
    // The length is compared first, because the subtraction below would wrap around for a name
    // shorter than the suffix.
    if (!notSuffix.empty() && name.size() >= notSuffix.size() &&
        name.compare(name.size() - notSuffix.size(), notSuffix.size(), notSuffix) == 0) {
      continue;
    }
    found = folder + "/" + name;
  }
  closedir(dir);
  return found;
}

// Goes through the tree depth first and records the named containers without tiled children as
// windows. Fields that are absent read as empty or 0, so no lookup needs a check.
void Walk(const Json& node, std::vector<SwayWindow>& windows) {
  const std::string& type = node["type"].text;
  if ((type == "con" || type == "floating_con") && node["name"].kind == Json::String &&
      node["nodes"].items.empty()) {
    const Json& rect = node["rect"];
    const Json& inner = node["window_rect"];
    SwayWindow w;
    w.title = node["name"].text;
    w.appId = node["app_id"].text;
    // window_rect is relative to rect, so the two corners add up: 100 and 2 give 102.
    w.content = Bounds(rect.Int("x") + inner.Int("x"), rect.Int("y") + inner.Int("y"),
                       inner.Int("width"), inner.Int("height"));
    // The title bar lies above rect. With y 100, height 200 and a bar of 20, the outer frame
    // starts at 80 and is 220 high.
    w.outer = Bounds(rect.Int("x"), rect.Int("y") - node["deco_rect"].Int("height"),
                     rect.Int("width"), rect.Int("height") + node["deco_rect"].Int("height"));
    w.focused = node["focused"].boolean;
    w.floating = type == "floating_con";
    windows.push_back(w);
  }
  for (const char* children : {"nodes", "floating_nodes"}) {
    for (const Json& child : node[children].items) Walk(child, windows);
  }
}
}  // namespace

// Reads the first value and ignores whatever follows it.
std::optional<Json> Json::Parse(const std::string& text) { return JsonReader(text).Value(); }

// An absent name gives a shared empty value instead of inserting one, so chains such as
// node["rect"].Int("x") end in 0.
const Json& Json::operator[](const std::string& name) const {
  static const Json none;
  auto it = fields.find(name);
  return it != fields.end() ? it->second : none;
}

// Tests done before looking at the clock, so it is called at least once even with a timeout of 0.
// The time done itself takes counts too, and a slow one can overrun the limit.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string MissingTools() {
  std::string missing;
  for (const char* tool : {"sway", "swaymsg", "grim", "wtype"}) {
    if (!Installed(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
  }
  return missing.empty() ? "" : "not installed: " + missing;
}

// Each early return leaves display_ empty, so Started() is false, while folder_ and pid_ already
// tell the destructor what to clean up.
Sway::Sway(TSize size, int scale) : size_(size), scale_(scale) {
  char folder[] = "/tmp/boardaid-sway-XXXXXX";
  if (mkdtemp(folder) == nullptr) return;
  folder_ = folder;
  // mkdtemp makes the folder for its owner alone; the unprivileged sway must be able to pass
  // through it.
  chmod(folder, 0755);
  const bool root = geteuid() == 0;
  const std::string runtime = folder_ + "/run";
  mkdir(runtime.c_str(), 0700);
  if (root && chown(runtime.c_str(), kNobody, kNoGroup) != 0) return;
  const std::string config = folder_ + "/config";
  // The resolution is in device pixels: 1280 x 1024 at scale 2 asks for 2560x2048, which sway lays
  // out as 1280 x 1024 units. The temporary stream closes at the end of the statement, so the file
  // is complete before sway starts.
  std::ofstream(config) << "output HEADLESS-1 resolution " << size.cx * scale << "x"
                        << size.cy * scale << " scale " << scale << "\n"
                        << "xwayland disable\n"
                        // As GNOME and KDE do: a window activated with the user's input
                        // gets the keyboard, rather than only a mark.
                        << "focus_on_window_activation focus\n";
  chmod(config.c_str(), 0644);
  // Opened before the child gives up its rights, as it could not create a file in root's folder
  // afterwards.
  const int log = open((folder_ + "/log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    // The groups go first: after setuid the process may no longer change them.
    if (root && (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0)) {
      _exit(126);
    }
    // Nothing of the tester's own session, such as its display variables, may reach sway.
    clearenv();
    setenv("PATH", "/usr/bin:/bin", 1);
    setenv("HOME", folder_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("WLR_BACKENDS", "headless", 1);
    setenv("WLR_RENDERER", "pixman", 1);
    setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
    setenv("WLR_HEADLESS_OUTPUTS", "1", 1);
    execlp("sway", "sway", "-c", config.c_str(), static_cast<char*>(nullptr));
    // Reached only if exec failed. _exit skips the exit handlers and buffered output copied from
    // the parent.
    _exit(127);
  }
  close(log);
  // Up once its socket answers.
  std::optional<std::string> socket, ipc;
  // The socket files can exist before sway serves them, so an answered swaymsg is what counts.
  const bool up = WaitUntil([&] {
    socket = FileIn(runtime, "wayland-", ".lock");
    ipc = FileIn(runtime, "sway-ipc", "");
    if (!socket || !ipc) return false;
    ipc_ = *ipc;
    int status = 1;
    Run({"swaymsg", "-s", ipc_, "-t", "get_outputs"}, &status);
    return status == 0;
  });
  if (!up) return;
  // Must come before the Spawn calls, which pass it on to the helpers.
  display_ = *socket;
  // A pointer and a keyboard plugged in for good: a device that comes with the input it sends
  // gives programs no time to take it before its input has gone.
  Spawn({VIRTUAL_POINTER, std::to_string(size.cx), std::to_string(size.cy), "hold", "0", "0"});
  // Sleeps for 86,400,000 ms, a whole day, holding its keyboard until the destructor ends it.
  Spawn({"wtype", "-s", "86400000"});
  if (!WaitUntil([&] { return SeatHasPointerAndKeyboard(); })) display_.clear();
}

// Both devices must be on the same seat; a pointer on one and a keyboard on another do not count.
bool Sway::SeatHasPointerAndKeyboard() const {
  int status = 1;
  const std::string text = Run({"swaymsg", "-s", ipc_, "-r", "-t", "get_seats"}, &status);
  std::optional<Json> seats = Json::Parse(text);
  if (status != 0 || !seats) return false;
  for (const Json& seat : seats->items) {
    bool pointer = false, keyboard = false;
    for (const Json& device : seat["devices"].items) {
      pointer = pointer || device["type"].text == "pointer";
      keyboard = keyboard || device["type"].text == "keyboard";
    }
    if (pointer && keyboard) return true;
  }
  return false;
}

// Does not wait for the child or notice a failed exec; the pid is kept so that the destructor can
// end it.
void Sway::Spawn(const std::vector<std::string>& argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    setenv("WAYLAND_DISPLAY", display_.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  if (pid > 0) helpers_.push_back(pid);
}

// The helpers end while their compositor still runs, and the folder goes last because sway's
// sockets and log are in it.
Sway::~Sway() {
  for (pid_t helper : helpers_) {
    kill(helper, SIGTERM);
    waitpid(helper, nullptr, 0);
  }
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (!folder_.empty()) {
    const std::string remove = "rm -rf '" + folder_ + "'";
    if (std::system(remove.c_str()) != 0) {
      // A folder left in /tmp harms nobody.
    }
  }
}

std::string Sway::Log() const {
  std::ifstream in(folder_ + "/log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Returns all the child's standard output once it has ended. If no pipe can be made, status stays
// untouched, which is why callers start it at 1.
std::string Sway::Run(const std::vector<std::string>& argv, int* status) const {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    close(fds[0]);
    if (!display_.empty()) setenv("WAYLAND_DISPLAY", display_.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  // The parent's copy of the write end must go, or the read below would never see the end of the
  // output.
  close(fds[1]);
  std::string out;
  char buffer[65536];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int wstatus = 0;
  // Waiting comes after reading: a child with more output than the pipe holds would otherwise
  // block for ever. A child killed by a signal counts as 128.
  waitpid(pid, &wstatus, 0);
  if (status != nullptr) *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128;
  return out;
}

// A snapshot taken anew at each call, empty if swaymsg fails or its answer cannot be read.
std::vector<SwayWindow> Sway::Windows() const {
  int status = 1;
  const std::string text = Run({"swaymsg", "-s", ipc_, "-r", "-t", "get_tree"}, &status);
  std::vector<SwayWindow> windows;
  if (status != 0) return windows;
  if (std::optional<Json> tree = Json::Parse(text)) Walk(*tree, windows);
  return windows;
}

std::optional<SwayWindow> Sway::Window(const std::string& title) const {
  for (const SwayWindow& w : Windows()) {
    if (w.title == title) return w;
  }
  return std::nullopt;
}

std::optional<Screenshot> Sway::Shoot() const {
  int status = 1;
  const std::string ppm = Run({"grim", "-t", "ppm", "-"}, &status);
  if (status != 0) return std::nullopt;
  std::istringstream in(ppm);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  // Exactly one whitespace byte parts the header from the pixels. Skipping more could swallow
  // pixel bytes that look like blanks.
  in.get();
  if (magic != "P6" || depth != 255 || width <= 0 || height <= 0) return std::nullopt;
  const size_t start = static_cast<size_t>(in.tellg());
  // Three bytes a pixel must all be there before the loop reads them: a 2 x 1 picture needs 6.
  if (ppm.size() < start + static_cast<size_t>(width * height * 3)) return std::nullopt;
  Screenshot shot{width, height, {}};
  shot.pixels.resize(static_cast<size_t>(width * height));
  const auto* rgb = reinterpret_cast<const unsigned char*>(ppm.data() + start);
  for (size_t i = 0; i < shot.pixels.size(); ++i) {
    // Red goes into the lowest byte: the bytes 12 34 56 (hex) become $00563412.
    shot.pixels[i] = rgb[i * 3] | rgb[i * 3 + 1] << 8 | static_cast<uint32_t>(rgb[i * 3 + 2]) << 16;
  }
  return shot;
}

// The point is in layout units, like the size_ sent along as its range, not in the device pixels
// of a screenshot.
bool Sway::MovePointer(TPoint p) const {
  int status = 1;
  Run({VIRTUAL_POINTER, std::to_string(size_.cx), std::to_string(size_.cy), "move",
       std::to_string(p.X), std::to_string(p.Y)}, &status);
  return status == 0;
}

bool Sway::Click(TPoint p) const {
  int status = 1;
  Run({VIRTUAL_POINTER, std::to_string(size_.cx), std::to_string(size_.cy), "click",
       std::to_string(p.X), std::to_string(p.Y)}, &status);
  return status == 0;
}

bool Sway::Wheel(TPoint p, int notches) const {
  int status = 1;
  Run({VIRTUAL_POINTER, std::to_string(size_.cx), std::to_string(size_.cy), "wheel",
       std::to_string(p.X), std::to_string(p.Y), std::to_string(notches)}, &status);
  return status == 0;
}

bool Sway::Drag(TPoint from, TPoint to) const {
  int status = 1;
  Run({VIRTUAL_POINTER, std::to_string(size_.cx), std::to_string(size_.cy), "drag",
       std::to_string(from.X), std::to_string(from.Y), std::to_string(to.X), std::to_string(to.Y)},
      &status);
  return status == 0;
}

// Each argument reaches wtype as it is, with no shell between, so none needs quoting.
bool Sway::Type(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv{"wtype"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  int status = 1;
  Run(argv, &status);
  return status == 0;
}

WaylandProgram::WaylandProgram(const std::string& waylandDisplay, const std::string& path,
                               const std::vector<std::pair<std::string, std::string>>& environment) {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    unsetenv("DISPLAY");
    setenv("WAYLAND_DISPLAY", waylandDisplay.c_str(), 1);
    setenv("BOARDAID_BACKEND", "wayland", 1);
    // Set last, so a test can override the display and the backend chosen above.
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  errors_ = fds[0];
  // Lets ErrorOutput take what is there and return, instead of waiting for a program that is
  // silent.
  fcntl(errors_, F_SETFL, O_NONBLOCK);
}

WaylandProgram::~WaylandProgram() {
  // A known status means the process was already reaped, and its pid may by now belong to another.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (errors_ >= 0) close(errors_);
}

// Gives the raw wait status, to be read with WIFEXITED and its kin. Once stored it is returned at
// once by later calls, though waitpid no longer knows the pid.
std::optional<int> WaylandProgram::WaitForEnd(int timeoutMs) {
  WaitUntil([&] {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_.has_value();
  }, timeoutMs);
  return status_;
}

// Returns everything written since the start, not just the new part, so a test can search the
// whole text each time it polls.
std::string WaylandProgram::ErrorOutput() {
  char buffer[512];
  ssize_t n;
  while (errors_ >= 0 && (n = read(errors_, buffer, sizeof buffer)) > 0) {
    errorText_.append(buffer, static_cast<size_t>(n));
  }
  return errorText_;
}

}  // namespace ui::test
