/*
 * Reads the kernel's link to the running executable and drops the file name from its target.
 */
#include "os/ProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace ui {

std::string ProgramFolder() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.parent_path().string();
}

}  // namespace ui
