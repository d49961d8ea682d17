#pragma once
// How a started program is asked to show its main window. A Windows program receives a show
// command from whoever starts it; here the request travels as one environment entry,
//   UI_SHOW_WINDOW=maximized
// that the program entry (platform/program) reads once, removes, and applies to the main form's
// first showing. Removing it keeps the request from reaching the programs that one starts in
// turn. Any other value, or no entry, leaves the main form as its description says.

#include <string_view>

namespace ui {

inline constexpr std::string_view kShowWindowVariable = "UI_SHOW_WINDOW";
inline constexpr std::string_view kShowMaximized = "maximized";

enum class TShowRequest { AsDesigned, Maximized };

// Reads the request from this process's environment and removes the entry.
TShowRequest TakeShowRequest();

}  // namespace ui
