// The calibration run: one pass per timer tick, the channel boxes, the two warning boxes with
// their answers, stopping, and what happens when a pass fails.

#include <array>
#include <map>

#include "SupporterFixture.h"
#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/Dialogs.h"

using namespace ui;

namespace {

constexpr unsigned kFailureBoxFlags =
    MB_RETRYCANCEL | MB_DEFBUTTON2 | MB_ICONWARNING | MB_SETFOREGROUND | MB_TOPMOST;
constexpr unsigned kMissingHandlerBoxFlags =
    MB_OK | MB_ICONWARNING | MB_SETFOREGROUND | MB_TOPMOST;
const char* const kFailureText =
    "Total A/D failure. The card may not be installed, or it may be installed at a different "
    "base address.";

// Two channel groups, each a combo box with an item for every channel, a start/stop button
// and a control that a running calibration hides. The supporter reaches them through the
// places below, as a program that keeps its controls in fields would register them.
class CalibrationTest : public SupporterTest {
 protected:
  void SetUp() override {
    SupporterTest::SetUp();
    for (int group = 0; group < 2; ++group) {
      channelBoxes_[group] = Place<TComboBox>(form_, 10, 10 + 40 * group);
      for (int channel = 0; channel < 8; ++channel) channelBoxes_[group]->Items()->Add("-");
      buttons_[group] = Place<TButton>(form_, 200, 10 + 40 * group);
      buttons_[group]->SetCaption("Stop");
      buttons_[group]->OnClick = [this](TObject*) { ++stopClicks_; };
      hidden_[group] = Place<TButton>(form_, 300, 10 + 40 * group);
      supporter_->CalibControls().push_back(
          {&channelBoxes_[group], &buttons_[group], &hidden_[group]});
    }
    supporter_->OnStartButtonClick = [this](TObject*) { ++startClicks_; };
    supporter_->SetOnBeginCalib([this](TObject* sender) {
      EXPECT_EQ(sender, supporter_);
      ++passes_;
    });
    ShowForm();
  }

  // Every channel answers "ok"; channel `good` clears ItsAllBad (none when negative).
  void AnswerChannels(int good) {
    supporter_->OnGetCalibString = [this, good](TObject* sender, uint8_t channel,
                                                bool& itsAllBad) {
      EXPECT_EQ(sender, supporter_);
      EXPECT_TRUE(itsAllBad || channel > good) << "the pass begins with ItsAllBad set";
      asked_.push_back(channel);
      if (channel == good) itsAllBad = false;
      return "ok " + std::to_string(channel);
    };
  }

  bool ButtonsHandedBack() {
    for (TButton* button : buttons_) {
      if (button->Caption() != "Start") return false;
      button->Click();
    }
    return startClicks_ == 2 && stopClicks_ == 0;
  }

  std::array<TComboBox*, 2> channelBoxes_{};
  std::array<TButton*, 2> buttons_{};
  std::array<TControl*, 2> hidden_{};
  int passes_ = 0;
  int startClicks_ = 0;
  int stopClicks_ = 0;
  std::vector<int> asked_;
};

TEST_F(CalibrationTest, EveryTickMakesOnePassThatFillsEveryChannelBox) {
  supporter_->OnGetCalibString = [](TObject*, uint8_t channel, bool& itsAllBad) {
    itsAllBad = false;
    return channel == 3 ? std::string("1.25 V") : std::to_string(channel * 10) + " mV";
  };
  supporter_->SetCalibrating(true);
  Wait(99);
  EXPECT_EQ(passes_, 0);
  Wait(1);
  EXPECT_EQ(passes_, 1);
  for (TComboBox* box : channelBoxes_) {
    EXPECT_EQ(box->Items()->Get(3), "Channel 3\t1.25 V");
    EXPECT_EQ(box->Items()->Get(0), "Channel 0\t0 mV");
    EXPECT_EQ(box->Items()->Get(7), "Channel 7\t70 mV");
    EXPECT_EQ(box->Items()->Count(), 8) << "replaced in place";
  }
  for (TControl* control : hidden_) EXPECT_FALSE(control->Visible());
  EXPECT_EQ(buttons_[0]->Caption(), "Stop") << "a pass leaves the buttons alone";
  for (TComboBox* box : channelBoxes_) EXPECT_TRUE(box->Visible()) << "only HideOnRun hides";
  Wait(200);
  EXPECT_EQ(passes_, 3);
  EXPECT_TRUE(supporter_->Calibrating());

  supporter_->StopCalibration(nullptr);
  EXPECT_FALSE(supporter_->Calibrating());
  EXPECT_FALSE(TimerRuns());
  EXPECT_TRUE(ButtonsHandedBack());
  Wait(500);
  EXPECT_EQ(passes_, 3);
  EXPECT_TRUE(reports_.empty());
  EXPECT_TRUE(shownBoxes_.empty());
}

TEST_F(CalibrationTest, AllChannelsAreAskedWhateverTheHandlerReports) {
  AnswerChannels(0);
  supporter_->SetCalibrating(true);
  Wait(100);
  EXPECT_EQ(asked_, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  for (TComboBox* box : channelBoxes_) EXPECT_EQ(box->Items()->Get(5), "Channel 5\tok 5");
  EXPECT_TRUE(shownBoxes_.empty()) << "one good channel is enough";
  EXPECT_TRUE(supporter_->Calibrating());
}

// What the supporter does when no channel reported a good reading, by answer and settings.
struct FailureCase {
  const char* label;
  uint8_t channels;
  bool withControls;
  bool changeButtons;
  int answer;
  bool stillCalibrating;
  bool buttonsHandedBack;
};

class TotalFailureTest : public CalibrationTest,
                         public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TotalFailureTest, FailureBoxOffersRetryOrStops) {
  const FailureCase& c = GetParam();
  supporter_->SetChannels(c.channels);
  supporter_->SetChangeButtons(c.changeButtons);
  if (!c.withControls) supporter_->CalibControls().clear();
  AnswerChannels(-1);
  bool timerDuringBox = true;
  answer_ = [&](const MessageBoxRequest&) {
    timerDuringBox = TimerRuns();
    return c.answer;
  };
  supporter_->SetCalibrating(true);
  Wait(100);
  ASSERT_EQ(shownBoxes_.size(), 1u);
  const MessageBoxRequest& box = shownBoxes_[0];
  EXPECT_EQ(box.text, kFailureText);
  EXPECT_EQ(box.caption, "Total A/D failure");
  EXPECT_EQ(box.flags, kFailureBoxFlags);
  EXPECT_FALSE(timerDuringBox) << "no pass may run inside the box's loop";
  EXPECT_EQ(asked_.size(), c.channels);
  EXPECT_EQ(supporter_->Calibrating(), c.stillCalibrating);
  EXPECT_EQ(TimerRuns(), c.stillCalibrating);
  EXPECT_EQ(buttons_[0]->Caption(), c.buttonsHandedBack ? "Start" : "Stop");
  buttons_[0]->Click();
  EXPECT_EQ(startClicks_, c.buttonsHandedBack ? 1 : 0);
  EXPECT_EQ(stopClicks_, c.buttonsHandedBack ? 0 : 1);
  EXPECT_EQ(hidden_[0]->Visible(), !c.withControls);

  // Retry: the next pass follows one period after the box closed.
  Wait(99);
  EXPECT_EQ(passes_, 1);
  Wait(1);
  EXPECT_EQ(passes_, c.stillCalibrating ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TotalFailureTest,
    ::testing::Values(FailureCase{"Cancel", 8, true, true, IDCANCEL, false, true},
                      FailureCase{"Retry", 8, true, true, IDRETRY, true, false},
                      FailureCase{"NoChannels", 0, true, true, IDCANCEL, false, true},
                      FailureCase{"NoControls", 8, false, true, IDCANCEL, false, false},
                      FailureCase{"ButtonsKept", 8, true, false, IDCANCEL, false, false},
                      FailureCase{"OtherAnswer", 8, true, true, IDOK, false, true}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(CalibrationTest, MissingReadingHandlerWarnsAndStops) {
  bool timerDuringBox = true;
  answer_ = [&](const MessageBoxRequest&) {
    timerDuringBox = TimerRuns();
    return IDOK;
  };
  supporter_->SetCalibrating(true);
  Wait(100);
  EXPECT_EQ(passes_, 1) << "OnBeginCalib runs first, also in this pass";
  ASSERT_EQ(shownBoxes_.size(), 1u);
  EXPECT_EQ(shownBoxes_[0].text,
            "Error: calibration begun, but OnGetCalibString isn't assigned.");
  EXPECT_EQ(shownBoxes_[0].caption, "OnGetCalibString Not Assigned");
  EXPECT_EQ(shownBoxes_[0].flags, kMissingHandlerBoxFlags);
  EXPECT_FALSE(timerDuringBox);
  EXPECT_FALSE(supporter_->Calibrating());
  EXPECT_TRUE(hidden_[0]->Visible()) << "the pass ended before hiding anything";
  EXPECT_TRUE(ButtonsHandedBack());
  Wait(500);
  EXPECT_EQ(passes_, 1);
}

TEST_F(CalibrationTest, HelpPendingTickShowsHelpInsteadOfAPass) {
  AnswerChannels(0);
  StartUp();
  supporter_->SetCalibrating(true);
  Wait(100);
  EXPECT_TRUE(supporter_->HelpForm()->Visible());
  EXPECT_EQ(passes_, 0);
  EXPECT_TRUE(TimerRuns()) << "the calibration keeps the timer going";
  Wait(100);
  EXPECT_EQ(passes_, 1);
}

// A pass that fails is reported through the application's standard report, and the calibration
// stops before the report goes up: a handler that fails every time brings one report, not a new
// one a period after each is closed, and the main window can be closed after it.
class FailingPassTest : public CalibrationTest {
 protected:
  void SetUp() override {
    CalibrationTest::SetUp();
    app_->OnException = nullptr;
    supporter_->OnGetCalibString = [this](TObject*, uint8_t, bool&) -> std::string {
      throw Exception("reading " + std::to_string(passes_) + " failed");
    };
  }
};

const char* const kStoppedNote = "\n\nCalibration stopped. Press Start to try again.";

TEST_F(FailingPassTest, OneReportThatSaysTheCalibrationStopped) {
  int passesWhileOpen = -1;
  answer_ = [&](const MessageBoxRequest& box) {
    EXPECT_EQ(box.flags & MB_ICONMASK, MB_ICONERROR);
    EXPECT_FALSE(supporter_->Calibrating()) << "stopped before the report goes up";
    EXPECT_FALSE(TimerRuns());
    const int before = passes_;
    Wait(350);  // the person reads the report
    passesWhileOpen = passes_ - before;
    return IDOK;
  };
  supporter_->SetCalibrating(true);
  Wait(100);
  ASSERT_EQ(shownBoxes_.size(), 1u);
  EXPECT_EQ(shownBoxes_[0].text, std::string("reading 1 failed") + kStoppedNote);
  EXPECT_EQ(passesWhileOpen, 0) << "no pass inside the report";
  EXPECT_TRUE(ButtonsHandedBack());

  Wait(1000);
  EXPECT_EQ(passes_, 1) << "no pass after the report either";
  EXPECT_EQ(shownBoxes_.size(), 1u);
  backend_->RequestClose(form_->Surface());
  Idle();
  EXPECT_TRUE(app_->Terminated()) << "the main window closes";
}

TEST_F(FailingPassTest, StartingAgainMakesOneMorePassAndOneMoreReport) {
  supporter_->SetCalibrating(true);
  Wait(100);
  ASSERT_EQ(shownBoxes_.size(), 1u);
  supporter_->SetCalibrating(true);
  Wait(100);
  EXPECT_EQ(passes_, 2);
  ASSERT_EQ(shownBoxes_.size(), 2u);
  EXPECT_EQ(shownBoxes_[1].text, std::string("reading 2 failed") + kStoppedNote);
  EXPECT_FALSE(supporter_->Calibrating());
}

TEST_F(CalibrationTest, ChannelWithoutAnItemFailsThePassAndStops) {
  channelBoxes_[1]->Items()->Delete(7);
  AnswerChannels(0);
  supporter_->SetCalibrating(true);
  Wait(100);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0], std::string("List index out of bounds (7)") + kStoppedNote);
  EXPECT_EQ(channelBoxes_[0]->Items()->Get(6), "Channel 6\tok 6");
  EXPECT_FALSE(supporter_->Calibrating());
  EXPECT_TRUE(shownBoxes_.empty()) << "a failed pass asks nothing of the user";
  Wait(500);
  EXPECT_EQ(passes_, 1);
  EXPECT_EQ(reports_.size(), 1u);
}

// A program may put another control into a place between passes: the supporter uses what the
// place holds at that moment.
TEST_F(CalibrationTest, PlacesAreReadAtTheMomentOfUse) {
  AnswerChannels(0);
  auto* replacement = Place<TComboBox>(form_, 10, 200);
  for (int channel = 0; channel < 8; ++channel) replacement->Items()->Add("-");
  TComboBox* original = channelBoxes_[1];
  channelBoxes_[1] = replacement;
  hidden_[1] = nullptr;
  supporter_->SetCalibrating(true);
  Wait(100);
  EXPECT_EQ(replacement->Items()->Get(2), "Channel 2\tok 2");
  EXPECT_EQ(original->Items()->Get(2), "-");
  supporter_->ShowCalibString(4, "direct");
  EXPECT_EQ(channelBoxes_[0]->Items()->Get(4), "Channel 4\tdirect");
  EXPECT_EQ(replacement->Items()->Get(4), "Channel 4\tdirect");
}

}  // namespace
