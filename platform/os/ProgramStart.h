#pragma once
// Starting another program the way the programs expect it of the system: by a bare file name,
// found beside the starting program first, with a request for how the new program shows its
// main window, and with the answer, started or not, known before the call returns.

#include <string>

namespace ui {

// Show commands a started program is asked to follow (see os/ShowRequest.h for how the request
// reaches it). Only these two are carried; the values are the ones the programs pass.
inline constexpr unsigned SW_SHOWNORMAL = 1;
inline constexpr unsigned SW_SHOWMAXIMIZED = 3;

// Start failures: what WinExec answers instead of a value above 31. Resources running out
// (no process, no pipe) answer 0.
inline constexpr unsigned ERROR_FILE_NOT_FOUND = 2;
inline constexpr unsigned ERROR_PATH_NOT_FOUND = 3;
inline constexpr unsigned ERROR_ACCESS_DENIED = 5;
inline constexpr unsigned ERROR_BAD_FORMAT = 11;
// What WinExec answers when the program started.
inline constexpr unsigned kProgramStarted = 33;

// Starts the program named by commandLine, which is one file name and carries no arguments.
// A bare name is looked for in the starting program's own folder, then in the absolute
// folders of PATH; relative PATH entries ("." or empty), which would name the current folder,
// are skipped, so a file that happens to lie in the current folder is never started. A name
// with a folder in it is taken as it stands. The file is executed directly, never through a
// shell, so a file that is not a program fails instead of being run as a script.
//
// Returns kProgramStarted (greater than 31) once the new program's image is loaded, or an error
// code of 31 or less. A started program is never waited for: it runs on by itself and is handed
// to the system when the starting program ends. A process whose start failed is reaped before
// the call returns.
unsigned WinExec(const std::string& commandLine, unsigned showCommand);

}  // namespace ui
