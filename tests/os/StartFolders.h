#pragma once
// A throw-away folder tree for starting programs: the starting program's own folder (a probe
// is copied there), a current folder to run it from, and a folder to name in PATH. Stand-ins
// for the started programs are placed in them under the names the starter asks for.

#include <optional>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace ui::test {

enum class TPlace { Program, Current, Path };
enum class TStandIn {
  Marker,         // a program that notes its start (tests/os/programs/StartMarker.cpp)
  NotExecutable,  // the same program without execute permission
  ShellText,      // an executable text file without "#!" that a shell would run
};

struct TProbeRun {
  std::vector<std::string> arguments;
  std::string path;                        // PATH for the probe
  std::optional<std::string> showRequest;  // UI_SHOW_WINDOW inherited by the probe
};

class TStartFolders {
 public:
  explicit TStartFolders(const std::string& probe);
  TStartFolders(const TStartFolders&) = delete;
  TStartFolders& operator=(const TStartFolders&) = delete;

  std::string Folder(TPlace place) const;
  void Install(TStandIn standIn, TPlace place, const std::string& name) const;
  // Where a shell that ran a ShellText stand-in would have made a file.
  std::string ShellTrace() const { return root_ + "/shell-ran"; }

  // Runs the probe from the current folder; returns its output lines, and fails the test when
  // it does not end normally.
  std::vector<std::string> Run(const TProbeRun& run) const;
  // What the marker named name in place noted, once every program started from the tree has
  // ended (at most 15 s); empty when it did not run.
  std::vector<std::string> Marks(TPlace place, const std::string& name) const;
  // Waits until no process runs a file of the tree or names it in its command line; false when
  // one still does after 15 s.
  bool WaitForStartedPrograms() const;

 private:
  TTempFolder temp_{"start"};
  std::string root_ = temp_.Path().string();
  std::string probe_;
};

}  // namespace ui::test
