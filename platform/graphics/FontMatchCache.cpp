#include "graphics/FontMatchCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <system_error>
#include <tuple>

#include "graphics/FontSubstitutes.h"

namespace ui {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeader = "boardaid font matches 1";
// A kept file is a few hundred bytes; anything far larger is not ours.
constexpr off_t kMaxFileBytes = 64 * 1024;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// An XDG folder: the variable when it holds an absolute path, else the default under home.
fs::path UserFolder(const char* variable, const fs::path& home, const char* fallback) {
  fs::path set = Environment(variable);
  return set.is_absolute() ? set : home / fallback;
}

// A tab or a line break in a field would make the file read back wrong.
bool BreaksALine(const std::string& text) {
  return text.find_first_of("\t\n\r") != std::string::npos;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

std::optional<bool> ParseFlag(const std::string& field) {
  if (field == "0") return false;
  if (field == "1") return true;
  return std::nullopt;
}

std::optional<int> ParseIndex(const std::string& field) {
  int value = 0;
  const char* end = field.data() + field.size();
  auto [last, error] = std::from_chars(field.data(), end, value);
  if (error != std::errc() || last != end || value < 0) return std::nullopt;
  return value;
}

using RequestKey = FontMatchCache::RequestKey;
using KeptAnswer = FontMatchCache::KeptAnswer;

// A line holds name, bold, italic, stand-in family, file, face index, embolden, oblique and the
// face's families, apart by tabs.
std::optional<std::pair<RequestKey, KeptAnswer>> ParseAnswer(const std::string& line) {
  std::vector<std::string> f = SplitTabs(line);
  if (f.size() < 8) return std::nullopt;
  auto bold = ParseFlag(f[1]), italic = ParseFlag(f[2]);
  auto index = ParseIndex(f[5]);
  auto embolden = ParseFlag(f[6]), oblique = ParseFlag(f[7]);
  if (!bold || !italic || !index || !embolden || !oblique || f[4].empty()) return std::nullopt;
  KeptAnswer kept{f[3], {f[4], *index, {f.begin() + 8, f.end()}, *embolden, *oblique}};
  return std::make_pair(RequestKey{f[0], *bold, *italic}, std::move(kept));
}

std::string FormatAnswer(const RequestKey& key, const KeptAnswer& kept) {
  const auto& [name, bold, italic] = key;
  const FontMatch& match = kept.match;
  std::ostringstream line;
  line << name << '\t' << bold << '\t' << italic << '\t' << kept.family << '\t' << match.file
       << '\t' << match.index << '\t' << match.embolden << '\t' << match.oblique;
  for (const std::string& family : match.families) line << '\t' << family;
  return line.str();
}

bool Writable(const FontRequest& request, const FontMatch& match) {
  if (BreaksALine(request.name) || BreaksALine(match.file)) return false;
  for (const std::string& family : match.families) {
    if (BreaksALine(family)) return false;
  }
  return true;
}

// The file's bytes, none when it holds more than limit (it may grow while it is read).
std::optional<std::string> ReadAtMost(int descriptor, off_t limit) {
  std::string text(static_cast<size_t>(limit) + 1, '\0');
  size_t length = 0;
  while (length < text.size()) {
    const ssize_t n = ::read(descriptor, text.data() + length, text.size() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    length += static_cast<size_t>(n);
  }
  if (length > static_cast<size_t>(limit)) return std::nullopt;
  text.resize(length);
  return text;
}

// Only a regular file of ours is read: a link is not followed, and a FIFO or a device put in
// its place is neither waited on nor read.
std::optional<std::string> ReadSmallFile(const fs::path& file) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> text;
  if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxFileBytes) {
    text = ReadAtMost(descriptor, kMaxFileBytes);
  }
  ::close(descriptor);
  return text;
}

// Writes beside the file and renames over it, so that a program starting meanwhile reads the
// old file or the new one, never half of one.
void ReplaceFile(const fs::path& file, const std::string& text) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (error) return;
  std::string temporary = file.string() + ".XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return;
  bool written = ::write(descriptor, text.data(), text.size()) ==
                 static_cast<ssize_t>(text.size());
  written = ::close(descriptor) == 0 && written;
  if (!written || std::rename(temporary.c_str(), file.c_str()) != 0) ::unlink(temporary.c_str());
}

std::string TimeOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "-";
  return std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + "/" +
         std::to_string(info.st_size);
}

}  // namespace

FontMatchCache::FontMatchCache(fs::path file, std::string stamp)
    : file_(std::move(file)), stamp_(std::move(stamp)) {}

std::optional<FontMatchCache> FontMatchCache::ForUser() {
  for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    if (!Environment(variable).empty()) return std::nullopt;
  }
  const fs::path home = Environment("HOME");
  if (!home.is_absolute()) return std::nullopt;
  std::string stamp = FontConfigurationStamp();
  if (BreaksALine(stamp)) return std::nullopt;
  return FontMatchCache(UserFolder("XDG_CACHE_HOME", home, ".cache") / "boardaid" / "font-matches",
                        std::move(stamp));
}

std::optional<std::map<RequestKey, KeptAnswer>> FontMatchCache::ReadAll() const {
  std::optional<std::string> text = ReadSmallFile(file_);
  if (!text) return std::nullopt;
  std::istringstream lines(*text);
  std::string header, stamp;
  if (!std::getline(lines, header) || header != kHeader || !std::getline(lines, stamp) ||
      stamp != "stamp\t" + stamp_) {
    return std::nullopt;
  }
  std::map<RequestKey, KeptAnswer> kept;
  for (std::string line; std::getline(lines, line);) {
    auto answer = ParseAnswer(line);
    if (!answer) return std::nullopt;
    kept.insert_or_assign(std::move(answer->first), std::move(answer->second));
  }
  return kept;
}

std::optional<std::vector<FontMatch>> FontMatchCache::Read(
    const std::vector<FontRequest>& requests) const {
  auto kept = ReadAll();
  if (!kept) return std::nullopt;
  std::vector<FontMatch> answers;
  for (const FontRequest& request : requests) {
    auto it = kept->find({request.name, request.bold, request.italic});
    std::error_code error;
    if (it == kept->end() || it->second.family != SubstituteFamily(request.name) ||
        !fs::is_regular_file(it->second.match.file, error)) {
      return std::nullopt;
    }
    answers.push_back(it->second.match);
  }
  return answers;
}

// The answers of other programs, which ask for other fonts, are kept beside these.
void FontMatchCache::Write(const std::vector<FontRequest>& requests,
                           const std::vector<FontMatch>& answers) const {
  std::map<RequestKey, KeptAnswer> kept = ReadAll().value_or(std::map<RequestKey, KeptAnswer>{});
  for (size_t i = 0; i < requests.size() && i < answers.size(); ++i) {
    if (!Writable(requests[i], answers[i])) return;
    kept.insert_or_assign(RequestKey{requests[i].name, requests[i].bold, requests[i].italic},
                          KeptAnswer{SubstituteFamily(requests[i].name), answers[i]});
  }
  std::string text = std::string(kHeader) + "\nstamp\t" + stamp_ + "\n";
  for (const auto& [key, answer] : kept) text += FormatAnswer(key, answer) + "\n";
  ReplaceFile(file_, text);
}

std::string FontConfigurationStamp() {
  const fs::path home = Environment("HOME");
  const fs::path config = UserFolder("XDG_CONFIG_HOME", home, ".config") / "fontconfig";
  const fs::path data = UserFolder("XDG_DATA_HOME", home, ".local/share");
  const fs::path cache = UserFolder("XDG_CACHE_HOME", home, ".cache");
  const std::vector<fs::path> watched{
      // the system's configuration, fonts and caches
      "/etc/fonts", "/etc/fonts/fonts.conf", "/etc/fonts/conf.d", "/etc/fonts/local.conf",
      "/usr/share/fonts", "/usr/local/share/fonts", "/var/cache/fontconfig",
      // the user's
      config, config / "fonts.conf", config / "conf.d", home / ".fonts.conf",
      home / ".fonts.conf.d", home / ".fonts", data / "fonts", cache / "fontconfig"};
  std::string stamp;
  for (const fs::path& path : watched) stamp += path.string() + "=" + TimeOf(path) + ";";
  return stamp;
}

}  // namespace ui
