#include "SetupCtrls/BoardHighlight.h"

#include <cctype>
#include <cmath>

#include "SetupCtrls/BoardImage.h"
#include "SetupCtrls/PopupForm.h"
#include "SetupCtrls/RadioPanel.h"
#include "controls/Application.h"
#include "controls/Dialogs.h"

using namespace ui;

UI_DEFINE_CLASS(TBoardHighlight, TGraphicControl) {
  c.Creatable();
  c.Property("CreatePopup", &TBoardHighlight::CreatePopup, &TBoardHighlight::SetCreatePopup, true);
  c.Property("HighlightType", &TBoardHighlight::HighlightType, &TBoardHighlight::SetHighlightType,
             htSettings);
  c.Reference("RadioPanel", &TBoardHighlight::RadioPanel, &TBoardHighlight::SetRadioPanel);
  c.Property("Title", &TBoardHighlight::Title, &TBoardHighlight::SetTitle);
  c.Publish({"Align", "Anchors", "Enabled", "Constraints", "ParentShowHint", "ShowHint", "Visible",
             "OnClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
}

namespace {

struct Kind {
  TColor ring;
  float idle, lit, hot;
};

Kind KindOf(THighlightType type) {
  switch (type) {
    case htOptions: return {MakeColor(0xFF0000), 0.25f, 0.5f, 1.0f};
    case htSettings: return {MakeColor(0x00FFFF), 0.5f, 0.75f, 1.0f};
    case htCalibration: return {MakeColor(0x0000FF), 0.5f, 0.75f, 1.0f};
  }
  return {clBlack, 0, 0, 0};
}

bool IsLetter(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_'; }
bool IsIdentChar(char ch) { return IsLetter(ch) || std::isdigit(static_cast<unsigned char>(ch)); }

}  // namespace

TBoardHighlight::TBoardHighlight(TComponent* owner) : TGraphicControl(owner) {
  SetWidth(65);
  SetHeight(65);
  // The value held before is htOptions, so the setter always runs and sets the kind's colours.
  SetHighlightType(htSettings);
}

TBoardHighlight::~TBoardHighlight() = default;

void TBoardHighlight::SetHighlightType(THighlightType value) {
  if (value == highlightType_) return;
  Kind kind = KindOf(value);
  highlightType_ = value;
  ringColor_ = kind.ring;
  idleOpacity_ = kind.idle;
  litOpacity_ = kind.lit;
  hotOpacity_ = kind.hot;
  Invalidate();
}

void TBoardHighlight::SetTitle(const std::string& value) {
  if (value == title_) return;
  title_ = value;
  plainTitle_ = MakePlainTitle(value);
  identTitle_ = MakeIdentTitle(value);
}

std::string TBoardHighlight::MakePlainTitle(const std::string& title) {
  std::string plain;
  for (char ch : title) {
    if (ch != '&') plain += ch;
  }
  return plain;
}

std::string TBoardHighlight::MakeIdentTitle(const std::string& title) {
  if (title.empty() || IsValidIdent(title)) return title;
  size_t start = 0;
  while (start < title.size() && !IsLetter(title[start])) ++start;
  if (start == title.size()) return {};
  std::string ident(1, title[start]);
  for (size_t i = start + 1; i < title.size(); ++i) {
    if (IsIdentChar(title[i])) ident += title[i];
  }
  return ident;
}

void TBoardHighlight::SetRadioPanel(TRadioPanel* value) {
  if (value == radioPanel_) return;
  if (value == nullptr) {
    radioPanel_ = nullptr;
    return;
  }
  // A highlight without a parent has no siblings that could hold the panel already.
  if (TWinControl* parent = Parent()) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* child = parent->Controls(i);
      if (child == this || child->ClassName() != "TBoardHighlight") continue;
      auto* other = static_cast<TBoardHighlight*>(child);
      if (other->radioPanel_ != value || IsCompanion(other)) continue;
      if (parent->IsDesigning()) {
        MessageBox(value->Name() + " has already been assigned to " + other->Name() + ".",
                   "Error", MB_OK | MB_ICONERROR);
      }
      return;
    }
  }
  radioPanel_ = value;
  value->FreeNotification(this);
  if (!IsDesigning() || InState(csLoading) || Parent() == nullptr) return;
  TWinControl* parent = Parent();
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* child = parent->Controls(i);
    if (child == this || child->ClassName() != "TBoardHighlight") continue;
    auto* other = static_cast<TBoardHighlight*>(child);
    if (other->title_ != title_ || other->highlightType_ != highlightType_ ||
        other->radioPanel_ == value) {
      continue;
    }
    std::string question = Name() + "'s RadioPanel property changed. Synchronize linked component " +
                           other->Name() + "?";
    if (MessageBox(question, "Confirm", MB_YESNO | MB_ICONQUESTION) == IDYES) {
      other->radioPanel_ = value;
      value->FreeNotification(other);
    }
  }
}

void TBoardHighlight::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == radioPanel_) radioPanel_ = nullptr;
  if (component == popup_) popup_ = nullptr;
  if (component == hostMenu_) hostMenu_ = nullptr;
  if (component == menuEntry_) menuEntry_ = nullptr;
}

bool TBoardHighlight::IsCompanion(const TControl* control) const {
  if (control->ClassName() != "TBoardHighlight") return false;
  auto* other = static_cast<const TBoardHighlight*>(control);
  return other->title_ == title_ && other->highlightType_ == highlightType_;
}

TPopupForm* TBoardHighlight::SpotPopup() {
  if (popup_ != nullptr) return popup_;
  TPopupForm* found = nullptr;
  ForEachCompanion(
      [&found](TBoardHighlight& h) {
        if (found == nullptr) found = h.popup_;
      },
      false);
  return found;
}

void TBoardHighlight::ForEachCompanion(const std::function<void(TBoardHighlight&)>& visit,
                                       bool includeSelf) {
  TWinControl* parent = Parent();
  if (parent == nullptr || parent->ClassName() != "TBoardImage") return;
  int count = parent->ControlCount();
  for (int i = 0; i < count && i < parent->ControlCount(); ++i) {
    TControl* child = parent->Controls(i);
    if (!IsCompanion(child) || (!includeSelf && child == this)) continue;
    visit(*static_cast<TBoardHighlight*>(child));
  }
}

namespace {
// The ring, in units of the highlight's half-width and half-height: it is strongest on the
// ellipse of kRingCentre and fades to nothing kRingHalfWidth to either side. Inside, from where
// the fade has come down to kTint (kTintRadius), the photograph gets kTint of the colour.
constexpr float kRingCentre = 0.875f;
constexpr float kRingHalfWidth = 0.125f;
constexpr float kTint = 0.16f;
constexpr float kTintRadius = kRingCentre - kRingHalfWidth * (1.0f - kTint);  // 0.77

// A blended channel rounded as Round rounds it, halves to even. Three of these a pixel for
// three images of every ring are much of the first frame's work, and a sum that is not
// negative needs neither Round's call nor its floor.
uint8_t ChannelOf(float sum) {
  if (!(sum >= 0.0f)) return static_cast<uint8_t>(Round(static_cast<double>(sum)));
  const int whole = static_cast<int>(sum);
  const float rest = sum - static_cast<float>(whole);
  return static_cast<uint8_t>(whole + (rest > 0.5f || (rest == 0.5f && (whole & 1) != 0)));
}
}  // namespace

void TBoardHighlight::RenderRing(TBitmap& image, int a, int b, bool bright, TColor color,
                                 float opacity) {
  // A ring needs at least two pixels each way; a thinner highlight keeps the bare photograph.
  if (a <= 0 || b <= 0) return;
  uint32_t rgb = ColorToRGB(color);
  // The image holds blue, green, red: the colour's red and blue bytes change places.
  const float colour[3] = {static_cast<float>(GetBValue(rgb)), static_cast<float>(GetGValue(rgb)),
                           static_cast<float>(GetRValue(rgb))};
  const float sx = 2.0f / static_cast<float>(a);
  const float sy = 2.0f / static_cast<float>(b);
  for (int y = 0; y <= b; ++y) {
    uint8_t* row = image.ScanLine(y);
    for (int x = 0; x <= a; ++x) {
      float u = static_cast<float>(x) * sx - 1.0f;
      float v = static_cast<float>(y) * sy - 1.0f;
      float d = u * u + v * v;
      if (d >= 1.0f) continue;
      uint8_t* pixel = row + 4 * x;
      float h;
      if (d < kTintRadius * kTintRadius) {
        h = kTint;
      } else {
        h = 1.0f - std::fabs(std::sqrt(d) - kRingCentre) / kRingHalfWidth;
        if (bright) {
          h = 2.0f * h;
          if (h > 1.0f) {
            pixel[0] = pixel[1] = pixel[2] = 255;
            h = 2.0f - h;
          }
        }
      }
      float alpha = h * opacity;
      float beta = 1.0f - alpha;
      for (int ch = 0; ch < 3; ++ch) {
        float sum = beta * static_cast<float>(pixel[ch]) + alpha * colour[ch];
        pixel[ch] = ChannelOf(sum);
      }
    }
  }
}

// The images hold the device pixels of the photograph beneath, and the ring is worked out for
// each of them: on a high-density screen it is as smooth as the photograph. All three take the
// photograph now; the first frame shows only the idle ring, so the other two are worked out
// when the loop is idle or when first shown, whichever comes first.
void TBoardHighlight::RenderImages() {
  const int scale = Canvas().Scale();
  TRect area{0, 0, Width(), Height()};
  for (TBitmap* image : {&idleImage_, &hotImage_, &litImage_}) {
    image->SetScale(scale);
    image->SetSize(Width() * scale, Height() * scale);
    image->Canvas().CopyRect(area, Canvas(), area);
  }
  RenderRing(idleImage_, idleImage_.Width() - 1, idleImage_.Height() - 1, false, ringColor_,
             idleOpacity_);
  otherLooksPending_ = true;
}

void TBoardHighlight::RenderOtherLooks() const {
  if (!otherLooksPending_) return;
  otherLooksPending_ = false;
  RenderRing(hotImage_, hotImage_.Width() - 1, hotImage_.Height() - 1, true, ringColor_,
             hotOpacity_);
  RenderRing(litImage_, litImage_.Width() - 1, litImage_.Height() - 1, false, ringColor_,
             litOpacity_);
}

void TBoardHighlight::Prepare() {
  RenderImages();
  Application->WhenIdle(this, [this] { RenderOtherLooks(); });
  Application->WhenIdle(this, [this] { PrepareSparePopup(); });
  if (Parent() != nullptr && Parent()->ClassName() == "TBoardImage") {
    hostMenu_ = static_cast<TBoardImage*>(Parent())->Menu();
    if (hostMenu_ != nullptr) hostMenu_->FreeNotification(this);
    AddMenuEntry();
  } else {
    hostMenu_ = nullptr;
  }
}

void TBoardHighlight::Paint() {
  if (IsDesigning()) {
    RenderImages();
  } else if (!prepared_) {
    Prepare();
    prepared_ = true;
  }
  const TBitmap& image = (popupActive_ && lit_)   ? HotImage()
                         : (popupActive_ != lit_) ? LitImage()
                                                  : idleImage_;
  Canvas().Draw(0, 0, image);
}

void TBoardHighlight::Dispatch(TMessage& message) {
  // Neither notification goes on to the default handling.
  if (message.Msg == CM_MOUSEENTER) {
    PointerEnter(message);
    return;
  }
  if (message.Msg == CM_MOUSELEAVE) {
    PointerLeave(message);
    return;
  }
  TGraphicControl::Dispatch(message);
}

void TBoardHighlight::PointerEnter(TMessage& message) {
  if (lit_) return;
  lit_ = true;
  Invalidate();
  // The ring answers the pointer at once; the popup, which takes longer, follows it.
  Update();
  if (createPopup_) ShowPopup();
  if (message.WParam == 1) return;
  ForEachCompanion([](TBoardHighlight& h) { h.Perform(CM_MOUSEENTER, 1, 0); }, true);
}

bool TBoardHighlight::PointerInPopup() const {
  TPoint p = GetCursorPos();
  TPoint local{p.X - popup_->Left(), p.Y - popup_->Top()};
  return PtInRect({0, 0, popup_->Width(), popup_->Height()}, local);
}

void TBoardHighlight::PointerLeave(TMessage& message) {
  if (!lit_) return;
  if (popup_ != nullptr && !pinned_) {
    if (PointerInPopup()) {
      popup_->SetMouseEntered(true);
      Pin();
    } else {
      popup_->Close();
    }
  } else if (!createPopup_) {
    // Without a popup nothing else would ever put the ring out again.
    Unlight();
  }
  if (message.WParam == 1) return;
  ForEachCompanion([](TBoardHighlight& h) { h.Perform(CM_MOUSELEAVE, 1, 0); }, true);
}

void TBoardHighlight::Click() {
  TGraphicControl::Click();
  Pin();
}

void TBoardHighlight::Pin() {
  if (popup_ != nullptr) {
    pinned_ = true;
    CheckMenuEntry(true);
  }
  ForEachCompanion([](TBoardHighlight& h) { h.PinAndFocus(); }, true);
}

void TBoardHighlight::PinAndFocus() {
  if (popup_ == nullptr) return;
  // A click on a ring whose popup was closed meanwhile (from the menu, with the pointer still
  // on the ring) opens the popup again rather than trying to focus a hidden window.
  if (!popup_->Visible()) Perform(CM_MOUSEENTER, 1, 0);
  pinned_ = true;
  CheckMenuEntry(true);
  if (popup_->Visible()) popup_->SetFocus();
}

void TBoardHighlight::Unlight() {
  lit_ = false;
  Invalidate();
}

void TBoardHighlight::SetPopupActive(bool active, bool propagate) {
  popupActive_ = active;
  BringToFront();
  Invalidate();
  if (!propagate) return;
  TWinControl* parent = Parent();
  if (parent == nullptr || parent->ClassName() != "TBoardImage") return;
  // Bringing a companion to the front moves it to the end of the list: the index stays and
  // the count shrinks, so every companion is visited once.
  int i = 0;
  int n = parent->ControlCount();
  while (i < n) {
    TControl* child = parent->Controls(i);
    if (child != this && IsCompanion(child)) {
      static_cast<TBoardHighlight*>(child)->SetPopupActive(active, false);
      --n;
    } else {
      ++i;
    }
  }
}
