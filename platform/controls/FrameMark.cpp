#include "controls/FrameMark.h"

#include <cstdio>

#include "backend/Backend.h"

namespace ui {

void MarkFirstCompleteFrame([[maybe_unused]] Backend& backend) {
#ifdef BOARDAID_FRAME_MARK
  static bool marked = false;
  if (marked || !backend.ShownSurfacesPainted()) return;
  marked = true;
  std::fputs("boardaid: first complete frame\n", stderr);
  std::fflush(stderr);
#endif
}

}  // namespace ui
