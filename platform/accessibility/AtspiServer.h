#pragma once
// Serves the tree on the accessibility bus: one fallback table per AT-SPI2 interface answers
// for every object path, and the changes the tracker finds go out as event signals. Requests
// that change something (actions, selection, focus, caret) run after the bus is done with
// the messages at hand, so that a handler may run a modal loop of its own.

#include <functional>
#include <string>
#include <vector>

#include "accessibility/ChangeTracker.h"
#include "accessibility/ObjectPaths.h"
#include "accessibility/SdBus.h"

namespace ui::atspi {

class AtspiServer {
 public:
  // scale: device pixels per program pixel, for the coordinates told.
  AtspiServer(sd_bus* bus, TAccessible& root, int scale);
  ~AtspiServer();
  AtspiServer(const AtspiServer&) = delete;
  AtspiServer& operator=(const AtspiServer&) = delete;

  // Registers the program with the desktop's registry: the one call that waits for its answer.
  // Returns a negative error number when the registry refused or is not there.
  int Embed();
  // Sends the events for what changed since the last call.
  void SendChanges();
  // Runs the requests put off; whether there were any.
  bool RunPutOff();

  // For the interface tables (AtspiInterfaces.cpp).
  static AtspiServer& Current();
  ObjectPaths& Paths() { return paths_; }
  int Scale() const { return scale_; }
  sd_bus* Bus() const { return bus_; }
  // Appends a reference (bus name, path) to object.
  int AppendReference(sd_bus_message* m, TAccessible* object);
  // Runs work on object after the bus processing, if object still lives then.
  void PutOff(TAccessible* object, std::function<void(TAccessible&)> work);
  int applicationId = 0;

 private:
  int Send(const Event& event);

  sd_bus* bus_;
  ObjectPaths paths_;
  int scale_;
  ChangeTracker tracker_;
  std::vector<sd_bus_slot*> slots_;
  struct PutOffWork {
    std::string path;
    std::function<void(TAccessible&)> work;
  };
  std::vector<PutOffWork> putOff_;
};

// Adds the interface tables to bus, each on its own slot; find names the object at a path
// when it offers the interface.
void AddInterfaceTables(sd_bus* bus, std::vector<sd_bus_slot*>& slots);
void AddTextTable(sd_bus* bus, std::vector<sd_bus_slot*>& slots, sd_bus_object_find_t find);

}  // namespace ui::atspi
