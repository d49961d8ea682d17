#pragma once
// fontconfig's answers from an earlier start, kept in the user's cache folder. fontconfig reads
// its whole configuration before it answers anything, which costs more processor time than
// everything else a program does before its first frame, and on a machine with few cores that
// time is taken from the window system and the window manager too. A start whose fonts and
// font configuration are as they were takes the kept answers instead, and asks fontconfig once
// its windows are on the screen, so that the file follows any change for the next start.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "graphics/FontSetUp.h"
#include "graphics/TextEngine.h"

namespace ui {

class FontMatchCache {
 public:
  FontMatchCache(std::filesystem::path file, std::string stamp);

  // The file in the user's cache folder, stamped with the present state of the font
  // configuration; none when there is no home folder, or when the environment points
  // fontconfig elsewhere (its answers then are not the user's usual ones).
  static std::optional<FontMatchCache> ForUser();

  // The kept answer to each request, in their order, when the file was written under the same
  // stamp, answers them all, and each face's file is still there; otherwise none. A damaged or
  // foreign file is none too.
  std::optional<std::vector<FontMatch>> Read(const std::vector<FontRequest>& requests) const;

  // Keeps these answers, one for each request, beside those of other requests. The cache only
  // saves time, so a folder that cannot be written leaves things as they were, without a word.
  void Write(const std::vector<FontRequest>& requests,
             const std::vector<FontMatch>& answers) const;

  const std::filesystem::path& File() const { return file_; }

  using RequestKey = std::tuple<std::string, bool, bool>;  // name, bold, italic
  struct KeptAnswer {
    std::string family;  // the stand-in the name had when the answer was found
    FontMatch match;
  };

 private:
  // Every answer in the file, when it was written under this stamp and is whole.
  std::optional<std::map<RequestKey, KeptAnswer>> ReadAll() const;

  std::filesystem::path file_;
  std::string stamp_;
};

// What fontconfig's answers depend on outside the program, as one line: the modification
// times of its configuration files and folders, of the font folders and of its caches, the
// system's and the user's. Installing a font package rebuilds the system's caches, and a font
// the user adds makes fontconfig rebuild the user's, so either changes the stamp.
std::string FontConfigurationStamp();

}  // namespace ui
