#include "SetupCtrls/RadioPanel.h"

#include "SetupCtrls/TwoJumper.h"

using namespace ui;

// Anchors and Caption stay unpublished: a description must not set them, the panel shows no
// caption and takes its anchors only from FinalAnchors once hosted. Color, ParentColor and
// Visible are declared again for the panel's own defaults.
UI_DEFINE_CLASS(TRadioPanel, TCustomPanel) {
  c.Creatable();
  c.Property("RadioEnabled", &TRadioPanel::RadioEnabled, &TRadioPanel::SetRadioEnabled, false);
  c.Object<TStrings>("Lines", &TRadioPanel::Lines);
  c.Property("MemoHeight", &TRadioPanel::MemoHeight, &TRadioPanel::SetMemoHeight, 58);
  c.Property("FinalAnchors", &TRadioPanel::FinalAnchors, &TRadioPanel::SetFinalAnchors,
             TAnchors{akLeft, akTop});
  c.Property("Color", &TControl::Color, &TControl::SetColor, clBtnFace);
  c.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false);
  c.Property("Visible", &TControl::Visible, &TControl::SetVisible, false);
  c.Field("OnRadioChange", &TRadioPanel::OnRadioChange);
  c.Field("OnActivate", &TRadioPanel::OnActivate);
  c.Field("OnDeactivate", &TRadioPanel::OnDeactivate);
  c.Publish({"Align",          "BevelInner",  "BevelOuter", "BevelWidth",  "BorderWidth",
             "BorderStyle",    "Constraints", "Enabled",    "FullRepaint", "ParentFont",
             "ParentShowHint", "ShowHint",    "TabOrder",   "TabStop",     "OnClick",
             "OnDblClick",     "OnEnter",     "OnExit",     "OnMouseDown", "OnMouseMove",
             "OnMouseUp",      "OnResize"});
}

TRadioPanel::TRadioPanel(TComponent* owner) : TCustomPanel(owner) {
  SetAnchors({akLeft, akTop});
  SetControlStyle(ControlStyle().Exclude(csSetCaption));
  SetBevelOuter(bvNone);
  SetHeight(100);
  SetWidth(194);
  SetVisible(false);
}

void TRadioPanel::SetFinalAnchors(TAnchors value) {
  if (hosted_) SetAnchors(value);
  finalAnchors_ = value;
}

void TRadioPanel::JumperClicked(TTwoJumper* jumper) {
  bool changed = false;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (child->ClassName() != TTwoJumper::StaticClass().Name()) continue;
    auto* twoJumper = static_cast<TTwoJumper*>(child);
    const bool target = twoJumper == jumper;
    if (twoJumper->Closed() != target) changed = true;
    twoJumper->SetClosed(target);
  }
  if (changed && OnRadioChange) OnRadioChange(jumper);
}

TRadioPanel* ExactRadioPanel(TControl* control) {
  if (control == nullptr || control->ClassName() != TRadioPanel::StaticClass().Name()) {
    return nullptr;
  }
  return static_cast<TRadioPanel*>(control);
}
