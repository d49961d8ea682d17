// Message handling by class, falling back to the parent class's handling.

#include "AppFixture.h"
#include "controls/Panel.h"

namespace ui::test {
namespace {

constexpr uint32_t WM_FIRST = WM_USER + 10;
constexpr uint32_t WM_SECOND = WM_USER + 11;
constexpr uint32_t WM_OTHER = WM_USER + 12;

class TBasePanel : public TPanel {
 public:
  using TPanel::TPanel;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_FIRST) {
      m.Result = 1;
      return;
    }
    TPanel::Dispatch(m);
  }
  void DefaultHandler(TMessage& m) override { m.Result = 99; }
};

class TDerivedPanel : public TBasePanel {
 public:
  using TBasePanel::TBasePanel;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_SECOND) {
      m.Result = 2;
      return;
    }
    TBasePanel::Dispatch(m);
  }
};

TEST(Dispatch, ClassHandlesItsMessagesAndPassesTheRestUp) {
  TDerivedPanel panel(nullptr);
  EXPECT_EQ(panel.Perform(WM_SECOND), 2);
  EXPECT_EQ(panel.Perform(WM_FIRST), 1);   // the parent class's handler
  EXPECT_EQ(panel.Perform(WM_OTHER), 99);  // nobody's: the default handling
}

}  // namespace
}  // namespace ui::test
