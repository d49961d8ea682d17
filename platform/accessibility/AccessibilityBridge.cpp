/*
 * Connects the program to the accessibility bus when the environment or the desktop asks for it,
 * and lets go when the desktop turns it off or the connection is lost. An idle callback runs
 * Start, which reaches Serve straight from an address in the environment or through asynchronous
 * calls on the session bus. Serve opens the bus; the callbacks of its wait source then embed the
 * server once the bus is ready and send changes. Stopping goes through the idle queue, and
 * Connection holds the state these callbacks share.
 */
#include "accessibility/AccessibilityBridge.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "accessibility/AtspiServer.h"
#include "accessibility/BusSource.h"
#include "accessibility/KeyForwarder.h"
#include "controls/Application.h"

namespace ui {

using atspi::Sd;

namespace {
constexpr const char* kA11yBus = "org.a11y.Bus";
constexpr const char* kA11yBusPath = "/org/a11y/bus";
constexpr const char* kStatus = "org.a11y.Status";

enum class Wish { Ask, Forced, Forbidden };

// Unset and empty mean ask, "0" forbids, and other values force: "1" and even "no" both give
// Forced.
Wish WishOfEnvironment() {
  const char* value = std::getenv("BOARDAID_ACCESSIBILITY");
  if (value == nullptr || *value == '\0') return Wish::Ask;
  return std::strcmp(value, "0") == 0 ? Wish::Forbidden : Wish::Forced;
}

// Reads the a{sv} of org.a11y.Status: whether either switch is on. Absent ones are off.
int ReadStatus(sd_bus_message* m, bool& enabled) {
  int r = Sd().message_enter_container(m, 'a', "{sv}");
  // Entering an entry gives 0 at the end of the array, which ends the loop without an error; a
  // negative r ends it too and is returned.
  while (r >= 0 && (r = Sd().message_enter_container(m, 'e', "sv")) > 0) {
    const char* name = nullptr;
    r = Sd().message_read(m, "s", &name);
    if (r >= 0 &&
        (std::strcmp(name, "IsEnabled") == 0 || std::strcmp(name, "ScreenReaderEnabled") == 0)) {
      int on = 0;
      r = Sd().message_read(m, "v", "b", &on);
      if (r >= 0 && on) enabled = true;
    } else if (r >= 0) {
      r = Sd().message_skip(m, "v");
    }
    if (r >= 0) r = Sd().message_exit_container(m);
  }
  if (r >= 0) r = Sd().message_exit_container(m);
  return r;
}
}  // namespace

// The session bus, watched for the accessibility status, and the accessibility bus while on.
struct AccessibilityBridge::Connection {
  explicit Connection(TApplication& application) : app(application) {}
  ~Connection() {
    // StopServing returns early when nothing is served, and session is null when sd-bus was not
    // loaded, so no sd-bus function is called in that case.
    StopServing();
    if (session != nullptr) {
      app.GetBackend().RemoveWaitSource(sessionSource.get());
      Sd().slot_unref(statusMatch);
      Sd().flush_close_unref(session);
    }
  }

  void Start() {
    Wish wish = WishOfEnvironment();
    if (wish == Wish::Forbidden || !atspi::LoadSdBus()) return;
    // Tested after Forbidden, so 0 wins over an address. With an address the session bus is not
    // opened, and the status is not watched.
    if (const char* address = std::getenv("AT_SPI_BUS_ADDRESS"); address != nullptr && *address) {
      Serve(address);
      return;
    }
    if (Sd().open_user(&session) < 0) return;
    sessionSource = std::make_unique<atspi::BusSource>(session, nullptr, nullptr);
    app.GetBackend().AddWaitSource(sessionSource.get());
    if (wish == Wish::Forced) {
      AskAddress();
      return;
    }
    // Subscribed before the first question, so that a change made between the two is not missed.
    Sd().match_signal_async(session, &statusMatch, kA11yBus, kA11yBusPath,
                            "org.freedesktop.DBus.Properties", "PropertiesChanged",
                            &Connection::StatusChanged, nullptr, this);
    AskStatus();
  }

  // Without starting the accessibility bus's launcher: when nobody runs it, accessibility is off,
  // and whoever starts it later to turn accessibility on tells us through the signal.
  void AskStatus() {
    sd_bus_message* call = nullptr;
    int r = Sd().message_new_method_call(session, &call, kA11yBus, kA11yBusPath,
                                         "org.freedesktop.DBus.Properties", "GetAll");
    if (r >= 0) r = Sd().message_append(call, "s", kStatus);
    if (r >= 0) r = Sd().message_set_auto_start(call, 0);
    if (r >= 0) Sd().call_async(session, nullptr, call, &Connection::StatusRead, this, 0);
    Sd().message_unref(call);
  }

  static int StatusRead(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* self = static_cast<Connection*>(userdata);
    bool enabled = false;
    if (!Sd().message_is_method_error(m, nullptr) && ReadStatus(m, enabled) >= 0) {
      self->StatusIs(enabled);
    }
    return 0;
  }

  static int StatusChanged(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* self = static_cast<Connection*>(userdata);
    const char* interface = nullptr;
    if (Sd().message_read(m, "s", &interface) < 0 || std::strcmp(interface, kStatus) != 0) {
      return 0;
    }
    // A change may name one switch only: ask for both again.
    self->AskStatus();
    return 0;
  }

  void StatusIs(bool enabled) {
    // askingAddress keeps a second status answer from asking for the address again while the first
    // call is on its way.
    if (enabled && a11y == nullptr && !askingAddress) AskAddress();
    if (!enabled && a11y != nullptr) PutOffStop();
  }

  void AskAddress() {
    askingAddress = true;
    Sd().call_method_async(session, nullptr, kA11yBus, kA11yBusPath, kA11yBus, "GetAddress",
                           &Connection::AddressRead, this, "");
  }

  static int AddressRead(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* self = static_cast<Connection*>(userdata);
    // Cleared before the checks, so that a failed answer does not block a later attempt.
    self->askingAddress = false;
    const char* address = nullptr;
    if (Sd().message_is_method_error(m, nullptr) || Sd().message_read(m, "s", &address) < 0) {
      return 0;
    }
    self->Serve(address);
    return 0;
  }

  // Connects to the accessibility bus; the registry hears of us once the bus has greeted us.
  void Serve(const std::string& address) {
    if (a11y != nullptr) return;
    if (Sd().new_bus(&a11y) < 0) return;
    // start returns before the handshake is over, which is why embedding waits for is_ready in
    // AfterProcess.
    if (Sd().set_address(a11y, address.c_str()) < 0 || Sd().set_bus_client(a11y, 1) < 0 ||
        Sd().start(a11y) < 0) {
      // unref gives null, which marks the connection as absent and lets a later Serve try again.
      a11y = Sd().unref(a11y);
      return;
    }
    server = std::make_unique<atspi::AtspiServer>(a11y, app, app.GetBackend().Scale());
    a11ySource = std::make_unique<atspi::BusSource>(
        a11y, [this] { BeforeWait(); }, [this] { return AfterProcess(); });
    app.GetBackend().AddWaitSource(a11ySource.get());
  }

  void BeforeWait() {
    if (embedded) server->SendChanges();
  }

  bool AfterProcess() {
    if (Sd().is_open(a11y) <= 0) {
      PutOffStop();
      return false;
    }
    if (!embedded && Sd().is_ready(a11y) > 0) {
      // Set before Embed, so that it is tried once per connection, whether or not it succeeds.
      embedded = true;
      if (server->Embed() < 0) {
        PutOffStop();
      } else {
        keys = std::make_unique<atspi::KeyForwarder>(a11y, app.GetBackend());
      }
      return true;
    }
    return server->RunPutOff();
  }

  // The wait that is dispatching us must not lose its source under it.
  void PutOffStop() {
    if (stopPending) return;
    stopPending = true;
    app.WhenIdle(nullptr, [this] { StopServing(); });
  }

  void StopServing() {
    stopPending = false;
    if (a11y == nullptr) return;
    // What was given the bus goes before the bus is closed. The source leaves the backend before
    // it is destroyed, and goes before the server because its callbacks use the server.
    keys.reset();
    app.GetBackend().RemoveWaitSource(a11ySource.get());
    a11ySource.reset();
    server.reset();
    a11y = Sd().flush_close_unref(a11y);
    embedded = false;
  }

  TApplication& app;
  sd_bus* session = nullptr;
  sd_bus_slot* statusMatch = nullptr;
  std::unique_ptr<atspi::BusSource> sessionSource;
  bool askingAddress = false;
  // Null while nothing is served. server and a11ySource are set and cleared along with it; keys is
  // made once Embed has succeeded.
  sd_bus* a11y = nullptr;
  std::unique_ptr<atspi::AtspiServer> server;
  std::unique_ptr<atspi::BusSource> a11ySource;
  std::unique_ptr<atspi::KeyForwarder> keys;
  bool embedded = false;
  bool stopPending = false;
};

AccessibilityBridge::AccessibilityBridge(TApplication& app)
    : connection_(std::make_unique<Connection>(app)) {
  // After the first frame: start-up asks nothing of any bus.
  app.WhenIdle(nullptr, [this] { connection_->Start(); });
}

// Defined here, where Connection is a complete type, as unique_ptr needs to delete it.
AccessibilityBridge::~AccessibilityBridge() = default;

}  // namespace ui
