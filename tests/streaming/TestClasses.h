#pragma once
// Small components for the reader's tests: a form with handlers and an item with a published
// property of every kind, which notes what the reader did to it and when.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ClassInfo.h"
#include "core/Component.h"
#include "core/Set.h"
#include "core/Strings.h"
#include "graphics/Color.h"
#include "graphics/Picture.h"

namespace ui {

enum TTestAlign { taNone, taLeft, taRight, taClient };
template <>
struct EnumTraits<TTestAlign> {
  static const EnumInfo& Info();
};

enum TTestSide { sdLeft, sdTop, sdRight, sdBottom };
using TTestSides = TSet<TTestSide>;
template <>
struct EnumTraits<TTestSide> {
  static const EnumInfo& Info();
};

class TTestOutline : public TPersistent {
  UI_CLASS(TTestOutline, TPersistent)
 public:
  int width = 0;
};

// Reached through dotted names, two levels deep for Font.Outline.Width.
class TTestFont : public TPersistent {
  UI_CLASS(TTestFont, TPersistent)
 public:
  std::string name;
  int height = 0;
  TTestOutline outline;
};

// What Buddy refers to. It cannot be TTestItem itself: a class's information is not yet
// complete while its own properties are being declared.
class TTestControl : public TComponent {
  UI_CLASS(TTestControl, TComponent)
 public:
  using TComponent::TComponent;
};

class TTestItem : public TTestControl {
  UI_CLASS(TTestItem, TTestControl)
 public:
  using TTestControl::TTestControl;

  int left = 0;
  int8_t small = 0;
  int64_t big = 0;
  bool visible = true;
  TTestAlign align = taNone;
  TTestSides sides;
  Bytes data;
  TStrings lines;
  TTestFont font;
  TColor color = clBtnFace;
  TPicture picture;
  TTestControl* buddy = nullptr;
  TComponent* link = nullptr;
  TNotifyEvent onClick;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  void SetParentComponent(TComponent* enclosing) override { parent = enclosing; }
  void Loaded() override;

  // What the reader did.
  TComponent* parent = nullptr;
  bool captionSetWhileLoading = false;
  TTestControl* buddyWhenLoaded = nullptr;

 private:
  std::string caption_;
};

// Registered, but not a component a description can create.
class TTestSettings : public TPersistent {
  UI_CLASS(TTestSettings, TPersistent)
};

class TTestForm : public TComponent {
  UI_CLASS(TTestForm, TComponent)
 public:
  using TComponent::TComponent;

  void ItemClick(TObject* sender) { clicked.push_back(sender); }
  void ItemResized(int width) { resizedTo.push_back(width); }
  void Loaded() override;

  std::vector<TObject*> clicked;
  std::vector<int> resizedTo;
  std::vector<std::string> loadedNames;  // every component's Loaded, in the order it ran
};

}  // namespace ui
