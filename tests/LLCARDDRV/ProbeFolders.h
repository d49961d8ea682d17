#pragma once
// A throw-away folder tree for one run of the binding probe (see probe/CardDriverProbe.cpp):
// the probe's own folder, a current folder to start it from, a subfolder of that, and a
// folder to name in LD_LIBRARY_PATH. Sample drivers are placed in them as CARDDRV.dll.

#include <optional>
#include <string>
#include <vector>

#include "support/TempFolder.h"

enum class TPlace { Program, Current, CurrentSub, System };
enum class TDriver { Full, Partial };

struct TProbeEnvironment {
  std::optional<std::string> count;        // SAMPLE_CARDDRV_COUNT
  std::optional<std::string> libraryPath;  // LD_LIBRARY_PATH
};

class TProbeFolders {
 public:
  TProbeFolders();
  TProbeFolders(const TProbeFolders&) = delete;
  TProbeFolders& operator=(const TProbeFolders&) = delete;

  std::string Folder(TPlace place) const;
  // Where the driver sits in place.
  std::string DriverPath(TPlace place) const;
  void Install(TDriver driver, TPlace place) const;
  static std::string Sample(TDriver driver);

  // Starts the probe from the current folder with nothing inherited of the two variables;
  // returns its report lines, and fails the test when it does not end normally.
  std::vector<std::string> Run(const TProbeEnvironment& environment,
                               const std::vector<std::string>& steps) const;

 private:
  ui::test::TTempFolder temp_{"carddrv"};
  std::string root_ = temp_.Path().string();
};
