#include "core/Strings.h"

#include <algorithm>
#include <cctype>

#include "core/ClassInfo.h"

namespace ui {

namespace {
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool TextLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Lower(x) < Lower(y); });
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

UI_DEFINE_CLASS(TStrings, TPersistent) {
  c.Property("Strings", &TStrings::Items, &TStrings::SetItems);
}

const std::string& TStrings::operator[](int index) const {
  if (index < 0 || index >= Count()) {
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  }
  return items_[static_cast<size_t>(index)];
}

void TStrings::Put(int index, const std::string& value) {
  (void)(*this)[index];
  items_[static_cast<size_t>(index)] = value;
  Changed();
}

int TStrings::Add(const std::string& value) {
  items_.push_back(value);
  Changed();
  return Count() - 1;
}

void TStrings::Insert(int index, const std::string& value) {
  if (index < 0 || index > Count()) {
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  }
  items_.insert(items_.begin() + index, value);
  Changed();
}

void TStrings::Delete(int index) {
  (void)(*this)[index];
  items_.erase(items_.begin() + index);
  Changed();
}

void TStrings::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Changed();
}

int TStrings::IndexOf(std::string_view value) const {
  for (int i = 0; i < Count(); ++i) {
    if (SameText(items_[static_cast<size_t>(i)], value)) return i;
  }
  return -1;
}

std::string TStrings::Text() const {
  std::string text;
  for (const auto& line : items_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void TStrings::SetText(std::string_view text) { SetItems(SplitLines(text)); }

void TStrings::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  Changed();
}

void TStrings::Assign(const TPersistent& source) {
  auto* other = dynamic_cast<const TStrings*>(&source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  SetItems(other->items_);
}

void TStrings::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace ui
