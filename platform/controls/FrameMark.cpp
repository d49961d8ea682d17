#include "controls/FrameMark.h"

#include <cstdio>

#include "backend/StartupProbe.h"

namespace ui {

void MarkFirstCompleteFrame() {
#ifdef BOARDAID_FRAME_MARK
  static bool marked = false;
  if (marked || !ShownSurfacesPainted()) return;
  marked = true;
  std::fputs("boardaid: first complete frame\n", stderr);
  std::fflush(stderr);
#endif
}

}  // namespace ui
