#pragma once
// Text helpers and the string list that memos, combo boxes and panels hold.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"

namespace ui {

// Case-insensitive comparison of ASCII identifiers (component names, property names).
bool SameText(std::string_view a, std::string_view b);

struct TextLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// Splits text into lines at CR LF, CR or LF. A final line break does not start a new line.
std::vector<std::string> SplitLines(std::string_view text);

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TStrings : public TPersistent {
  UI_CLASS(TStrings, TPersistent)
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& operator[](int index) const;
  const std::string& Get(int index) const { return (*this)[index]; }
  void Put(int index, const std::string& value);
  int Add(const std::string& value);
  void Insert(int index, const std::string& value);
  void Delete(int index);
  void Clear();
  int IndexOf(std::string_view value) const;

  // Every line followed by CR LF, as the class library gives it.
  std::string Text() const;
  // Replaces the lines by the lines of text.
  void SetText(std::string_view text);

  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);

  void Assign(const TPersistent& source) override;

  TNotifyEvent OnChange;

 private:
  void Changed();
  std::vector<std::string> items_;
};

using TStringList = TStrings;

}  // namespace ui
