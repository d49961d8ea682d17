// Pointer crossing: the control the pointer leaves hears it first, then the one it enters;
// graphic controls take part, and the parent hears of its children's crossings.

#include "AppFixture.h"
#include "controls/Form.h"
#include "controls/GraphicControl.h"
#include "controls/Panel.h"

namespace ui::test {
namespace {

struct Crossing {
  std::string control;
  uint32_t msg;
  uintptr_t wParam;
  std::string about;  // for a parent: the child named in LParam
  friend bool operator==(const Crossing&, const Crossing&) = default;
};

std::vector<Crossing>* gLog = nullptr;

template <class Base>
class Recording : public Base {
 public:
  using Base::Base;
  void Dispatch(TMessage& m) override {
    if ((m.Msg == CM_MOUSEENTER || m.Msg == CM_MOUSELEAVE) && gLog != nullptr) {
      auto* about = reinterpret_cast<TComponent*>(m.LParam);
      gLog->push_back({this->Name(), m.Msg, m.WParam, about ? about->Name() : ""});
    }
    Base::Dispatch(m);
  }
};

class CrossingTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    gLog = &log_;
    form_ = app_->CreateForm<TForm>();
    form_->SetName("Form");
    panel_ = new Recording<TPanel>(form_);
    panel_->SetName("Panel");
    panel_->SetParent(form_);
    panel_->SetBounds(10, 10, 200, 100);
    left_ = new Recording<TGraphicControl>(form_);
    left_->SetName("Left");
    left_->SetParent(panel_);
    left_->SetBounds(10, 10, 40, 40);
    right_ = new Recording<TGraphicControl>(form_);
    right_->SetName("Right");
    right_->SetParent(panel_);
    right_->SetBounds(50, 10, 40, 40);
    form_->Show();
    Idle();
    log_.clear();
  }
  void TearDown() override {
    gLog = nullptr;
    AppTest::TearDown();
  }

  std::vector<Crossing> log_;
  TForm* form_ = nullptr;
  TPanel* panel_ = nullptr;
  TGraphicControl* left_ = nullptr;
  TGraphicControl* right_ = nullptr;
};

TEST_F(CrossingTest, FromOneGraphicControlToItsNeighbourGivesLeaveThenEnter) {
  PointAt(*panel_, {20, 20});  // on Left
  log_.clear();
  PointAt(*panel_, {60, 20});  // on Right, which touches Left
  std::vector<Crossing> expected{
      {"Left", CM_MOUSELEAVE, 0, ""},
      {"Panel", CM_MOUSELEAVE, 0, "Left"},
      {"Right", CM_MOUSEENTER, 0, ""},
      {"Panel", CM_MOUSEENTER, 0, "Right"},
  };
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(app_->MouseControl(), right_);
}

TEST_F(CrossingTest, MovingWithinOneControlSaysNothing) {
  PointAt(*panel_, {20, 20});
  log_.clear();
  PointAt(*panel_, {30, 30});
  EXPECT_TRUE(log_.empty());
}

TEST_F(CrossingTest, LeavingEveryWindowSendsLeave) {
  PointAt(*panel_, {20, 20});
  log_.clear();
  backend_->MovePointer({2000, 2000});
  Idle();
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.front(), (Crossing{"Left", CM_MOUSELEAVE, 0, ""}));
  EXPECT_EQ(app_->MouseControl(), nullptr);
}

TEST_F(CrossingTest, HiddenAndDisabledControlsAreSeenThrough) {
  left_->SetVisible(false);
  PointAt(*panel_, {20, 20});
  EXPECT_EQ(app_->MouseControl(), panel_);
  right_->SetEnabled(false);
  PointAt(*panel_, {60, 20});
  EXPECT_EQ(app_->MouseControl(), panel_);
}

TEST_F(CrossingTest, AControlThatGoesAwayIsForgotten) {
  PointAt(*panel_, {20, 20});
  delete left_;
  log_.clear();
  PointAt(*panel_, {60, 20});
  // Only the enter of the new control: nothing is sent to the one that is gone.
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_EQ(log_[0], (Crossing{"Right", CM_MOUSEENTER, 0, ""}));
}

}  // namespace
}  // namespace ui::test
