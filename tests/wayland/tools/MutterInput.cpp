// Keys and buttons for tests on mutter, which offers no protocol for them to clients but a
// remote-desktop session on its D-Bus. The session lasts while its maker's connection does,
// so this stays: it reads one command a line from its standard input and answers "ok" or
// "error: ..." on its standard output.
//   key KEYSYM         press and release, KEYSYM in hexadecimal (0xff1b is Escape)
//   down KEYSYM        press only (a modifier held for the next keys)
//   up KEYSYM          release only
// DBUS_SESSION_BUS_ADDRESS names mutter's bus.

#include <systemd/sd-bus.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kSessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr uint32_t kShift = 0xffe1;

std::string Failure(const sd_bus_error& error, int code) {
  return std::string("error: ") + (error.message != nullptr ? error.message : std::to_string(code));
}

std::string Key(sd_bus* bus, const std::string& session, uint32_t keysym, bool pressed) {
  sd_bus_error error{};  // as SD_BUS_ERROR_NULL, whose compound literal is not C++
  const int r = sd_bus_call_method(bus, kService, session.c_str(), kSessionInterface,
                                   "NotifyKeyboardKeysym", &error, nullptr, "ub", keysym,
                                   pressed ? 1 : 0);
  std::string answer = r < 0 ? Failure(error, r) : "ok";
  sd_bus_error_free(&error);
  return answer;
}

int NameOwnerChanged(sd_bus_message* message, void* owned, sd_bus_error*) {
  const char* name = nullptr;
  const char* before = nullptr;
  const char* after = nullptr;
  if (sd_bus_message_read(message, "sss", &name, &before, &after) >= 0 &&
      std::string(name) == kService && *after != '\0') {
    *static_cast<bool*>(owned) = true;
  }
  return 0;
}

// Mutter's Wayland socket comes before its D-Bus services: waits, on the bus's own signal, for
// the remote-desktop service to be there. False when the bus fails or ten seconds pass.
bool AwaitService(sd_bus* bus) {
  bool owned = false;
  if (sd_bus_match_signal(bus, nullptr, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus", "NameOwnerChanged", NameOwnerChanged,
                          &owned) < 0) {
    return false;
  }
  sd_bus_error error{};
  owned = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "GetNameOwner", &error, nullptr, "s",
                             kService) >= 0;
  sd_bus_error_free(&error);
  constexpr uint64_t kWaitUs = 10'000'000;
  while (!owned) {
    const int r = sd_bus_process(bus, nullptr);
    if (r < 0) return false;
    if (r == 0 && sd_bus_wait(bus, kWaitUs) <= 0) return false;
  }
  return true;
}

}  // namespace

int main() {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) {
    std::puts("error: no session bus");
    return 1;
  }
  if (!AwaitService(bus)) {
    std::puts("error: mutter's remote-desktop service did not come");
    return 1;
  }
  sd_bus_error error{};  // as SD_BUS_ERROR_NULL, whose compound literal is not C++
  sd_bus_message* reply = nullptr;
  int r = sd_bus_call_method(bus, kService, "/org/gnome/Mutter/RemoteDesktop",
                             "org.gnome.Mutter.RemoteDesktop", "CreateSession", &error, &reply,
                             "");
  const char* path = nullptr;
  if (r < 0 || sd_bus_message_read(reply, "o", &path) < 0) {
    std::printf("%s\n", Failure(error, r).c_str());
    return 1;
  }
  const std::string session = path;
  sd_bus_message_unref(reply);
  r = sd_bus_call_method(bus, kService, session.c_str(), kSessionInterface, "Start", &error,
                         nullptr, "");
  if (r < 0) {
    std::printf("%s\n", Failure(error, r).c_str());
    return 1;
  }
  // The session's keyboard comes with its first key: a Shift tapped now plugs it in, so that
  // programs started after this have a keyboard before the test types.
  if (std::string plugged = Key(bus, session, kShift, true); plugged != "ok" ||
      (plugged = Key(bus, session, kShift, false)) != "ok") {
    std::printf("%s\n", plugged.c_str());
    return 1;
  }
  std::puts("ok");
  std::fflush(stdout);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command, keysym;
    words >> command >> keysym;
    const uint32_t sym = static_cast<uint32_t>(std::strtoul(keysym.c_str(), nullptr, 16));
    std::string answer = "error: unknown command";
    if (command == "key") {
      answer = Key(bus, session, sym, true);
      if (answer == "ok") answer = Key(bus, session, sym, false);
    } else if (command == "down" || command == "up") {
      answer = Key(bus, session, sym, command == "down");
    }
    std::puts(answer.c_str());
    std::fflush(stdout);
  }
  sd_bus_unref(bus);
  return 0;
}
