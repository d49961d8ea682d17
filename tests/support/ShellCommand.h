#pragma once
// Running a probe program through the shell from a folder of the test's choosing, and reading
// what it prints, a line at a time.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ui::test {

// Everything handed to the shell is single-quoted.
inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Appends before (" ", " NAME=") and text quoted. Appended rather than before + Quote(text):
// GCC 12 warns falsely at -O3 (-Wrestrict) on a string literal plus a temporary string.
inline void AppendQuoted(std::string& command, const char* before, const std::string& text) {
  command += before;
  command += Quote(text);
}

// The lines command prints; a command that cannot start or ends with a failure fails the test.
inline std::vector<std::string> RunCommandLines(const std::string& command) {
  std::FILE* output = popen(command.c_str(), "r");
  if (output == nullptr) {
    ADD_FAILURE() << "cannot start " << command;
    return {};
  }
  std::vector<std::string> lines;
  std::string line;
  for (int c; (c = std::fgetc(output)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
    } else {
      lines.push_back(line);
      line.clear();
    }
  }
  int status = pclose(output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << " ended with " << status;
  return lines;
}

}  // namespace ui::test
