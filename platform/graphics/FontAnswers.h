#pragma once
// fontconfig takes longer to start than all the rest of a program's start-up: it reads its
// configuration and the cache of every font folder before it answers anything. The answers a
// program got are kept in a file between runs, together with the state of every file, folder
// and variable that could change them; a run that finds none of those changed takes the
// answers and never starts fontconfig. Anything it asks that the file lacks still goes to
// fontconfig, and a font that is gone fails as it would without the file.

#include <string>

namespace ui {

// Where a program keeps its answers: under $XDG_CACHE_HOME, else ~/.cache; empty when neither
// can be found.
std::string FontAnswersFile(const std::string& programClass);

// Takes the answers in file unless something they depend on changed since they were written.
// Returns whether it took them; a missing, unreadable or outdated file is passed over.
bool LoadFontAnswers(const std::string& file);

// Writes the process's answers to file when fontconfig gave some since the last write. Returns
// whether it wrote; a file that cannot be written is passed over, since it only saves time.
bool SaveFontAnswers(const std::string& file);

}  // namespace ui
