#pragma once
// The start-up measurement's mark (bench/startup): in a build configured with BOARDAID_BENCH,
// the first time the message loop runs out of work while every shown window is mapped and
// painted, the program writes the line "boardaid: first complete frame" to its error output.
// In every other build this does nothing.

namespace ui {

// Called by the loop each time it has nothing left to do and is about to wait.
void MarkFirstCompleteFrame();

}  // namespace ui
