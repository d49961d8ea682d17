#include <algorithm>
#include <climits>

#include "SetupCtrls/SupporterWindows.h"

using namespace ui;

void FitToContents(TCustomForm& form) {
  TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  bool any = false;
  for (int i = 0; i < form.ControlCount(); ++i) {
    const TControl* child = form.Controls(i);
    if (!child->Visible()) continue;
    any = true;
    box.Left = std::min(box.Left, child->Left());
    box.Top = std::min(box.Top, child->Top());
    box.Right = std::max(box.Right, child->Left() + child->Width());
    box.Bottom = std::max(box.Bottom, child->Top() + child->Height());
  }
  if (!any) return;
  for (int i = 0; i < form.ControlCount(); ++i) {
    TControl* child = form.Controls(i);
    if (!child->Visible()) continue;
    child->SetBounds(child->Left() - box.Left, child->Top() - box.Top, child->Width(),
                     child->Height());
  }
  form.SetClientSize(box.Width(), box.Height());
}
