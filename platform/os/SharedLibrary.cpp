#include "os/SharedLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <vector>

#include "os/ProgramFolder.h"

namespace ui {

namespace {

// Unresolved references fail the load here rather than crashing at a later call.
void* LoadFrom(const std::filesystem::path& folder, const std::string& fileName) {
  return dlopen((folder / fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
}

// The loader's own list for the main program, so the order matches a bare-name dlopen. That
// call itself cannot be used: "." or an empty entry in LD_LIBRARY_PATH (or a relative run
// path) would make it search the current folder, and the list is fixed at process start.
std::vector<std::filesystem::path> LoaderSearchFolders() {
  void* program = dlopen(nullptr, RTLD_NOW);
  Dl_serinfo size;
  if (program == nullptr || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) return {};
  // Dl_serinfo is followed by the folder names it points to; a vector of it keeps the alignment.
  std::vector<Dl_serinfo> buffer(size.dls_size / sizeof(Dl_serinfo) + 1);
  buffer[0] = size;
  if (dlinfo(program, RTLD_DI_SERINFO, buffer.data()) != 0) return {};
  std::vector<std::filesystem::path> folders;
  for (unsigned i = 0; i < buffer[0].dls_cnt; ++i) {
    folders.emplace_back(buffer[0].dls_serpath[i].dls_name);
  }
  return folders;
}

}  // namespace

void* LoadLibrary(const std::string& fileName) {
  if (fileName.empty() || fileName.find('/') != std::string::npos) return nullptr;
  std::string programFolder = ProgramFolder();
  if (!programFolder.empty()) {
    if (void* library = LoadFrom(programFolder, fileName)) return library;
  }
  for (const std::filesystem::path& folder : LoaderSearchFolders()) {
    if (!folder.is_absolute()) continue;
    if (void* library = LoadFrom(folder, fileName)) return library;
  }
  return nullptr;
}

void* GetProcAddress(void* library, const char* name) { return dlsym(library, name); }

}  // namespace ui
