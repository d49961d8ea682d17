// Standard controls inside a panel stay drawn when one of them changes: the panel paints only
// the part of it that is painted again.

#include "FormFixture.h"
#include "controls/CheckBox.h"
#include "controls/Panel.h"

namespace ui::test {
namespace {

class PanelPaintTest : public FormTest {};

TEST_F(PanelPaintTest, ChangingOneControlKeepsItsSiblingsDrawn) {
  auto* panel = Add<TPanel>(Bounds(10, 10, 200, 100));
  auto* first = Add<TCheckBox>(panel, Bounds(10, 10, 120, 17));
  auto* second = Add<TCheckBox>(panel, Bounds(10, 50, 120, 17));
  first->SetChecked(true);
  Idle();
  const TRect box{2, 4, 11, 13};  // the inside of the check box
  ASSERT_GT(DarkPixels(*first, box), 0);
  second->SetChecked(true);
  Idle();
  EXPECT_GT(DarkPixels(*first, box), 0);
  EXPECT_GT(DarkPixels(*second, box), 0);
}

}  // namespace
}  // namespace ui::test
