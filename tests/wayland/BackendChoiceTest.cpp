// A program asked for Wayland where no compositor answers says so in one line and tries X11,
// with the environment switch and without it; with neither, it ends with both reasons.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "SwayRig.h"

namespace ui::test {
namespace {

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(BackendChoiceTest, NoCompositorLeavesX11ToTryWithOneLine) {
  for (const char* backend : {"wayland", ""}) {
    WaylandProgram program("/nonexistent/wayland-0",
                           std::string(BOARDAID_PROGRAM_DIR) + "/BoardAidFull.exe",
                           {{"BOARDAID_BACKEND", backend}});
    std::optional<int> status = program.WaitForEnd(10000);
    ASSERT_TRUE(status.has_value()) << "it did not end; BOARDAID_BACKEND=" << backend;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
    const std::string errors = program.ErrorOutput();
    EXPECT_EQ(Count(errors, "Cannot connect to the Wayland compositor '/nonexistent/wayland-0'"
                            " (WAYLAND_DISPLAY); trying X11 instead\n"),
              1)
        << errors;
    EXPECT_EQ(Count(errors, "Cannot open the X display (DISPLAY is not set)"), 1) << errors;
    // Nothing else of ours; a sanitizer build's own report may follow.
    EXPECT_EQ(errors.rfind("BoardAidFull: Cannot connect", 0), 0u) << errors;
    EXPECT_EQ(Count(errors, "\nBoardAidFull: "), 1) << errors;
  }
}

}  // namespace
}  // namespace ui::test
