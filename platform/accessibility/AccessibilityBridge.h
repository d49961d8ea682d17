#pragma once
// Assistive technology (screen readers, test robots) sees the program over the desktop's
// AT-SPI2 accessibility bus, when the desktop asks for it: the session bus's accessibility
// status says it is on (it is watched, so turning it on later works), AT_SPI_BUS_ADDRESS names
// the bus, or BOARDAID_ACCESSIBILITY=1 forces it (=0 forbids it). Nothing is asked of any bus
// before the first frame is on the screen, and nothing at all while accessibility is off.

#include <memory>

namespace ui {

class TApplication;

class AccessibilityBridge {
 public:
  explicit AccessibilityBridge(TApplication& app);
  ~AccessibilityBridge();
  AccessibilityBridge(const AccessibilityBridge&) = delete;
  AccessibilityBridge& operator=(const AccessibilityBridge&) = delete;

  struct Connection;

 private:
  std::unique_ptr<Connection> connection_;
};

}  // namespace ui
