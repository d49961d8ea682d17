#pragma once
// What a program's command line asks for. The programs take no arguments of their own; they
// answer --help and --version as Linux users expect, and name anything else instead of
// silently dropping it.

#include <string>
#include <vector>

namespace ui {

struct TCommandLine {
  // The name the program was started by (argv[0] without its folder), for the usage text.
  std::string command;
  bool help = false;
  bool version = false;
  // Arguments the program does not know, in the order given.
  std::vector<std::string> unknown;
};

TCommandLine ParseCommandLine(int argc, const char* const* argv);

// "usage: <command> [--help] [--version]" and what the options do.
std::string UsageText(const TCommandLine& line, const std::string& programClass);
// "<programClass> (BoardAid) <version>".
std::string VersionText(const std::string& programClass);
// One line per unknown argument, saying that it is ignored.
std::string UnknownArgumentsText(const TCommandLine& line);

}  // namespace ui
