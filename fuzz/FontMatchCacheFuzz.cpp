// The file of kept font answers from arbitrary bytes, as another program or a damaged disk may
// leave it in the user's cache folder: reading it never fails, and what it answers is written
// back and read again unchanged.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "graphics/FontMatchCache.h"

namespace {

// A folder of the run's own, removed when the run ends.
struct OwnFolder {
  OwnFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "fuzz-font-matches-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~OwnFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

const std::filesystem::path& Folder() {
  static const OwnFolder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = Folder() / "font-matches";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // The stamp is the second line of the file, as far as there is one.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t first = text.find('\n');
  const size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
  std::string stamp = first == std::string::npos ? "" : text.substr(first + 1, second - first - 1);
  if (stamp.rfind("stamp\t", 0) == 0) stamp.erase(0, 6);
  const ui::FontMatchCache cache(file, stamp);
  // Each face's file must be a regular file: /dev/null never is, /etc/hostname may be.
  const std::vector<ui::FontRequest> requests{{"Tahoma"}, {"Tahoma", true, false}};
  const auto answers = cache.Read(requests);
  if (!answers) return 0;
  cache.Write(requests, *answers);
  if (cache.Read(requests) != answers) std::abort();
  return 0;
}
