#include "graphics/FontAnswers.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "graphics/TextEngine.h"

namespace ui {

namespace {

constexpr const char* kHeader = "boardaid font answers 1";
// What fontconfig reads from the environment while it configures itself and matches: where
// its configuration is, the user's folders, and the languages it prefers.
constexpr const char* kVariables[] = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG", "LC_ALL", "LC_CTYPE",
    "LANG", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};

// Kept apart from an empty value, which is not the same to fontconfig.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string("=") + value : "-";
}

// A folder changes its time when something is added to it or taken away; a file when it is
// written. "-" stands for a path that is not there, which may come later.
std::string StateOf(const std::string& path) {
  struct stat status{};
  if (stat(path.c_str(), &status) != 0) return "-";
  return std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec) +
         "/" + std::to_string(status.st_size);
}

void Take(FcStrList* list, std::set<std::string>& paths) {
  if (list == nullptr) return;
  while (FcChar8* path = FcStrListNext(list)) paths.insert(reinterpret_cast<const char*>(path));
  FcStrListDone(list);
}

std::string Home() {
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] == '/' ? home : "";
}

// A folder named by an XDG variable, else its place under the home folder; empty if neither.
std::string UserFolder(const char* variable, const char* underHome) {
  const char* set = std::getenv(variable);
  if (set != nullptr && set[0] == '/') return set;
  return Home().empty() ? "" : Home() + underHome;
}

// Every file and folder whose change could change an answer: fontconfig's configuration, font
// folders (with those below them) and cache folders, the places a user may add fonts or
// configuration, and the faces themselves. Only asked once fontconfig has started.
std::set<std::string> Watched(const std::vector<FontAnswer>& answers) {
  std::set<std::string> paths;
  FcConfig* current = FcConfigGetCurrent();
  Take(FcConfigGetConfigFiles(current), paths);
  Take(FcConfigGetConfigDirs(current), paths);
  Take(FcConfigGetFontDirs(current), paths);
  // Where fc-cache writes when fonts are installed, wherever they went.
  Take(FcConfigGetCacheDirs(current), paths);
  const std::string configHome = UserFolder("XDG_CONFIG_HOME", "/.config");
  const std::string dataHome = UserFolder("XDG_DATA_HOME", "/.local/share");
  if (!configHome.empty()) paths.insert(configHome + "/fontconfig");
  if (!dataHome.empty()) paths.insert(dataHome + "/fonts");
  if (!Home().empty()) paths.insert({Home() + "/.fonts", Home() + "/.fonts.conf"});
  for (const FontAnswer& answer : answers) paths.insert(answer.match.file);
  return paths;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

std::string Joined(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
  return line;
}

bool Flag(const std::string& field, bool& value) {
  if (field != "0" && field != "1") return false;
  value = field == "1";
  return true;
}

bool ParseAnswer(const std::vector<std::string>& f, FontAnswer& answer) {
  if (f.size() < 8 || !Flag(f[2], answer.bold) || !Flag(f[3], answer.italic) ||
      !Flag(f[6], answer.match.embolden) || !Flag(f[7], answer.match.oblique)) {
    return false;
  }
  answer.name = f[1];
  answer.match.file = f[4];
  try {
    answer.match.index = std::stoi(f[5]);
  } catch (const std::exception&) {
    return false;
  }
  answer.match.families.assign(f.begin() + 8, f.end());
  return !answer.match.file.empty();
}

// Whether one line of the file still holds; answers are collected.
bool Holds(const std::vector<std::string>& f, std::vector<FontAnswer>& answers) {
  if (f.size() == 3 && f[0] == "variable") return Variable(f[1].c_str()) == f[2];
  if (f.size() == 3 && f[0] == "state") return StateOf(f[1]) == f[2];
  if (f.empty() || f[0] != "answer") return false;
  FontAnswer answer;
  if (!ParseAnswer(f, answer)) return false;
  answers.push_back(std::move(answer));
  return true;
}

std::vector<std::vector<std::string>> Lines(const std::vector<FontAnswer>& answers) {
  std::vector<std::vector<std::string>> lines;
  for (const char* name : kVariables) lines.push_back({"variable", name, Variable(name)});
  for (const std::string& path : Watched(answers)) lines.push_back({"state", path, StateOf(path)});
  for (const FontAnswer& a : answers) {
    std::vector<std::string> line = {"answer", a.name, a.bold ? "1" : "0", a.italic ? "1" : "0",
                                     a.match.file, std::to_string(a.match.index),
                                     a.match.embolden ? "1" : "0", a.match.oblique ? "1" : "0"};
    line.insert(line.end(), a.match.families.begin(), a.match.families.end());
    lines.push_back(std::move(line));
  }
  return lines;
}

bool Writable(const std::vector<std::vector<std::string>>& lines) {
  for (const auto& line : lines) {
    for (const std::string& field : line) {
      if (field.find_first_of("\t\n") != std::string::npos) return false;
    }
  }
  return true;
}

// How many of fontconfig's answers the last write was tried with: a run that asks nothing new
// writes nothing, and a file that cannot be written is not tried again until there is more.
int triedCount = 0;

}  // namespace

std::string FontAnswersFile(const std::string& programClass) {
  const std::string cache = UserFolder("XDG_CACHE_HOME", "/.cache");
  if (cache.empty()) return {};
  return cache + "/boardaid/" + programClass + ".fonts";
}

bool LoadFontAnswers(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return false;
  std::vector<FontAnswer> answers;
  while (std::getline(in, line)) {
    if (!Holds(Fields(line), answers)) return false;
  }
  if (in.bad()) return false;
  KnowFontAnswers(std::move(answers));
  return true;
}

bool SaveFontAnswers(const std::string& file) {
  const int count = FontconfigAnswerCount();
  if (count == triedCount || file.empty()) return false;
  triedCount = count;
  const auto lines = Lines(KnownFontAnswers());
  if (!Writable(lines)) return false;
  const std::filesystem::path path(file);
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  // Written aside and renamed into place: a program starting meanwhile reads the old file or
  // the new one, never half of one.
  const std::string partial = file + "." + std::to_string(getpid());
  {
    std::ofstream out(partial, std::ios::trunc);
    out << kHeader << '\n';
    for (const auto& fields : lines) out << Joined(fields) << '\n';
    if (!out.flush()) {
      std::filesystem::remove(partial, error);
      return false;
    }
  }
  std::filesystem::rename(partial, path, error);
  if (error) {
    std::filesystem::remove(partial, error);
    return false;
  }
  return true;
}

}  // namespace ui
