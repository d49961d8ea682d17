// Input that the window system hands over in one batch, however late the loop reads it, is
// handled as the user gave it: by its own times, in its order, each input's consequences before
// the next input.

#include "FormFixture.h"
#include "controls/Button.h"
#include "controls/Memo.h"
#include "controls/Panel.h"

namespace ui::test {
namespace {

class InputBatch;

struct Row {
  const char* name;
  // Queues what the user did, runs the loop, and checks what came of it.
  void (*run)(InputBatch& t);
};

class InputBatch : public FormTest, public ::testing::WithParamInterface<Row> {
 public:
  void SetUp() override {
    FormTest::SetUp();
    panel = Add<TPanel>(Bounds(10, 10, 120, 60));
    panel->OnClick = [this](TObject*) { log.push_back("click"); };
    panel->OnDblClick = [this](TObject*) { log.push_back("double click"); };
    memo = Add<TMemo>(Bounds(10, 100, 200, 60));
    other = app_->CreateForm<TForm>();
    other->SetBounds(600, 100, 200, 150);
    button = new TButton(other);
    button->SetParent(other);
    button->SetBounds(10, 10, 75, 25);
    button->OnClick = [this](TObject*) { log.push_back("button"); };
  }

  HeadlessBackend& Backend() { return *backend_; }
  TApplication& App() { return *app_; }
  TCustomForm& Main() { return *form_; }
  void Run() { Idle(); }
  // A click queued behind what is queued already; the loop does not run.
  void QueueClick(const TControl& control, TPoint client) {
    backend_->MovePointer(control.ClientToScreen(client));
    backend_->Press();
    backend_->Release();
  }

  TPanel* panel = nullptr;
  TMemo* memo = nullptr;
  TForm* other = nullptr;  // a second window, not shown yet
  TButton* button = nullptr;
  std::vector<std::string> log;
};

void TwoClicksFarApartByTheirTimes(InputBatch& t) {
  t.QueueClick(*t.panel, {20, 20});
  t.Backend().AdvanceClock(700);
  t.QueueClick(*t.panel, {20, 20});
  t.Run();
  EXPECT_EQ(t.log, (std::vector<std::string>{"click", "click"}));
}

// A window that the window manager activates for the first time focuses its first control
// before the key typed right after reaches it.
void ALetterBehindTheActivation(InputBatch& t) {
  t.other->Show();
  t.Run();
  auto* memo = new TMemo(t.other);
  memo->SetParent(t.other);
  memo->SetBounds(10, 50, 150, 60);
  t.button->SetTabStop(false);
  t.Backend().AdvanceClock(5000);
  t.Backend().FocusSurface(t.other->Surface());
  t.Backend().TypeText("x");
  t.Run();
  ASSERT_TRUE(t.other->Active());
  EXPECT_EQ(memo->Text(), "x");
}

// The window clicked away hides; the keys typed at it before the focus moved are the main
// window's.
void KeysRightBehindAClickThatHidesTheWindow(InputBatch& t) {
  t.memo->SetFocus();
  t.other->Show();
  t.other->SetFocus();
  t.Run();
  ASSERT_TRUE(t.other->Active());
  t.button->OnClick = [&t](TObject*) { t.other->Hide(); };
  t.QueueClick(*t.button, {30, 10});
  t.Backend().TypeText("ab");
  t.Run();
  EXPECT_TRUE(t.Main().Active());
  EXPECT_EQ(t.memo->Text(), "ab");
}

// A press whose handler brings up a modal form: its release reaches the blocked form, and the
// control pressed must not keep the pointer.
void AModalFormOpenedBetweenPressAndRelease(InputBatch& t) {
  t.panel->OnMouseDown = [&t](TObject*, TMouseButton, TShiftState, int, int) {
    t.App().SetModalForm(t.other);
    t.other->Show();
    t.other->SetFocus();
  };
  t.QueueClick(*t.panel, {20, 20});
  t.Run();
  ASSERT_TRUE(t.other->Visible());
  t.QueueClick(*t.button, {30, 10});
  t.Run();
  EXPECT_EQ(t.App().CaptureControl(), nullptr);
  EXPECT_EQ(t.log, (std::vector<std::string>{"button"}));
  t.App().SetModalForm(nullptr);
}

// The window manager's reports while it carries out the focus request of a click come soon
// after the click by their times, whenever the loop gets to them: they are not the user's.
void FocusReportsReadLateAfterARequest(InputBatch& t) {
  t.Backend().HoldFocusRequests(true);
  t.panel->OnClick = [&t](TObject*) {
    t.other->Show();
    t.other->SetFocus();
  };
  t.other->OnDeactivate = [&t](TObject*) { t.log.push_back("deactivated"); };
  t.Backend().AdvanceClock(5000);
  t.QueueClick(*t.panel, {20, 20});
  t.Run();
  ASSERT_TRUE(t.other->Active());
  t.Backend().AdvanceClock(100);
  t.Backend().FocusSurface(0);
  t.Backend().FocusSurface(t.Main().Surface());
  t.Backend().FocusSurface(t.other->Surface());
  t.Backend().AdvanceClock(2000);  // the loop was busy
  t.Run();
  EXPECT_TRUE(t.other->Active());
  EXPECT_EQ(t.log, std::vector<std::string>{});
}

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

TEST_P(InputBatch, IsHandledAsTheUserGaveIt) { GetParam().run(*this); }

INSTANTIATE_TEST_SUITE_P(
    Batches, InputBatch,
    ::testing::Values(Row{"TwoClicksFarApartByTheirTimes", &TwoClicksFarApartByTheirTimes},
                      Row{"ALetterBehindTheActivation", &ALetterBehindTheActivation},
                      Row{"KeysRightBehindAClickThatHidesTheWindow",
                          &KeysRightBehindAClickThatHidesTheWindow},
                      Row{"AModalFormOpenedBetweenPressAndRelease",
                          &AModalFormOpenedBetweenPressAndRelease},
                      Row{"FocusReportsReadLateAfterARequest",
                          &FocusReportsReadLateAfterARequest}),
    [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace ui::test
