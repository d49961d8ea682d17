// Runs the card driver binding in a process of its own: the binding keeps what it loaded for
// the life of the process, and looks for the library beside this executable. Each argument is
// a step:
//   load          LoadCardDriver, then a report line
//   copy FROM TO  copy a file, to have a library appear while the process runs
// A report line reads
//   ready=<0|1> entries=<marks> count=<n> loaded=<paths> loads=<n>
// with one mark per export in the driver's order (1: bound to that export of the loaded
// library, 0: empty, ?: bound to anything else), what GetNumCards answers (- when empty), every
// CARDDRV.dll in the process, comma separated (- when none), and how many times a library file
// was loaded so far. A repeated load of a file already in the process changes nothing in it
// but this count.

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "LLCARDDRV/LLCARDDRV.h"

// The probe is linked with --wrap=dlopen, so that every load the binding makes passes here.
extern "C" void* __real_dlopen(const char* file, int mode);

namespace {

int fileLoads = 0;

}  // namespace

extern "C" void* __wrap_dlopen(const char* file, int mode) {
  void* library = __real_dlopen(file, mode);
  if (library != nullptr && file != nullptr) ++fileLoads;
  return library;
}

namespace {

struct TEntry {
  const char* name;
  void* address;
};

template <typename Fn>
void* AddressOf(Fn entry) {
  return reinterpret_cast<void*>(entry);
}

std::vector<TEntry> Entries() {
  return {
      {"GetNumCards", AddressOf(GetNumCards)},
      {"QueryCardInfo", AddressOf(QueryCardInfo)},
      {"QueryBARBase", AddressOf(QueryBARBase)},
      {"WaitForIRQ", AddressOf(WaitForIRQ)},
      {"COSWaitForIRQ", AddressOf(COSWaitForIRQ)},
      {"WDGHandleIRQ", AddressOf(WDGHandleIRQ)},
      {"AbortRequest", AddressOf(AbortRequest)},
      {"CloseCard", AddressOf(CloseCard)},
      {"WDGInit", AddressOf(WDGInit)},
      {"WDGSetTimeout", AddressOf(WDGSetTimeout)},
      {"WDGSetResetDuration", AddressOf(WDGSetResetDuration)},
      {"WDGPet", AddressOf(WDGPet)},
      {"WDGReadTemp", AddressOf(WDGReadTemp)},
      {"WDGReadStatus", AddressOf(WDGReadStatus)},
      {"WDGStart", AddressOf(WDGStart)},
      {"WDGStop", AddressOf(WDGStop)},
      {"EmergencyReboot", AddressOf(EmergencyReboot)},
      {"InPortB", AddressOf(InPortB)},
      {"OutPortB", AddressOf(OutPortB)},
      {"InPort", AddressOf(InPort)},
      {"OutPort", AddressOf(OutPort)},
      {"InPortL", AddressOf(InPortL)},
      {"OutPortL", AddressOf(OutPortL)},
      {"InPortDWord", AddressOf(InPortDWord)},
      {"OutPortDWord", AddressOf(OutPortDWord)},
      {"RelInPortB", AddressOf(RelInPortB)},
      {"RelOutPortB", AddressOf(RelOutPortB)},
      {"RelInPort", AddressOf(RelInPort)},
      {"RelOutPort", AddressOf(RelOutPort)},
      {"RelInPortL", AddressOf(RelInPortL)},
      {"RelOutPortL", AddressOf(RelOutPortL)},
      {"RelInPortDWord", AddressOf(RelInPortDWord)},
      {"RelOutPortDWord", AddressOf(RelOutPortDWord)},
  };
}

std::vector<std::string> LoadedDrivers() {
  std::vector<std::string> paths;
  auto collect = [](dl_phdr_info* info, std::size_t, void* data) {
    if (std::filesystem::path(info->dlpi_name).filename() == "CARDDRV.dll") {
      static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
    }
    return 0;
  };
  dl_iterate_phdr(collect, &paths);
  return paths;
}

char Mark(void* library, const TEntry& entry) {
  if (entry.address == nullptr) return '0';
  return library != nullptr && dlsym(library, entry.name) == entry.address ? '1' : '?';
}

std::string Join(const std::vector<std::string>& paths) {
  if (paths.empty()) return "-";
  std::string joined = paths.front();
  for (std::size_t i = 1; i < paths.size(); ++i) joined += "," + paths[i];
  return joined;
}

void Report() {
  std::vector<std::string> loaded = LoadedDrivers();
  void* library =
      loaded.empty() ? nullptr : __real_dlopen(loaded.front().c_str(), RTLD_NOW | RTLD_NOLOAD);
  std::string marks;
  for (const TEntry& entry : Entries()) marks += Mark(library, entry);
  std::string count = GetNumCards != nullptr ? std::to_string(GetNumCards()) : "-";
  std::printf("ready=%d entries=%s count=%s loaded=%s loads=%d\n", CardDriverReady ? 1 : 0,
              marks.c_str(), count.c_str(), Join(loaded).c_str(), fileLoads);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> steps(argv + 1, argv + argc);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i] == "load") {
      LoadCardDriver();
      Report();
    } else if (steps[i] == "copy" && i + 2 < steps.size()) {
      std::filesystem::copy_file(steps[i + 1], steps[i + 2]);
      i += 2;
    } else {
      std::fprintf(stderr, "unknown step: %s\n", steps[i].c_str());
      return 2;
    }
  }
  return 0;
}
