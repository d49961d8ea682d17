// The photograph by keyboard: which spot each arrow leads to, companions as one spot, Home and
// End in the menu's order, the focus mark's pixels, Enter and Escape, and F6 round the windows.

#include <map>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "SetupCtrls/SpotNavigation.h"
#include "controls/CheckBox.h"
#include "controls/Menus.h"
#include "support/FocusMarkCheck.h"

using namespace ui;
using ui::test::ExpectFocusMark;
using ui::test::ScreenArea;

namespace {

// Centres as the photograph gives them; 0 is where the arrows start.
TEST(SpotNavigation, TheArrowLeadsToTheNearestSpotThatWayWithItsTies) {
  struct Case {
    const char* what;
    std::vector<TPoint> centres;
    SpotDirection direction;
    int expected;
  };
  const Case cases[] = {
      {"nearest counts, not the distance along", {{0, 0}, {80, 90}, {100, 0}},
       SpotDirection::Right, 2},
      {"the off-axis spot when it is nearer", {{0, 0}, {80, 30}, {100, 0}}, SpotDirection::Right,
       1},
      {"as near: the less far along", {{0, 0}, {0, -100}, {60, -80}}, SpotDirection::Up, 2},
      {"as near and as far along: the one listed first", {{0, 0}, {-60, 80}, {60, 80}},
       SpotDirection::Down, 1},
      {"level with it is not that way", {{0, 0}, {0, 50}, {-40, 0}}, SpotDirection::Left, 2},
      {"nothing that way: it stays", {{0, 0}, {50, 0}, {0, 50}}, SpotDirection::Left, 0},
      {"nothing that way but level", {{0, 0}, {50, 0}}, SpotDirection::Up, 0},
      {"alone", {{7, 7}}, SpotDirection::Down, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpotInDirection(c.centres, 0, c.direction), c.expected) << c.what;
  }
}

class BoardKeyboardTest : public BoardTest {
 protected:
  void SetUp() override { SetUpBoard(0x808080); }

  // A group with one check box, hidden on the main form as the pages keep theirs.
  TRadioPanel* Panel(TBoardHighlight& ring) {
    auto* panel = new TRadioPanel(form_);
    panel->SetParent(form_);
    panel->SetBounds(20, 30, 200, 60);
    panel->SetMemoHeight(40);
    panel->SetVisible(false);
    auto* box = new TCheckBox(form_);
    box->SetParent(panel);
    box->SetBounds(8, 8, 120, 20);
    box->SetCaption("Terminate");
    ring.SetRadioPanel(panel);
    return panel;
  }
  // The board of the table: Beta's two companions, above and below Delta, are one spot at the
  // upper one, which paints first and so makes the menu entry.
  void FourSpots() {
    alpha_ = Ring("&Alpha", Bounds(20, 130, 40, 40), htOptions);
    beta_ = Ring("&Beta", Bounds(180, 40, 40, 20), htOptions);
    gamma_ = Ring("&Gamma", Bounds(340, 130, 40, 40), htOptions);
    betaBelow_ = Ring("&Beta", Bounds(180, 240, 40, 20), htOptions);
    delta_ = Ring("&Delta", Bounds(180, 130, 40, 40), htOptions);
    image_->SetFirst(gamma_);
  }
  void ShowAndFocus() {
    form_->Show();
    form_->SetFocus();
    Idle();
  }
  TBoardHighlight* Current() const { return image_->Current(); }
  // Goes to a spot of FourSpots by Home or End and an arrow.
  void GoTo(const TBoardHighlight* spot) {
    if (spot == alpha_ || spot == beta_) PressKey(Key::Home);
    if (spot == beta_) PressKey(Key::Up);
    if (spot == gamma_ || spot == delta_) PressKey(Key::End);
    if (spot == gamma_) PressKey(Key::Right);
  }

  // The screen round ring, as far as the mark may reach.
  ScreenArea Around(const TBoardHighlight& ring) const {
    const int reach = TFocusMark::kReach;
    TPoint at = Device(ring.ClientToScreen({-reach, -reach}));
    return ScreenArea::Grab(Bounds(at.X, at.Y, (ring.Width() + 2 * reach) * scale_,
                                   (ring.Height() + 2 * reach) * scale_),
                            [this](TPoint p) { return backend_->ScreenPixel(p); });
  }
  TRect OnScreen(const TBoardHighlight& ring) const {
    TPoint at = Device(ring.ClientToScreen({0, 0}));
    return Bounds(at.X, at.Y, ring.Width() * scale_, ring.Height() * scale_);
  }
  void CheckTheMarkGoesRoundEachSpot();

  TBoardHighlight* alpha_ = nullptr;
  TBoardHighlight* beta_ = nullptr;
  TBoardHighlight* betaBelow_ = nullptr;
  TBoardHighlight* gamma_ = nullptr;
  TBoardHighlight* delta_ = nullptr;
};

class ScaledBoardKeyboardTest : public BoardKeyboardTest {
 protected:
  void SetUp() override {
    scale_ = 2;
    BoardKeyboardTest::SetUp();
  }
};

TEST_F(BoardKeyboardTest, EachArrowFromEachSpotReachesTheNearestSpotThatWay) {
  FourSpots();
  ShowAndFocus();
  ASSERT_TRUE(image_->Focused()) << "the photograph is the window's Tab stop";
  EXPECT_EQ(Current(), gamma_) << "at first the First ring";
  EXPECT_EQ(image_->Spots(), (std::vector<TBoardHighlight*>{alpha_, beta_, gamma_, delta_}));

  const std::map<std::string, TBoardHighlight*> spots{
      {"Alpha", alpha_}, {"Beta", beta_}, {"Gamma", gamma_}, {"Delta", delta_}};
  struct Case {
    const char* from;
    Key key;
    const char* to;
  };
  const Case cases[] = {
      {"Alpha", Key::Left, "Alpha"},  {"Alpha", Key::Right, "Delta"},
      {"Alpha", Key::Up, "Beta"},     {"Alpha", Key::Down, "Alpha"},
      {"Beta", Key::Left, "Alpha"},   {"Beta", Key::Right, "Gamma"},
      {"Beta", Key::Up, "Beta"},      {"Beta", Key::Down, "Delta"},
      {"Gamma", Key::Left, "Delta"},  {"Gamma", Key::Right, "Gamma"},
      {"Gamma", Key::Up, "Beta"},     {"Gamma", Key::Down, "Gamma"},
      {"Delta", Key::Left, "Alpha"},  {"Delta", Key::Right, "Gamma"},
      {"Delta", Key::Up, "Beta"},     {"Delta", Key::Down, "Delta"},  // Beta's lower ring too
  };
  for (const Case& c : cases) {
    GoTo(spots.at(c.from));
    ASSERT_EQ(Current(), spots.at(c.from));
    PressKey(c.key);
    EXPECT_EQ(Current(), spots.at(c.to)) << "from " << c.from << ", key " << static_cast<int>(c.key);
  }
  PressKey(Key::End);
  EXPECT_EQ(Current(), delta_);
  PressKey(Key::Home);
  EXPECT_EQ(Current(), alpha_);
  EXPECT_TRUE(image_->Focused()) << "no arrow took the focus off the photograph";
}

TEST_F(BoardKeyboardTest, HomeAndEndFollowTheMenuNotTheOrderTheRingsWereMade) {
  FourSpots();
  ShowAndFocus();
  // The menu's order, which a user may not change, is that of the first paint; moving Gamma's
  // entry to the front stands for a kind item that lists its entries otherwise.
  TMenuItem* settings = menu_->Items()->Items(1);
  ASSERT_EQ(settings->Count(), 4);
  TMenuItem* gammaEntry = settings->Items(2);
  ASSERT_EQ(gammaEntry->Caption(), "&Gamma");
  settings->Remove(gammaEntry);
  settings->Insert(0, gammaEntry);
  PressKey(Key::End);
  EXPECT_EQ(Current(), delta_);
  PressKey(Key::Home);
  EXPECT_EQ(Current(), gamma_);
}

TEST_F(BoardKeyboardTest, TheMarkShowsOnlyOnceTheKeyboardIsUsedAndLeavesTheRingsPixels) {
  FourSpots();
  ShowAndFocus();
  ASSERT_TRUE(image_->Focused());
  const ScreenArea unmarked = Around(*gamma_);
  EXPECT_FALSE(image_->FocusMarkShown()) << "the window came up by the pointer's doing";
  PressKey(Key::Tab);  // the only Tab stop: the focus stays, and the keyboard is in use now
  EXPECT_TRUE(image_->Focused());
  EXPECT_TRUE(image_->FocusMarkShown());
  ExpectFocusMark(unmarked, Around(*gamma_), OnScreen(*gamma_), scale_,
                  {&gamma_->IdleImage(), &gamma_->LitImage(), &gamma_->HotImage()});

  // Moving on takes the mark along; the ring left behind is as it was.
  const ScreenArea deltaUnmarked = Around(*delta_);
  PressKey(Key::Left);
  ASSERT_EQ(Current(), delta_);
  EXPECT_EQ(Around(*gamma_).pixels, unmarked.pixels);
  ExpectFocusMark(deltaUnmarked, Around(*delta_), OnScreen(*delta_), scale_,
                  {&delta_->IdleImage(), &delta_->LitImage(), &delta_->HotImage()});
  EXPECT_EQ(DifferenceFromRepaint(*form_), 0) << "the mark as painted whole";
}

// Companions are one spot: the mark goes round the ring whose entry the menu shows, and the
// lower one stays as the ring alone would look.
void BoardKeyboardTest::CheckTheMarkGoesRoundEachSpot() {
  FourSpots();
  ShowAndFocus();
  std::map<TBoardHighlight*, ScreenArea> unmarked;
  for (TBoardHighlight* ring : {alpha_, beta_, betaBelow_, gamma_, delta_}) {
    unmarked.emplace(ring, Around(*ring));
  }
  for (TBoardHighlight* spot : image_->Spots()) {
    SCOPED_TRACE(spot->Title());
    GoTo(spot);
    ASSERT_EQ(Current(), spot);
    ExpectFocusMark(unmarked.at(spot), Around(*spot), OnScreen(*spot), scale_,
                    {&spot->IdleImage(), &spot->LitImage(), &spot->HotImage()});
    EXPECT_EQ(Around(*betaBelow_).pixels, unmarked.at(betaBelow_).pixels);
  }
}

TEST_F(BoardKeyboardTest, TheMarkGoesRoundEachSpotOnce) { CheckTheMarkGoesRoundEachSpot(); }
TEST_F(ScaledBoardKeyboardTest, TheMarkGoesRoundEachSpotOnce) { CheckTheMarkGoesRoundEachSpot(); }

// Enter opens the spot's popup as a click on its ring does, with the focus in its first
// control; Escape there comes back to the photograph with the same spot current.
TEST_F(BoardKeyboardTest, EnterOpensThePopupPinnedAndEscapeComesBack) {
  FourSpots();
  Panel(*delta_);
  ShowAndFocus();
  PressKey(Key::End);
  ASSERT_EQ(Current(), delta_);
  for (Key open : {Key::Enter, Key::Space}) {
    SCOPED_TRACE(static_cast<int>(open));
    PressKey(open);
    TPopupForm* popup = delta_->Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Visible());
    EXPECT_TRUE(delta_->Pinned());
    EXPECT_TRUE(delta_->Lit());
    EXPECT_TRUE(delta_->PopupActive()) << "hot while its popup is active";
    EXPECT_TRUE(menu_->Items()->Items(1)->Items(3)->Checked());
    EXPECT_EQ(Screen().ActiveForm(), popup);
    ASSERT_NE(Screen().ActiveControl(), nullptr);
    EXPECT_EQ(Screen().ActiveControl()->Caption(), "Terminate") << "the first control";
    EXPECT_FALSE(image_->FocusMarkShown()) << "the photograph does not have the focus";

    PressKey(Key::Tab);  // to another control: Escape still comes back from there
    PressKey(Key::Escape);
    EXPECT_FALSE(popup->Visible());
    EXPECT_FALSE(delta_->Lit());
    EXPECT_FALSE(menu_->Items()->Items(1)->Items(3)->Checked());
    EXPECT_EQ(Screen().ActiveForm(), form_);
    EXPECT_TRUE(image_->Focused());
    EXPECT_EQ(Current(), delta_);
    EXPECT_TRUE(image_->FocusMarkShown());
  }
}

// The pointer's popups are as they were: Escape leaves them open.
TEST_F(BoardKeyboardTest, EscapeLeavesAPopupThePointerOpened) {
  FourSpots();
  Panel(*delta_);
  ShowAndFocus();
  Click(*delta_);
  TPopupForm* popup = delta_->Popup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(Screen().ActiveForm(), popup);
  PressKey(Key::Escape);
  EXPECT_TRUE(popup->Visible());
  EXPECT_EQ(Screen().ActiveForm(), popup);
}

// A spot's popup may belong to its other ring, which the pointer reached first.
TEST_F(BoardKeyboardTest, EnterOpensTheSpotsPopupWhicheverRingBuiltIt) {
  FourSpots();
  ShowAndFocus();
  PointAt(*betaBelow_, {20, 10});
  TPopupForm* popup = betaBelow_->Popup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(beta_->Popup(), nullptr);
  PointAt(*form_, {790, 590});
  ASSERT_FALSE(popup->Visible());
  form_->SetFocus();
  Idle();
  GoTo(beta_);
  PressKey(Key::Enter);
  EXPECT_TRUE(popup->Visible());
  EXPECT_TRUE(betaBelow_->Pinned());
  EXPECT_TRUE(beta_->Lit());
  EXPECT_EQ(Screen().ActiveForm(), popup);
  EXPECT_EQ(Screen().ActiveControl(), popup->FindComponent("DoneButton")) << "no panel: Done";
  PressKey(Key::Escape);
  EXPECT_FALSE(popup->Visible());
  EXPECT_EQ(Current(), beta_);
  EXPECT_TRUE(image_->Focused());
}

// F6 goes from the main window through the pinned popups in the order they were opened, and
// back to the main window; Shift+F6 the other way. A popup the pointer only shows is left out.
TEST_F(BoardKeyboardTest, F6GoesRoundTheMainWindowAndThePinnedPopupsInOpeningOrder) {
  FourSpots();
  Panel(*alpha_);
  Panel(*gamma_);
  ShowAndFocus();
  PressKey(Key::Enter);  // Gamma, the First ring
  TPopupForm* gammaPopup = gamma_->Popup();
  ASSERT_NE(gammaPopup, nullptr);
  PressKey(Key::F6);
  ASSERT_EQ(Screen().ActiveForm(), form_);
  EXPECT_TRUE(image_->Focused());
  EXPECT_TRUE(image_->FocusMarkShown());
  GoTo(alpha_);
  PressKey(Key::Enter);
  TPopupForm* alphaPopup = alpha_->Popup();
  ASSERT_NE(alphaPopup, nullptr);
  ASSERT_EQ(Screen().ActiveForm(), alphaPopup);
  PressKey(Key::Tab);  // away from the first control, which F6 keeps
  TWinControl* inAlpha = Screen().ActiveControl();
  ASSERT_NE(inAlpha, nullptr);

  InputState shift;
  shift.shift = true;
  const std::vector<std::pair<InputState, TCustomForm*>> steps{
      {{}, form_}, {{}, gammaPopup}, {{}, alphaPopup}, {{}, form_},
      {shift, alphaPopup}, {shift, gammaPopup}, {shift, form_}, {shift, alphaPopup}};
  for (size_t i = 0; i < steps.size(); ++i) {
    PressKey(Key::F6, steps[i].first);
    EXPECT_EQ(Screen().ActiveForm(), steps[i].second) << "step " << i;
  }
  EXPECT_EQ(Screen().ActiveControl(), inAlpha);
  EXPECT_EQ(Current(), alpha_) << "F6 leaves the current spot";

  // A popup only shown under the pointer is not pinned: F6 passes it by.
  alphaPopup->Close();
  Idle();
  form_->SetFocus();
  Idle();
  PointAt(*delta_, {20, 20});
  ASSERT_NE(delta_->Popup(), nullptr);
  ASSERT_FALSE(delta_->Pinned());
  form_->SetFocus();
  Idle();
  PressKey(Key::F6);
  EXPECT_EQ(Screen().ActiveForm(), gammaPopup);
}

}  // namespace
