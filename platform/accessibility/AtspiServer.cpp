#include "accessibility/AtspiServer.h"

#include <cassert>

namespace ui::atspi {

namespace {
AtspiServer* current = nullptr;
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
}  // namespace

AtspiServer::AtspiServer(sd_bus* bus, TAccessible& root, int scale)
    : bus_(sd_bus_ref(bus)), paths_(root), scale_(scale) {
  assert(current == nullptr);
  current = this;
  paths_.onDestroyed = [this](TAccessible* object) { tracker_.Forget(object); };
  AddInterfaceTables(bus_, slots_);
}

AtspiServer::~AtspiServer() {
  for (sd_bus_slot* slot : slots_) sd_bus_slot_unref(slot);
  sd_bus_unref(bus_);
  current = nullptr;
}

AtspiServer& AtspiServer::Current() { return *current; }

int AtspiServer::Embed() {
  const char* unique = nullptr;
  if (int r = sd_bus_get_unique_name(bus_, &unique); r < 0) return r;
  sd_bus_error error{};
  sd_bus_message* reply = nullptr;
  int r = sd_bus_call_method(bus_, kRegistry, kRootPath, "org.a11y.atspi.Socket", "Embed", &error,
                             &reply, "(so)", unique, kRootPath);
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  // The first look only takes note of the tree as it is now.
  tracker_.Collect(paths_.Root());
  return r;
}

int AtspiServer::AppendReference(sd_bus_message* m, TAccessible* object) {
  const char* unique = "";
  sd_bus_get_unique_name(bus_, &unique);
  return sd_bus_message_append(m, "(so)", unique, paths_.PathOf(object).c_str());
}

void AtspiServer::PutOff(TAccessible* object, std::function<void(TAccessible&)> work) {
  putOff_.push_back({paths_.PathOf(object), std::move(work)});
}

bool AtspiServer::RunPutOff() {
  if (putOff_.empty()) return false;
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
  int r = sd_bus_message_new_signal(bus_, &m, path.c_str(), event.interface.c_str(),
                                    event.member.c_str());
  if (r >= 0) r = sd_bus_message_append(m, "sii", event.kind.c_str(), event.detail1, event.detail2);
  if (r >= 0) {
    if (event.object != nullptr) {
      r = sd_bus_message_open_container(m, 'v', "(so)");
      if (r >= 0) r = AppendReference(m, event.object);
      if (r >= 0) r = sd_bus_message_close_container(m);
    } else if (event.hasText) {
      r = sd_bus_message_append(m, "v", "s", event.text.c_str());
    } else {
      r = sd_bus_message_append(m, "v", "i", 0);
    }
  }
  if (r >= 0) r = sd_bus_message_append(m, "a{sv}", 0);
  if (r >= 0) r = sd_bus_send(bus_, m, nullptr);
  sd_bus_message_unref(m);
  return r;
}

}  // namespace ui::atspi
