#include "program/CommandLine.h"

namespace ui {

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
  TCommandLine line;
  if (argc > 0 && argv[0] != nullptr) {
    std::string started = argv[0];
    line.command = started.substr(started.find_last_of('/') + 1);
  }
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else {
      line.unknown.push_back(argument);
    }
  }
  return line;
}

// Text is put together by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on
// "literal" + std::string.
std::string UsageText(const TCommandLine& line, const std::string& programClass) {
  std::string text = "usage: ";
  text += line.command.empty() ? programClass : line.command;
  text += " [--help] [--version]\nOpens the ";
  text += programClass;
  text += " window on the X display named by DISPLAY.\n"
          "  -h, --help   print this text and exit\n"
          "  --version    print the version and exit\n";
  return text;
}

std::string VersionText(const std::string& programClass) {
  return programClass + " (BoardAid) " BOARDAID_VERSION "\n";
}

std::string UnknownArgumentsText(const TCommandLine& line) {
  std::string text;
  for (const std::string& argument : line.unknown) {
    text += line.command.empty() ? "program" : line.command;
    text += ": unknown option '";
    text += argument;
    text += "' is ignored (--help lists the options)\n";
  }
  return text;
}

}  // namespace ui
