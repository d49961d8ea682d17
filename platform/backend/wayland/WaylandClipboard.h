#pragma once
// The clipboard (the seat's selection): we offer our text while it is ours, and read another
// client's through a pipe, dispatching meanwhile, since that client may be busy answering us.

#include <wayland-client.h>

#include <cstdint>
#include <set>
#include <string>

namespace ui::wl {

class WaylandClipboard {
 public:
  WaylandClipboard(wl_display* display, wl_data_device_manager* manager, wl_seat* seat);
  ~WaylandClipboard();
  WaylandClipboard(const WaylandClipboard&) = delete;
  WaylandClipboard& operator=(const WaylandClipboard&) = delete;

  // serial is that of the user's input that copies.
  void SetText(const std::string& text, uint32_t serial);
  // Our own text while we hold the selection, else its owner's (empty when there is none, or
  // it offers no text, or does not answer within a second).
  std::string Text();

 private:
  static void Offered(void* data, wl_data_offer* offer, const char* mime);
  static void SelectionChanged(void* data, wl_data_device* device, wl_data_offer* offer);
  static void Send(void* data, wl_data_source* source, const char* mime, int32_t fd);
  static void Cancelled(void* data, wl_data_source* source);
  std::string Read(const char* mime);

  wl_display* display_;
  wl_data_device_manager* manager_;
  wl_data_device* device_;
  wl_data_source* source_ = nullptr;  // ours, while it holds the selection
  std::string text_;
  wl_data_offer* selection_ = nullptr;  // another client's
  wl_data_offer* dragged_ = nullptr;    // offered by a drag over us, which we never take
  std::set<std::string> selectionTypes_;
  std::set<std::string> newTypes_;  // of the offer announced last, before it becomes the selection
};

}  // namespace ui::wl
