/*
 * Offers the program's text to other Wayland clients and fetches theirs. Compositor events drive
 * the state: an offer is announced, its types gather in newTypes_, and a selection event then ties
 * them to selection_. SetText creates source_ and keeps text_, which Send writes out on request
 * until Cancelled drops the source. Text answers from text_ while source_ exists; otherwise Read
 * fetches the first type it knows through a pipe. Read dispatches events while it waits, so these
 * handlers can run, and replace selection_, in the middle of it.
 */
#include "backend/wayland/WaylandClipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>

namespace ui::wl {

namespace {
// In order of preference for Text: an owner offering both STRING and text/plain is read as
// text/plain. SetText offers them all, and Send writes the same bytes whichever is asked for.
constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain",
                                      "TEXT", "STRING"};
constexpr int kReadLimitMs = 1000;

int64_t NowMs() {
  using namespace std::chrono;
  // A steady clock, so that setting the system time neither stretches nor cuts short the deadline
  // in Read.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the reader went away
    // A pipe may take only part: if 65536 of 100000 bytes go, the next write starts there with
    // 34464 left.
    done += static_cast<size_t>(n);
  }
}
}  // namespace

WaylandClipboard::WaylandClipboard(wl_display* display, wl_data_device_manager* manager,
                                   wl_seat* seat)
    : display_(display), manager_(manager),
      device_(wl_data_device_manager_get_data_device(manager, seat)) {
  // libwayland keeps the pointer to a listener, not a copy, so the table must outlive the device.
  static const wl_data_device_listener listener = {
      .data_offer =
          [](void* data, wl_data_device*, wl_data_offer* offer) {
            static const wl_data_offer_listener offerListener = {
                .offer = &WaylandClipboard::Offered,
                .source_actions = [](void*, wl_data_offer*, uint32_t) {},
                .action = [](void*, wl_data_offer*, uint32_t) {}};
            static_cast<WaylandClipboard*>(data)->newTypes_.clear();
            // The offer's types arrive right after this event, so the listener must be in place
            // before the handler returns.
            wl_data_offer_add_listener(offer, &offerListener, data);
          },
      .enter =
          [](void* data, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
             wl_data_offer* offer) {
            auto* self = static_cast<WaylandClipboard*>(data);
            if (self->dragged_ != nullptr) wl_data_offer_destroy(self->dragged_);
            self->dragged_ = offer;
          },
      .leave =
          [](void* data, wl_data_device*) {
            auto* self = static_cast<WaylandClipboard*>(data);
            if (self->dragged_ != nullptr) wl_data_offer_destroy(self->dragged_);
            self->dragged_ = nullptr;
          },
      .motion = [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {},
      .drop = [](void*, wl_data_device*) {},
      .selection = &WaylandClipboard::SelectionChanged};
  wl_data_device_add_listener(device_, &listener, this);
}

WaylandClipboard::~WaylandClipboard() {
  if (source_ != nullptr) wl_data_source_destroy(source_);
  if (selection_ != nullptr) wl_data_offer_destroy(selection_);
  if (dragged_ != nullptr) wl_data_offer_destroy(dragged_);
  if (wl_data_device_get_version(device_) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION) {
    wl_data_device_release(device_);
  } else {
    wl_data_device_destroy(device_);
  }
}

void WaylandClipboard::Offered(void* data, wl_data_offer*, const char* mime) {
  static_cast<WaylandClipboard*>(data)->newTypes_.insert(mime);
}

void WaylandClipboard::SelectionChanged(void* data, wl_data_device*, wl_data_offer* offer) {
  auto* self = static_cast<WaylandClipboard*>(data);
  if (self->selection_ != nullptr) wl_data_offer_destroy(self->selection_);
  self->selection_ = offer;
  // Copied, because the next announcement, a drag's included, clears newTypes_. A null offer means
  // that nobody holds the selection.
  self->selectionTypes_ = offer != nullptr ? self->newTypes_ : std::set<std::string>{};
}

void WaylandClipboard::Send(void* data, wl_data_source*, const char*, int32_t fd) {
  WriteAll(fd, static_cast<WaylandClipboard*>(data)->text_);
  // The descriptor is ours to close, and closing it is what tells the reader that the text is
  // complete, even an empty one.
  close(fd);
}

void WaylandClipboard::Cancelled(void* data, wl_data_source* source) {
  auto* self = static_cast<WaylandClipboard*>(data);
  wl_data_source_destroy(source);
  // From here on Text reads from selection_ instead of text_.
  if (self->source_ == source) self->source_ = nullptr;
}

void WaylandClipboard::SetText(const std::string& text, uint32_t serial) {
  static const wl_data_source_listener listener = {
      .target = [](void*, wl_data_source*, const char*) {},
      .send = &WaylandClipboard::Send,
      .cancelled = &WaylandClipboard::Cancelled,
      .dnd_drop_performed = [](void*, wl_data_source*) {},
      .dnd_finished = [](void*, wl_data_source*) {},
      .action = [](void*, wl_data_source*, uint32_t) {}};
  // A reader that goes away before it has all of our text must not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  if (source_ != nullptr) wl_data_source_destroy(source_);
  text_ = text;
  source_ = wl_data_device_manager_create_data_source(manager_);
  wl_data_source_add_listener(source_, &listener, this);
  for (const char* type : kTextTypes) wl_data_source_offer(source_, type);
  wl_data_device_set_selection(device_, source_, serial);
  wl_display_flush(display_);
}

std::string WaylandClipboard::Text() {
  // Our own text must not go through the pipe: Send would run on this same thread and block once
  // the pipe was full, with nobody reading.
  if (source_ != nullptr) return text_;
  if (selection_ == nullptr) return {};
  for (const char* type : kTextTypes) {
    if (selectionTypes_.count(type) != 0) return Read(type);
  }
  return {};
}

std::string WaylandClipboard::Read(const char* mime) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  wl_data_offer_receive(selection_, mime, fds[1]);
  // The request carries its own duplicate of the descriptor. While ours stayed open, read would
  // never see the end of the text.
  close(fds[1]);
  wl_display_flush(display_);
  std::string text;
  const int64_t deadline = NowMs() + kReadLimitMs;
  for (;;) {
    // One limit covers the whole transfer. Leaving at zero also keeps a negative timeout, which
    // means waiting forever, from reaching poll.
    const int64_t left = deadline - NowMs();
    if (left <= 0) break;
    while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
    wl_display_flush(display_);
    pollfd polls[2] = {{fds[0], POLLIN, 0}, {wl_display_get_fd(display_), POLLIN, 0}};
    const int ready = poll(polls, 2, static_cast<int>(left));
    // Each successful prepare_read must be matched by either read_events or cancel_read.
    if (ready > 0 && (polls[1].revents & POLLIN) != 0) {
      wl_display_read_events(display_);
    } else {
      wl_display_cancel_read(display_);
    }
    wl_display_dispatch_pending(display_);
    if (ready < 0 && errno != EINTR) break;
    // POLLHUP alone means that the writer has closed an empty pipe; read then returns 0 and ends
    // the loop.
    if (ready <= 0 || (polls[0].revents & (POLLIN | POLLHUP)) == 0) continue;
    char buffer[4096];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  return text;
}

}  // namespace ui::wl
