// The highlights' entries in the main menu, grouped under one item per kind, and the tour of
// a kind's popups with "Previous" and "Next".

#include "SetupCtrls/BoardHighlight.h"
#include "SetupCtrls/PopupForm.h"

using namespace ui;

namespace {

struct KindItem {
  const char* caption;
  const char* stem;
  std::vector<std::string> before;  // inserted before the first top-level item so captioned
};

const KindItem& KindItemOf(THighlightType type) {
  static const KindItem options{"&Options", "Options", {"&Help"}};
  static const KindItem settings{"&Settings", "Settings", {"&Calibration", "&Options", "&Help"}};
  static const KindItem calibration{"&Calibration", "Calibration", {"&Options", "&Help"}};
  switch (type) {
    case htOptions: return options;
    case htSettings: return settings;
    case htCalibration: return calibration;
  }
  return settings;
}

// Entries are named after the title; a title without any letter gives no name to build on.
constexpr const char* kEntryStemWithoutLetters = "Entry";

}  // namespace

const char* TBoardHighlight::KindCaption() const { return KindItemOf(highlightType_).caption; }

TMenuItem* TBoardHighlight::FindKindItem() const {
  TMenuItem* top = hostMenu_->Items();
  for (int i = 0; i < top->Count(); ++i) {
    if (top->Items(i)->Caption() == KindCaption()) return top->Items(i);
  }
  return nullptr;
}

void TBoardHighlight::AddMenuEntry() {
  if (hostMenu_ == nullptr) return;
  TMenuItem* top = hostMenu_->Items();
  TComponent* owner = hostMenu_->Owner();
  TMenuItem* kindItem = FindKindItem();
  if (kindItem != nullptr) {
    for (int i = 0; i < kindItem->Count(); ++i) {
      if (kindItem->Items(i)->Caption() == title_) return;
    }
  } else {
    const KindItem& kind = KindItemOf(highlightType_);
    int n = top->Count();
    int index = n;
    for (int i = 0; i < n && index == n; ++i) {
      for (const std::string& caption : kind.before) {
        if (top->Items(i)->Caption() == caption) index = i;
      }
    }
    kindItem = new TMenuItem(owner);
    kindItem->SetName(owner->UniqueName(kind.stem));
    kindItem->SetCaption(kind.caption);
    top->Insert(index, kindItem);
  }
  if (title_.empty()) return;
  auto* entry = new TMenuItem(owner);
  entry->SetName(owner->UniqueName(identTitle_.empty() ? kEntryStemWithoutLetters : identTitle_));
  entry->SetCaption(title_);
  entry->OnClick = [this](TObject* sender) { MenuEntryClick(sender); };
  kindItem->Add(entry);
  menuEntry_ = entry;
  entry->FreeNotification(this);
}

void TBoardHighlight::CheckMenuEntry(bool checked) {
  if (hostMenu_ == nullptr) return;
  TMenuItem* top = hostMenu_->Items();
  for (int i = 0; i < top->Count(); ++i) {
    TMenuItem* kindItem = top->Items(i);
    if (kindItem->Caption() != KindCaption()) continue;
    for (int j = 0; j < kindItem->Count(); ++j) {
      if (kindItem->Items(j)->Caption() == title_) {
        kindItem->Items(j)->SetChecked(checked);
        return;
      }
    }
  }
}

void TBoardHighlight::MenuEntryClick(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  if (item != nullptr && item->ClassName() == "TMenuItem" && item->Checked()) {
    if (popup_ != nullptr) {
      popup_->Close();
      return;
    }
    ForEachCompanion(
        [sender](TBoardHighlight& h) {
          if (h.popup_ != nullptr) h.MenuEntryClick(sender);
        },
        true);
    return;
  }
  Perform(CM_MOUSEENTER, 0, 0);
  Pin();
  Perform(CM_MOUSELEAVE, 0, 0);
}

void TBoardHighlight::TourTo(int step) {
  if (hostMenu_ == nullptr) return;
  TMenuItem* top = hostMenu_->Items();
  for (int i = 0; i < top->Count(); ++i) {
    TMenuItem* kindItem = top->Items(i);
    if (kindItem->Caption() != KindCaption()) continue;
    int c = kindItem->Count();
    for (int j = 0; j < c; ++j) {
      if (kindItem->Items(j)->Caption() != title_) continue;
      if (popup_ != nullptr) popup_->Close();
      int t = step < 0 ? (j == 0 ? c - 1 : j - 1) : (j == c - 1 ? 0 : j + 1);
      TMenuItem* target = kindItem->Items(t);
      if (target->OnClick) target->OnClick(this);
      return;
    }
  }
}

void TBoardHighlight::PreviousClick(TObject*) { TourTo(-1); }

void TBoardHighlight::NextClick(TObject*) { TourTo(+1); }
