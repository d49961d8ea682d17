/*
 * Keeps the one observer that hears of dying accessible objects, and supplies the default text
 * measures, which count UTF-8 characters by their first bytes.
 */
#include "core/Accessible.h"

#include <algorithm>

namespace ui {

namespace {
TAccessibleObserver* observer = nullptr;

// Continuation bytes have the form 10xxxxxx, so the two bytes C3 A9 count as one character, at C3.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }
}  // namespace

void SetAccessibleObserver(TAccessibleObserver* value) { observer = value; }

TAccessible::~TAccessible() {
  // The derived parts are already gone here, so the observer may use the pointer only to identify
  // the object.
  if (observer != nullptr) observer->AccessibleDestroyed(this);
}

int TAccessible::AccIndexInParent() const {
  TAccessible* parent = AccParent();
  if (parent == nullptr) return -1;
  std::vector<TAccessible*> siblings = parent->AccChildren();
  auto found = std::find(siblings.begin(), siblings.end(), this);
  return found == siblings.end() ? -1 : static_cast<int>(found - siblings.begin());
}

std::vector<int> TAccessibleText::AccLineStarts() const {
  std::string text = AccTextContent();
  std::vector<int> starts{0};
  int index = 0;
  for (char byte : text) {
    if (!StartsCharacter(byte)) continue;
    ++index;
    // index has already passed the newline, so "ab\ncd" gives 0 and 3.
    if (byte == '\n') starts.push_back(index);
  }
  return starts;
}

int Utf8Length(const std::string& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

size_t Utf8ByteOffset(const std::string& text, int index) {
  int seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!StartsCharacter(text[i])) continue;
    if (seen == index) return i;
    ++seen;
  }
  return text.size();
}

}  // namespace ui
