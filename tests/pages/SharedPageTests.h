#pragma once
// What both board pages must do alike: the shell's start and menu commands, the running menu,
// and the termination group. The including file defines kPage with the facts in which the two
// programs differ, and DrawnClock(form), the setting the clock jumper is drawn in ("1X", "8X").

#include "PageFixture.h"

TEST_F(PageTest, ShowingStartsTheSupporterOnceAndTheMenuBarReadsFileSettingsHelp) {
  EXPECT_FALSE(static_cast<bool>(form_->OnShow));
  form_->Hide();
  form_->Show();
  EXPECT_FALSE(ui::TMessageQueue::Instance().HasPosted());
  Idle();
  EXPECT_TRUE(reports_.empty());
  ASSERT_NE(form_->SetSup()->HeaderLabel(), nullptr);
  EXPECT_EQ(form_->SetSup()->HeaderLabel()->Caption(), kPage.header);
  EXPECT_EQ(form_->SetSup()->HeaderLabel()->Parent(), form_);
  EXPECT_EQ(form_->SetSup()->PCIForm(), nullptr);

  EXPECT_EQ(Captions(*form_->MainMenu1->Items()),
            (std::vector<std::string>{"&File", "&Settings", "&Help"}));
  EXPECT_EQ(Captions(*form_->MainMenu1->Items()->Items(0)), std::vector<std::string>{"&Exit"});
  EXPECT_EQ(Captions(*form_->MainMenu1->Items()->Items(1)),
            (std::vector<std::string>{"&Baud Multiplier", "&Port Termination"}));
}

TEST_F(PageTest, FreshPageShowsItsStartingState) {
  EXPECT_FALSE(form_->ClockPanel->Visible());
  EXPECT_FALSE(form_->TerminPanel->Visible());
  EXPECT_EQ(form_->ClockBox->ItemIndex(), -1);
  EXPECT_EQ(form_->ClockBox->Text(), "");
  EXPECT_TRUE(form_->LD485Radio->Checked());
  EXPECT_FALSE(form_->LD422Radio->Checked());
  EXPECT_TRUE(form_->LDOutJumper->Visible());
  EXPECT_FALSE(form_->LDInJumper->Visible());
  EXPECT_FALSE(form_->LDOutJumper->Closed());
  EXPECT_FALSE(form_->LDInJumper->Closed());
  EXPECT_FALSE(form_->LDCheck->Checked());
  EXPECT_EQ(form_->BoardImage1->First(), form_->ClockHighlight);
}

TEST_F(PageTest, TerminateClosesAndOpensBothJumpersTheHiddenOneToo) {
  OpenPopup(*form_->TermHighlight);
  Click(*form_->LDCheck);
  EXPECT_TRUE(form_->LDOutJumper->Closed());
  EXPECT_TRUE(form_->LDInJumper->Closed());
  Click(*form_->LDCheck);
  EXPECT_FALSE(form_->LDOutJumper->Closed());
  EXPECT_FALSE(form_->LDInJumper->Closed());
}

TEST_F(PageTest, AClickOnTheVisibleJumperCarriesOverToTheOtherAfterARadioPick) {
  OpenPopup(*form_->TermHighlight);
  Click(*form_->LDOutJumper);
  EXPECT_TRUE(form_->LDOutJumper->Closed());
  EXPECT_TRUE(form_->LDCheck->Checked());
  EXPECT_TRUE(form_->LDInJumper->Closed());

  Click(*form_->LD422Radio);
  ASSERT_TRUE(form_->LDInJumper->Visible());
  Click(*form_->LDInJumper);
  EXPECT_FALSE(form_->LDInJumper->Closed());
  EXPECT_FALSE(form_->LDCheck->Checked());
  EXPECT_FALSE(form_->LDOutJumper->Closed());
}

TEST_F(PageTest, RadioButtonsSwapWhichJumperIsShown) {
  OpenPopup(*form_->TermHighlight);
  const ui::TPoint out{form_->LDOutJumper->Left(), form_->LDOutJumper->Top()};
  Click(*form_->LD422Radio);
  EXPECT_FALSE(form_->LDOutJumper->Visible());
  EXPECT_TRUE(form_->LDInJumper->Visible());
  EXPECT_EQ(form_->LDInJumper->Left() - out.X, kPage.inJumperShift.X);
  EXPECT_EQ(form_->LDInJumper->Top() - out.Y, kPage.inJumperShift.Y);

  Click(*form_->LD422Radio);  // already checked: nothing changes
  EXPECT_TRUE(form_->LDInJumper->Visible());
  EXPECT_FALSE(form_->LDOutJumper->Visible());

  Click(*form_->LD485Radio);
  EXPECT_TRUE(form_->LDOutJumper->Visible());
  EXPECT_FALSE(form_->LDInJumper->Visible());
}

// The box never shows a setting other than the drawn one when the focus comes back into it.
TEST_F(PageTest, FocusComingBackIntoTheClockPanelShowsTheDrawnSetting) {
  TPopupForm* popup = OpenPopup(*form_->ClockHighlight);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(form_->ClockBox->Text(), "1X");  // the popup gave the panel the focus
  auto* memo = ChildOf<ui::TMemo>(*popup);
  ASSERT_NE(memo, nullptr);
  for (int item : {1, 0, 1}) {
    Pick(*form_->ClockBox, item);
    const std::string drawn = DrawnClock(*form_);
    ASSERT_EQ(drawn, item == 1 ? "8X" : "1X");
    Click(*memo);
    Click(*form_->ClockBox);
    EXPECT_EQ(form_->ClockBox->ItemIndex(), item);
    EXPECT_EQ(form_->ClockBox->Text(), drawn);
    EXPECT_EQ(DrawnClock(*form_), drawn);
  }
}

// Choose 8X, close the popup, open it again and pick 1X from the list: box and drawing agree.
TEST_F(PageTest, APickAfterReopeningThePopupMovesTheJumper) {
  TPopupForm* popup = OpenPopup(*form_->ClockHighlight);
  ASSERT_NE(popup, nullptr);
  Pick(*form_->ClockBox, 1);
  ASSERT_EQ(DrawnClock(*form_), "8X");
  auto* done = ChildCaptioned<ui::TButton>(*popup, "Done");
  ASSERT_NE(done, nullptr);
  Click(*done);
  ASSERT_FALSE(popup->Visible());

  PointAt(*form_, {5, 5});  // off the ring, so that pointing at it opens the popup again
  ASSERT_EQ(OpenPopup(*form_->ClockHighlight), popup);
  ASSERT_TRUE(popup->Visible());
  Pick(*form_->ClockBox, 0);
  EXPECT_EQ(form_->ClockBox->Text(), "1X");
  EXPECT_EQ(DrawnClock(*form_), "1X");
}

// Everything a user does here works from the keyboard alone.
TEST_F(PageTest, TheKeyboardAloneSetsTheClockAndTheTerminationAndEnds) {
  ui::InputState alt;
  alt.alt = true;
  backend_->PressKey(ui::Key::Character, "s", alt);
  Idle();
  ASSERT_EQ(form_->MenuBar()->DropDownCount(), 1);
  PressKey(ui::Key::Enter);  // the first item: Baud Multiplier
  TPopupForm* clock = form_->ClockHighlight->Popup();
  ASSERT_NE(clock, nullptr);
  ASSERT_TRUE(clock->Active());
  EXPECT_TRUE(form_->ClockBox->Focused());
  PressKey(ui::Key::Down);
  EXPECT_EQ(form_->ClockBox->Text(), "8X");
  EXPECT_EQ(DrawnClock(*form_), "8X");

  // Tab to "Next", which opens the termination group's popup.
  for (int i = 0; i < 8 && ui::Screen().ActiveControl() != nullptr &&
                  ui::Screen().ActiveControl()->Caption() != "Next";
       ++i) {
    PressKey(ui::Key::Tab);
  }
  ASSERT_NE(ui::Screen().ActiveControl(), nullptr);
  ASSERT_EQ(ui::Screen().ActiveControl()->Caption(), "Next");
  PressKey(ui::Key::Space);
  TPopupForm* term = form_->TermHighlight->Popup();
  ASSERT_NE(term, nullptr);
  ASSERT_TRUE(term->Active());
  EXPECT_TRUE(form_->LDCheck->Focused());
  PressKey(ui::Key::Tab);
  ASSERT_TRUE(form_->LD485Radio->Focused());
  PressKey(ui::Key::Down);
  EXPECT_TRUE(form_->LD422Radio->Focused());
  EXPECT_TRUE(form_->LD422Radio->Checked());
  EXPECT_TRUE(form_->LDInJumper->Visible());
  EXPECT_FALSE(form_->LDOutJumper->Visible());

  backend_->PressKey(ui::Key::Character, "f", alt);
  Idle();
  EXPECT_FALSE(app_->Terminated());
  backend_->PressKey(ui::Key::Character, "e", {});
  Idle();
  EXPECT_TRUE(app_->Terminated());
}

TEST_F(PageTest, NextFromPortTerminationOpensBaudMultiplier) {
  TPopupForm* term = OpenPopup(*form_->TermHighlight);
  ASSERT_NE(term, nullptr);
  auto* next = ChildCaptioned<ui::TButton>(*term, "Next");
  ASSERT_NE(next, nullptr);
  Click(*next);
  EXPECT_FALSE(term->Visible());
  ASSERT_NE(form_->ClockHighlight->Popup(), nullptr);
  EXPECT_TRUE(form_->ClockHighlight->Popup()->Visible());
  EXPECT_TRUE(form_->MainMenu1->Items()->Items(1)->Items(0)->Checked());
}

TEST_F(PageTest, HelpCommandsShowTheirWindowsAndShowingTwiceKeepsOne) {
  ui::TMenuItem* help = form_->MainMenu1->Items()->Items(2);
  ASSERT_EQ(help->Caption(), "&Help");
  for (int command : {0, 1}) {
    for (int time = 0; time < 2; ++time) {
      help->Items(command)->Click();
      Idle();
    }
  }
  EXPECT_TRUE(form_->SetSup()->HelpForm()->Visible());
  EXPECT_TRUE(form_->SetSup()->TechForm()->Visible());
  int helpWindows = 0, techWindows = 0;
  for (int i = 0; i < form_->ComponentCount(); ++i) {
    helpWindows += form_->Components(i)->ClassName() == "THelpForm";
    techWindows += form_->Components(i)->ClassName() == "TTechForm";
  }
  EXPECT_EQ(helpWindows, 1);
  EXPECT_EQ(techWindows, 1);
}

TEST_F(PageTest, FileExitFromTheKeyboardEndsTheProgram) {
  ui::InputState alt;
  alt.alt = true;
  backend_->PressKey(ui::Key::Character, "f", alt);
  Idle();
  EXPECT_FALSE(app_->Terminated());
  EXPECT_TRUE(form_->MenuBar()->Active());
  backend_->PressKey(ui::Key::Character, "e", {});
  Idle();
  EXPECT_TRUE(app_->Terminated());
}

TEST_F(PageTest, ADescriptionThatLacksAPageControlIsRefusedByName) {
  auto data = ui::FindResource("TMainForm.form");
  ASSERT_TRUE(data.has_value());
  std::string text(data->begin(), data->end());
  const std::string declared = "object ClockBox: TComboBox";
  ASSERT_NE(text.find(declared), std::string::npos);
  text.replace(text.find(declared), declared.size(), "object SpeedBox: TComboBox");
  auto other = std::make_unique<TMainForm>(nullptr);
  try {
    ui::ReadComponent(*other, text, "TMainForm.form");
    FAIL() << "the description was accepted";
  } catch (const ui::EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("'ClockBox'"), std::string::npos) << e.what();
  }
}

// The texts were laid out for the dialog font; in the fonts that stand in for it every caption,
// label, button and check box text fits its control, in the main window, in each popup (built
// at its first showing) and in the help and technical support windows.
TEST_F(PageTest, EveryTextFitsInEveryWindow) {
  auto expectFits = [](ui::TCustomForm* window) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Visible()) << window->Caption();
    EXPECT_EQ(ui::test::TextFit::Overflows(*window), std::vector<std::string>{})
        << window->Caption();
  };
  expectFits(form_);
  expectFits(OpenPopup(*form_->ClockHighlight));
  expectFits(OpenPopup(*form_->TermHighlight));
  form_->SetSup()->HelpForm()->Show();
  form_->SetSup()->TechForm()->Show();
  Idle();
  expectFits(form_->SetSup()->HelpForm());
  expectFits(form_->SetSup()->TechForm());
}

// The photograph centres itself and the rings add the Settings menu while the first frame is
// painted; that frame must show their result, not the photograph twice and a menu without it.
TEST_F(PageStartTest, TheFirstFrameOnTheScreenIsTheFinishedOne) {
  form_->Show();
  RunUntilPresented(*form_);
  EXPECT_EQ(backend_->Find(form_->Surface())->presents, 1);
  const ui::TMenuItem& bar = *form_->MainMenu1->Items();
  ASSERT_EQ(bar.Count(), 3);
  EXPECT_EQ(bar.Items(1)->Caption(), "&Settings");
  EXPECT_EQ(DifferenceFromRepaint(*form_), 0);
}

// Nobody sees the help and support windows before the first tick; building them waits until
// the main window is on the screen.
TEST_F(PageStartTest, TheHelpAndSupportWindowsAreBuiltAfterTheFirstFrame) {
  form_->Show();
  RunUntilPresented(*form_);
  EXPECT_EQ(form_->FindComponent("HelpForm"), nullptr);
  EXPECT_EQ(form_->FindComponent("TechForm"), nullptr);
  Idle();
  EXPECT_NE(form_->FindComponent("HelpForm"), nullptr);
  EXPECT_NE(form_->FindComponent("TechForm"), nullptr);
  EXPECT_EQ(backend_->Find(form_->Surface())->presents, 1) << "building them painted nothing";
  EXPECT_FALSE(form_->SetSup()->HelpForm()->Visible());
  for (int ms = 0; ms < 100; ++ms) {
    backend_->AdvanceClock(1);
    Idle();
  }
  EXPECT_TRUE(form_->SetSup()->HelpForm()->Visible()) << "shown by the first tick";
}

// The ring answers the pointer before the popup, which takes longer, is shown.
TEST_F(PageTest, TheLitRingIsOnTheScreenBeforeItsPopupShows) {
  for (TBoardHighlight* ring : {form_->ClockHighlight, form_->TermHighlight}) {
    SCOPED_TRACE(ring->Name());
    size_t from = backend_->History().size();
    TPopupForm* popup = OpenPopup(*ring);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->Visible());
    ui::TRect content = form_->ContentRectOnScreen();
    ui::TPoint at = ring->ClientToScreen({0, 0});
    ui::TRect place = ui::Bounds(at.X - content.Left, at.Y - content.Top, ring->Width(),
                                 ring->Height());
    const auto& history = backend_->History();
    size_t ringShown = history.size(), popupShown = history.size();
    for (size_t i = from; i < history.size(); ++i) {
      const auto& h = history[i];
      if (h.surface == form_->Surface() && h.kind == ui::HeadlessBackend::Happening::Presented &&
          !h.area.Intersect(place).IsEmpty()) {
        ringShown = std::min(ringShown, i);
      }
      if (h.surface == popup->Surface() && h.kind == ui::HeadlessBackend::Happening::Shown) {
        popupShown = std::min(popupShown, i);
      }
    }
    ASSERT_LT(popupShown, history.size());
    EXPECT_LT(ringShown, popupShown);
    PointAt(*form_, {2, form_->ClientHeight() - 2});
    EXPECT_FALSE(popup->Visible());
  }
}

// A ring's popup looks the same whether it was made ahead while the loop was idle or, when the
// pointer came first, at the pointing.
TEST_F(PageStartTest, PopupsMadeAheadAreTheSameAsPopupsMadeAtThePointing) {
  struct Layout {
    std::vector<std::string> names;
    std::vector<ui::TRect> bounds;
    ui::TRect window;
    bool operator==(const Layout&) const = default;
  };
  auto layoutOf = [](const TPopupForm& popup) {
    Layout l;
    for (int i = 0; i < popup.ControlCount(); ++i) {
      l.names.push_back(popup.Controls(i)->Name());
      l.bounds.push_back(popup.Controls(i)->BoundsRect());
    }
    l.window = popup.BoundsRect();
    return l;
  };
  auto popupForms = [] {
    int count = 0;
    for (int i = 0; i < ui::Screen().FormCount(); ++i) {
      count += dynamic_cast<TPopupForm*>(ui::Screen().Forms(i)) != nullptr;
    }
    return count;
  };
  form_->Show();
  RunUntilPresented(*form_);
  // The pointer comes before the loop is idle: the clock ring's popup is made at the pointing.
  backend_->MovePointer(form_->ClockHighlight->ClientToScreen({5, 5}));
  while (form_->ClockHighlight->Popup() == nullptr) app_->HandleMessage();
  EXPECT_EQ(popupForms(), 1);
  Layout atPointing = layoutOf(*form_->ClockHighlight->Popup());
  form_->ClockHighlight->Popup()->Close();
  Idle();
  // The other ring's was made ahead, hidden and not bound until the pointer reaches it.
  EXPECT_EQ(popupForms(), 2);
  EXPECT_EQ(form_->TermHighlight->Popup(), nullptr);
  backend_->MovePointer(form_->TermHighlight->ClientToScreen({5, 5}));
  Idle();
  ASSERT_NE(form_->TermHighlight->Popup(), nullptr);
  EXPECT_EQ(popupForms(), 2) << "the one made ahead was used";
  form_->TermHighlight->Popup()->Close();
  Idle();
  EXPECT_EQ(atPointing.names,
            (std::vector<std::string>{"ClockPanel", "PopupStatus", "PreviousButton",
                                      "NextButton", "DoneButton", "StatusMemo"}));

  // The same popup made ahead: a fresh program run whose loop gets idle first.
  TearDown();
  SetUp();
  form_->Show();
  Idle();
  EXPECT_EQ(popupForms(), 2);
  backend_->MovePointer(form_->ClockHighlight->ClientToScreen({5, 5}));
  Idle();
  ASSERT_NE(form_->ClockHighlight->Popup(), nullptr);
  EXPECT_EQ(popupForms(), 2);
  EXPECT_TRUE(layoutOf(*form_->ClockHighlight->Popup()) == atPointing);
  EXPECT_EQ(form_->ClockBox->Text(), "1X")
      << "the panel has the focus, as at a pointing that made the popup";
}

// At scale 2 the photograph shows the pixels of its companion at twice the density, not the 1x
// picture enlarged. The rings and the panels over the photograph are left out.
TEST_F(ScaledPageTest, ThePhotographShowsItsCompanionsPixels) {
  ui::test::PhotoPair pair;
  ASSERT_NO_FATAL_FAILURE(ui::test::LoadPhotoPair(kPage.photo, pair));
  const TBoardImage& image = *form_->BoardImage1;
  ASSERT_EQ(image.ClientWidth(), pair.one.Width());
  ASSERT_EQ(image.ClientHeight(), pair.one.Height());
  const ui::TSize drawn{2 * image.ClientWidth(), 2 * image.ClientHeight()};
  const ui::test::DrawnDistance distance =
      ui::test::DistanceOfDrawn(pair, drawn, [&](ui::TPoint offset) {
        return UncoveredPixel(*form_, image, {0, 0}, offset);
      });
  EXPECT_GT(distance.pixels, drawn.cx * drawn.cy / 2);
  EXPECT_EQ(distance.fromCompanion, 0.0);
  EXPECT_GT(distance.fromEnlarged, 1.0);  // or the two sources could not be told apart
}

// The photograph by keyboard. On both boards the termination ring lies left of the clock ring
// and lower down, and the Settings menu lists the clock first.
TEST_F(PageTest, ArrowsHomeAndEndGoBetweenTheRings) {
  TBoardImage& image = *form_->BoardImage1;
  ASSERT_TRUE(image.Focused()) << "the photograph is the window's Tab stop";
  EXPECT_EQ(image.Current(), form_->ClockHighlight) << "at first the First ring";
  PressKey(ui::Key::Tab);
  EXPECT_TRUE(image.Focused()) << "the only Tab stop";
  TBoardHighlight* clock = form_->ClockHighlight;
  TBoardHighlight* term = form_->TermHighlight;
  struct Case {
    TBoardHighlight* from;
    ui::Key key;
    TBoardHighlight* to;
  };
  const Case cases[] = {
      {clock, ui::Key::Left, term},  {clock, ui::Key::Right, clock}, {clock, ui::Key::Up, clock},
      {clock, ui::Key::Down, term},  {term, ui::Key::Left, term},    {term, ui::Key::Right, clock},
      {term, ui::Key::Up, clock},    {term, ui::Key::Down, term},    {term, ui::Key::Home, clock},
      {clock, ui::Key::End, term},   {clock, ui::Key::Home, clock},  {term, ui::Key::End, term},
  };
  for (const Case& c : cases) {
    PressKey(c.from == clock ? ui::Key::Home : ui::Key::End);
    ASSERT_EQ(image.Current(), c.from);
    PressKey(c.key);
    EXPECT_EQ(image.Current(), c.to)
        << "from " << c.from->Name() << ", key " << static_cast<int>(c.key);
  }
}

// The mark round each ring: the ring's own pixels as they were, two tones outside them.
class FocusMarkPageTest : public PageTest {
 protected:
  void CheckTheMarkOnEachRing() {
    TBoardHighlight* clock = form_->ClockHighlight;
    TBoardHighlight* term = form_->TermHighlight;
    const ui::test::ScreenArea clockBefore = Around(*clock), termBefore = Around(*term);
    ASSERT_FALSE(form_->BoardImage1->FocusMarkShown()) << "before the keyboard is used";
    PressKey(ui::Key::Home);
    ASSERT_TRUE(form_->BoardImage1->FocusMarkShown());
    ExpectMark(*clock, clockBefore);
    EXPECT_EQ(Around(*term).pixels, termBefore.pixels);
    PressKey(ui::Key::End);
    ExpectMark(*term, termBefore);
    EXPECT_EQ(Around(*clock).pixels, clockBefore.pixels) << "the clock ring as it was";
  }
  void ExpectMark(TBoardHighlight& ring, const ui::test::ScreenArea& before) const {
    SCOPED_TRACE(ring.Name());
    const ui::TPoint at = Device(ring.ClientToScreen({0, 0}));
    ui::test::ExpectFocusMark(before, Around(ring),
                              ui::Bounds(at.X, at.Y, ring.Width() * scale_, ring.Height() * scale_),
                              scale_, {&ring.IdleImage(), &ring.LitImage(), &ring.HotImage()});
  }
  // The screen round ring, as far as the mark may reach.
  ui::test::ScreenArea Around(const TBoardHighlight& ring) const {
    const int reach = TFocusMark::kReach;
    const ui::TPoint at = Device(ring.ClientToScreen({-reach, -reach}));
    return ui::test::ScreenArea::Grab(
        ui::Bounds(at.X, at.Y, (ring.Width() + 2 * reach) * scale_,
                   (ring.Height() + 2 * reach) * scale_),
        [this](ui::TPoint p) { return backend_->ScreenPixel(p); });
  }
};

class ScaledFocusMarkPageTest : public FocusMarkPageTest {
 protected:
  void SetUp() override {
    scale_ = 2;
    FocusMarkPageTest::SetUp();
  }
};

TEST_F(FocusMarkPageTest, TheMarkGoesRoundEachRingAndLeavesItsPixels) { CheckTheMarkOnEachRing(); }
TEST_F(ScaledFocusMarkPageTest, TheMarkGoesRoundEachRingAndLeavesItsPixels) {
  CheckTheMarkOnEachRing();
}

// One whole setting and back without the pointer: Tab to the photograph, an arrow to the
// clock ring, Enter, Down for 8X, Escape; then both popups pinned and F6 round the windows.
TEST_F(PageTest, TheKeyboardAloneGoesFromThePhotographThroughASettingAndBack) {
  TBoardImage& image = *form_->BoardImage1;
  PressKey(ui::Key::Tab);
  ASSERT_TRUE(image.Focused());
  PressKey(ui::Key::End);
  PressKey(ui::Key::Up);
  ASSERT_EQ(image.Current(), form_->ClockHighlight);
  PressKey(ui::Key::Enter);
  TPopupForm* clock = form_->ClockHighlight->Popup();
  ASSERT_NE(clock, nullptr);
  EXPECT_TRUE(clock->Visible());
  EXPECT_TRUE(form_->ClockHighlight->Pinned());
  EXPECT_TRUE(form_->MainMenu1->Items()->Items(1)->Items(0)->Checked());
  EXPECT_TRUE(clock->Active());
  EXPECT_TRUE(form_->ClockBox->Focused());
  EXPECT_EQ(form_->ClockBox->Text(), DrawnClock(*form_));
  PressKey(ui::Key::Down);
  EXPECT_EQ(form_->ClockBox->Text(), "8X");
  EXPECT_EQ(DrawnClock(*form_), "8X");
  PressKey(ui::Key::Escape);
  EXPECT_FALSE(clock->Visible());
  EXPECT_FALSE(form_->MainMenu1->Items()->Items(1)->Items(0)->Checked());
  EXPECT_TRUE(image.Focused());
  EXPECT_EQ(image.Current(), form_->ClockHighlight);
  EXPECT_TRUE(image.FocusMarkShown());
  EXPECT_EQ(DrawnClock(*form_), "8X") << "the setting stays";

  // Both popups pinned from the keyboard: F6 goes round them in that order.
  PressKey(ui::Key::Enter);
  ASSERT_TRUE(clock->Active());
  EXPECT_TRUE(form_->ClockBox->Focused()) << "its first control again";
  PressKey(ui::Key::F6);
  ASSERT_TRUE(image.Focused());
  PressKey(ui::Key::Left);
  PressKey(ui::Key::Enter);
  TPopupForm* term = form_->TermHighlight->Popup();
  ASSERT_NE(term, nullptr);
  ASSERT_TRUE(term->Active());
  EXPECT_TRUE(form_->LDCheck->Focused());
  ui::InputState shift;
  shift.shift = true;
  PressKey(ui::Key::F6);
  EXPECT_TRUE(form_->Active());
  PressKey(ui::Key::F6);
  EXPECT_TRUE(clock->Active());
  PressKey(ui::Key::F6);
  EXPECT_TRUE(term->Active());
  PressKey(ui::Key::F6, shift);
  EXPECT_TRUE(clock->Active());
  PressKey(ui::Key::F6, shift);
  EXPECT_TRUE(form_->Active());
  EXPECT_EQ(image.Current(), form_->TermHighlight);
}

// The mark shows only while the main window has the keyboard.
TEST_F(PageTest, TheMarkGoesWhileAnotherWindowIsActiveAndComesBackWithTheWindow) {
  TBoardHighlight& clock = *form_->ClockHighlight;
  // The pixel just left of the ring's middle, in the main window's own pixels: under the dark
  // line while the mark shows.
  const ui::TPoint client = form_->ScreenToClient(clock.ClientToScreen({0, clock.Height() / 2}));
  auto shown = [&] {
    return form_->SurfaceBitmap().Pixel(client.X + form_->ClientOffset().X,
                                        client.Y + form_->ClientOffset().Y);
  };
  const uint32_t photograph = shown();
  ASSERT_NE(photograph, TFocusMark::kDark);
  PressKey(ui::Key::Tab);
  ASSERT_EQ(form_->BoardImage1->Current(), &clock);
  EXPECT_EQ(shown(), TFocusMark::kDark);
  TTechForm* support = form_->SetSup()->TechForm();
  ASSERT_NE(support, nullptr);
  support->SetVisible(true);
  support->SetFocus();
  Idle();
  ASSERT_TRUE(support->Active());
  EXPECT_EQ(shown(), photograph) << "the mark stayed while the support window is active";
  form_->SetFocus();
  Idle();
  EXPECT_EQ(shown(), TFocusMark::kDark) << "the mark did not come back with the window";
}

// From the help window that comes up by itself to the end of the program, by keyboard alone:
// both groups set, each popup left with Escape.
TEST_F(PageStartTest, FromTheHelpWindowToTheEndByKeyboardAlone) {
  form_->Show();
  form_->SetFocus();
  Idle();
  Wait(100);
  THelpForm* help = form_->SetSup()->HelpForm();
  ASSERT_TRUE(help->Visible());
  backend_->FocusSurface(help->Surface());  // as the window manager gives it the focus
  Idle();
  ASSERT_TRUE(help->Active());
  PressKey(ui::Key::Escape);  // Start: the Baud Multiplier popup, pinned
  TPopupForm* clock = form_->ClockHighlight->Popup();
  ASSERT_NE(clock, nullptr);
  ASSERT_TRUE(clock->Active());
  PressKey(ui::Key::Down);
  EXPECT_EQ(DrawnClock(*form_), "8X");
  PressKey(ui::Key::F6);
  TBoardImage& image = *form_->BoardImage1;
  ASSERT_TRUE(image.Focused());
  EXPECT_TRUE(image.FocusMarkShown());
  PressKey(ui::Key::Home);
  PressKey(ui::Key::Enter);
  ASSERT_TRUE(clock->Active());
  PressKey(ui::Key::Escape);
  EXPECT_FALSE(clock->Visible());
  ASSERT_TRUE(image.Focused());
  PressKey(ui::Key::Left);
  PressKey(ui::Key::Enter);
  TPopupForm* term = form_->TermHighlight->Popup();
  ASSERT_NE(term, nullptr);
  ASSERT_TRUE(term->Active());
  PressKey(ui::Key::Space);
  EXPECT_TRUE(form_->LDCheck->Checked());
  EXPECT_TRUE(form_->LDOutJumper->Closed());
  PressKey(ui::Key::Escape);
  EXPECT_FALSE(term->Visible());
  ASSERT_TRUE(image.Focused());
  EXPECT_EQ(image.Current(), form_->TermHighlight);
  ui::InputState alt;
  alt.alt = true;
  backend_->PressKey(ui::Key::Character, "f", alt);
  Idle();
  backend_->PressKey(ui::Key::Character, "e", {});
  Idle();
  EXPECT_TRUE(app_->Terminated());
  EXPECT_EQ(DrawnClock(*form_), "8X");
}

// A technician follows the description to the board: every jumper position it names is one
// the combo box offers (and the drawing and the silkscreen show).
TEST_F(PageTest, TheClockDescriptionNamesOnlyPositionsTheBoardHas) {
  const std::string text = form_->ClockPanel->Lines()->Text();
  const std::regex position(R"((\d+X) position)");
  std::vector<std::string> named;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), position);
       it != std::sregex_iterator(); ++it) {
    named.push_back((*it)[1]);
  }
  EXPECT_EQ(named.size(), 2u) << text;
  ui::TStrings* items = form_->ClockBox->Items();
  for (const std::string& name : named) {
    EXPECT_GE(items->IndexOf(name), 0) << "the text names the " << name << " position";
  }
}
