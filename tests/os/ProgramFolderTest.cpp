#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "os/ProgramFolder.h"
#include "os/SharedLibrary.h"

namespace ui {
namespace {

// The executable's folder, whatever the current folder is.
TEST(ProgramFolder, IsTheExecutablesFolderNotTheCurrentOne) {
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::string folder = ProgramFolder();
  std::filesystem::current_path(before);
  EXPECT_EQ(std::filesystem::canonical(folder), std::filesystem::canonical(OS_TESTS_FOLDER));
}

// Anything but a bare name could lead outside the folders searched, into the current one.
TEST(SharedLibrary, LoadsOnlyBareNames) {
  const char* names[] = {"", "./libc.so.6", "../libc.so.6", "/lib/x86_64-linux-gnu/libc.so.6"};
  for (const char* name : names) {
    EXPECT_EQ(LoadLibrary(name), nullptr) << name;
  }
}

TEST(SharedLibrary, FindsSystemLibrariesAndTheirExports) {
  void* library = LoadLibrary("libc.so.6");
  ASSERT_NE(library, nullptr);
  EXPECT_NE(GetProcAddress(library, "getpid"), nullptr);
  EXPECT_EQ(GetProcAddress(library, "NoSuchExportAnywhere"), nullptr);
}

}  // namespace
}  // namespace ui
