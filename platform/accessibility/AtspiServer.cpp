/*
 * Ties the accessible tree to a bus connection in both directions. The constructor hangs the
 * interface tables on the bus, and their callbacks reach the server through the file-wide current
 * pointer, so one instance lives at a time. Embed announces the root and takes the first snapshot;
 * SendChanges turns later differences into signals. PutOff and RunPutOff form a queue between a
 * callback and the work it asks for.
 */
#include "accessibility/AtspiServer.h"

#include <cassert>

namespace ui::atspi {

namespace {
AtspiServer* current = nullptr;
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr uint64_t kEmbedTimeoutUs = 2000000;
}  // namespace

AtspiServer::AtspiServer(sd_bus* bus, TAccessible& root, int scale)
    : bus_(Sd().ref(bus)), paths_(root), scale_(scale) {
  assert(current == nullptr);
  current = this;
  // The tracker keeps its snapshots by raw address, so a destroyed object has to leave them before
  // that address is used again.
  paths_.onDestroyed = [this](TAccessible* object) { tracker_.Forget(object); };
  AddInterfaceTables(bus_, slots_);
}

AtspiServer::~AtspiServer() {
  // The tables go while current is still set, since their callbacks call Current().
  for (sd_bus_slot* slot : slots_) Sd().slot_unref(slot);
  Sd().unref(bus_);
  current = nullptr;
}

AtspiServer& AtspiServer::Current() { return *current; }

int AtspiServer::Embed() {
  const char* unique = nullptr;
  if (int r = Sd().get_unique_name(bus_, &unique); r < 0) return r;
  sd_bus_message* call = nullptr;
  int r = Sd().message_new_method_call(bus_, &call, kRegistry, kRootPath, "org.a11y.atspi.Socket",
                                       "Embed");
  // Each step runs only while r is not negative, so the first error is the one returned. The
  // snapshot further down is taken even after a failure.
  if (r >= 0) r = Sd().message_append(call, "(so)", unique, kRootPath);
  sd_bus_error error{};
  sd_bus_message* reply = nullptr;
  // A registry that does not answer holds the program up for this long at most.
  if (r >= 0) r = Sd().call(bus_, call, kEmbedTimeoutUs, &error, &reply);
  Sd().error_free(&error);
  Sd().message_unref(reply);
  Sd().message_unref(call);
  // The first look only takes note of the tree as it is now.
  tracker_.Collect(paths_.Root());
  return r;
}

int AtspiServer::AppendReference(sd_bus_message* m, TAccessible* object) {
  const char* unique = "";
  Sd().get_unique_name(bus_, &unique);
  return Sd().message_append(m, "(so)", unique, paths_.PathOf(object).c_str());
}

void AtspiServer::PutOff(TAccessible* object, std::function<void(TAccessible&)> work) {
  // Kept as a path, not a pointer: if the object dies first, Find yields null and the work is
  // dropped.
  putOff_.push_back({paths_.PathOf(object), std::move(work)});
}

bool AtspiServer::RunPutOff() {
  if (putOff_.empty()) return false;
  // The queue is emptied before the work runs, because a handler may run a nested loop that calls
  // PutOff or RunPutOff. What it adds waits for the next call.
  std::vector<PutOffWork> work = std::move(putOff_);
  putOff_.clear();
  for (PutOffWork& w : work) {
    if (TAccessible* object = paths_.Find(w.path)) w.work(*object);
  }
  return true;
}

void AtspiServer::SendChanges() {
  for (const Event& event : tracker_.Collect(paths_.Root())) Send(event);
}

int AtspiServer::Send(const Event& event) {
  sd_bus_message* m = nullptr;
  std::string path = paths_.PathOf(event.source);
  int r = Sd().message_new_signal(bus_, &m, path.c_str(), event.interface.c_str(),
                                  event.member.c_str());
  if (r >= 0) r = Sd().message_append(m, "sii", event.kind.c_str(), event.detail1, event.detail2);
  if (r >= 0) {
    // The value is a variant: a reference if there is an object, else the text, else the number 0.
    // The body so keeps one shape, siiva{sv}, for every event.
    if (event.object != nullptr) {
      r = Sd().message_open_container(m, 'v', "(so)");
      if (r >= 0) r = AppendReference(m, event.object);
      if (r >= 0) r = Sd().message_close_container(m);
    } else if (event.hasText) {
      r = Sd().message_append(m, "v", "s", event.text.c_str());
    } else {
      r = Sd().message_append(m, "v", "i", 0);
    }
  }
  if (r >= 0) r = Sd().message_append(m, "a{sv}", 0);
  if (r >= 0) r = Sd().send(bus_, m, nullptr);
  Sd().message_unref(m);
  return r;
}

}  // namespace ui::atspi
