#pragma once
// fontconfig reads its configuration and its caches of every installed face before it answers
// its first question, which takes longer than anything else a program does before its first
// frame. Started early on a thread of its own, that set-up overlaps opening the display, making
// the windows and decoding the photograph, and text waits for it only if it comes first. Better
// still, the answers an earlier start found are taken from a file (graphics/FontMatchCache.h)
// while the font configuration is unchanged, and fontconfig is asked only once the windows are
// on the screen.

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
// is started by the first call only. When the file holds an answer for every request, those
// are taken at once instead, and no thread is started.
void StartFontSetUp(std::vector<FontRequest> requests);

// Once the program's windows are on the screen: when the set-up took kept answers, fontconfig
// is asked the same on a thread, and what it answers is kept for the next start. The answers
// this run uses stay as they are.
void CheckFontSetUp();

}  // namespace ui
