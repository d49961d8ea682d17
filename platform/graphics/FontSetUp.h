#pragma once
// fontconfig reads its configuration and its caches of every installed face before it answers
// its first question, which takes longer than anything else a program does before its first
// frame. Started early on a thread of its own, that set-up overlaps opening the display, making
// the windows and decoding the photograph, and text waits for it only if it comes first.

#include <string>
#include <vector>

namespace ui {

// A font name and style a program will ask for, looked up during the set-up.
struct FontRequest {
  std::string name;
  bool bold = false;
  bool italic = false;
};

// Starts fontconfig's set-up and the look-ups of requests on a thread. The first text measured
// waits for it and takes its answers; nothing asks fontconfig meanwhile. A request fontconfig
// cannot answer throws its error where that name and style is first measured; a set-up that
// fails throws at the first text measured. Call once, before any text is measured; the set-up
// is started by the first call only.
void StartFontSetUp(std::vector<FontRequest> requests);

}  // namespace ui
