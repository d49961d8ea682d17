// The board view: the photograph control, the highlight rings with their companions, their
// popups and their menu entries, driven with the pointer as a user would.

#include <algorithm>
#include <optional>

#include "BoardFixture.h"
#include "controls/Button.h"
#include "controls/Memo.h"
#include "controls/Menus.h"
#include "controls/StatusBar.h"

using namespace ui;

namespace {

std::vector<std::string> Captions(const TMenuItem& item) {
  std::vector<std::string> captions;
  for (int i = 0; i < item.Count(); ++i) captions.push_back(item.Items(i)->Caption());
  return captions;
}

class BoardViewTest : public BoardTest {
 protected:
  void SetUp() override { SetUpBoard(0x000000); }

  TRadioPanel* Panel(int width, int height, int memoHeight) {
    auto* panel = new TRadioPanel(form_);
    panel->SetParent(form_);
    panel->SetBounds(20, 30, width, height);
    panel->SetMemoHeight(memoHeight);
    panel->Lines()->Add("How to set this group.");
    return panel;
  }

  void PointAtRing(const TBoardHighlight& ring) { PointAt(ring, Middle(ring)); }
  void PointAway() {
    backend_->MovePointer(Device(form_->ClientToScreen({790, 590})));
    Idle();
  }
  void CheckPopupStaysOpenUnderItsFrameMargin();
  void PointInto(const TCustomForm& popup) {
    backend_->MovePointer(Device(popup.ClientToScreen({popup.ClientWidth() / 2, 2})));
    Idle();
  }
};

TEST_F(BoardViewTest, FreshControlsCarryTheirConstructorValues) {
  TBoardImage image(nullptr);
  EXPECT_EQ(image.Width(), 105);
  EXPECT_EQ(image.Height(), 105);
  EXPECT_TRUE(image.AutoSize());
  EXPECT_TRUE(image.Scale());
  EXPECT_TRUE(image.CenterOnForm());
  EXPECT_FALSE(image.Stretch());
  EXPECT_FALSE(image.Center());
  EXPECT_FALSE(image.Transparent());
  EXPECT_EQ(image.Aspect(), 1.0);
  EXPECT_EQ(image.GetPalette(), nullptr);

  TBoardHighlight ring(nullptr);
  EXPECT_EQ(ring.Width(), 65);
  EXPECT_EQ(ring.Height(), 65);
  EXPECT_EQ(ring.HighlightType(), htSettings);
  EXPECT_EQ(ColorToRGB(ring.RingColor()), 0x00FFFFu);
  EXPECT_EQ(ring.IdleOpacity(), 0.5f);
  EXPECT_EQ(ring.HotOpacity(), 1.0f);
  EXPECT_EQ(ring.LitOpacity(), 0.75f);
  ring.SetHighlightType(htOptions);
  EXPECT_EQ(ColorToRGB(ring.RingColor()), 0xFF0000u);
  EXPECT_EQ(ring.IdleOpacity(), 0.25f);
  EXPECT_EQ(ring.LitOpacity(), 0.5f);
}

TEST_F(BoardViewTest, PictureSizesTheImageAndGivesItsAspect) {
  struct Case {
    bool autoSize;
    TSize expected;
  };
  for (Case c : {Case{true, {400, 300}}, Case{false, {105, 105}}}) {
    TBoardImage image(form_);
    image.SetParent(form_);
    image.SetAutoSize(c.autoSize);
    image.SetBounds(0, 0, 105, 105);
    image.Picture()->SetGraphic(SolidBitmap(400, 300, 0x123456).get());
    EXPECT_EQ(image.Width(), c.expected.cx);
    EXPECT_EQ(image.Height(), c.expected.cy);
    EXPECT_EQ(image.Aspect(), 0.75);
  }
}

TEST_F(BoardViewTest, PictureIsDrawnStretchedCentredOrAtTheCorner) {
  image_->SetStretch(false);
  image_->SetCenterOnForm(false);
  image_->Picture()->SetGraphic(SolidBitmap(100, 100, 0x0000FF).get());
  image_->SetBounds(0, 0, 151, 151);
  image_->SetCenter(true);
  ShowForm();
  auto at = [&](int x, int y) { return image_->Canvas().Pixel(x, y); };
  EXPECT_EQ(at(25, 25), 0x0000FFu);
  EXPECT_NE(at(24, 24), 0x0000FFu);
  EXPECT_EQ(at(124, 124), 0x0000FFu);
  EXPECT_NE(at(125, 125), 0x0000FFu);

  image_->Picture()->SetGraphic(SolidBitmap(200, 200, 0x00FF00).get());
  Idle();
  // (151 - 200) div 2 = -24: the picture hangs over both sides and is clipped.
  EXPECT_EQ(at(0, 0), 0x00FF00u);
  EXPECT_EQ(at(150, 150), 0x00FF00u);

  image_->SetStretch(true);
  Idle();
  EXPECT_EQ(at(0, 0), 0x00FF00u);
  EXPECT_EQ(at(150, 150), 0x00FF00u);
}

TEST_F(BoardViewTest, FirstPaintCentresOnTheParentsOuterSizeAndKeepsTheDesignedPlace) {
  form_->SetBounds(0, 0, 1032, 700);
  image_->SetBounds(166, 130, 600, 361);
  ShowForm();
  EXPECT_EQ(image_->Left(), 216);
  EXPECT_EQ(image_->Top(), (700 - 361) / 2);
  EXPECT_EQ(image_->DesignLeft(), 166);
  EXPECT_EQ(image_->DesignTop(), 130);
  form_->SetBounds(0, 0, 900, 700);
  Idle();
  EXPECT_EQ(image_->Left(), 150);
  EXPECT_EQ(image_->DesignLeft(), 166);
}

TEST_F(BoardViewTest, RingsAreBlendedOntoThePhotograph) {
  // A 65 x 65 settings ring over a black picture.
  auto idleImage = SolidBitmap(65, 65, 0);
  TBitmap& idle = *idleImage;
  TBoardHighlight::RenderRing(idle, 64, 64, false, MakeColor(0x00FFFF), 0.5f);
  EXPECT_EQ(idle.Pixel(32, 32), 0x001414u);  // red 20, green 20, blue 0
  EXPECT_EQ(idle.Pixel(0, 32), 0u);           // on the ellipse: untouched
  auto hotImage = SolidBitmap(65, 65, 0);
  TBitmap& hot = *hotImage;
  TBoardHighlight::RenderRing(hot, 64, 64, true, MakeColor(0x00FFFF), 1.0f);
  EXPECT_EQ(hot.Pixel(60, 32), 0xFFFFFFu);  // radius 0.875: the white centre line
  EXPECT_EQ(hot.Pixel(32, 4), 0xFFFFFFu);
  // Red and blue change places between the colour value and the pixel bytes.
  auto blueImage = SolidBitmap(65, 65, 0);
  TBitmap& blue = *blueImage;
  TBoardHighlight::RenderRing(blue, 64, 64, false, MakeColor(0xFF0000), 1.0f);
  EXPECT_EQ(blue.ScanLine(32)[4 * 32 + 0], Round(0.16 * 255));
  EXPECT_EQ(blue.ScanLine(32)[4 * 32 + 2], 0);
  // Too thin for a ring: the photograph stays as it was.
  auto thinImage = SolidBitmap(1, 40, 0x123456);
  TBitmap& thin = *thinImage;
  TBoardHighlight::RenderRing(thin, 0, 39, false, MakeColor(0x00FFFF), 1.0f);
  EXPECT_EQ(thin.Pixel(0, 20), 0x123456u);
}

TEST_F(BoardViewTest, FirstPaintCapturesThePhotographAndShowsTheIdleRing) {
  TBoardHighlight* ring = Ring("&Baud Multiplier", Bounds(10, 10, 65, 65));
  ShowForm();
  ASSERT_TRUE(ring->Prepared());
  EXPECT_EQ(ring->IdleImage().Pixel(32, 32), 0x001414u);
  EXPECT_EQ(ring->Canvas().Pixel(32, 32), 0x001414u);
}

// The first frame needs only the idle ring; the lit and hot rings are worked out later, when
// the loop is idle or when first shown, but over the photograph the first paint found, even
// once the photograph beneath has changed.
class RingLooks : public BoardViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RingLooks, LitAndHotRingsLieOverThePhotographOfTheFirstPaint) {
  const bool idleFirst = GetParam();
  TBoardHighlight* ring = Ring("&Baud Multiplier", Bounds(10, 10, 65, 65));
  form_->Show();
  form_->Update();
  ASSERT_TRUE(ring->Prepared());
  if (idleFirst) Idle();
  image_->Picture()->SetGraphic(SolidBitmap(400, 300, 0xFFFFFF).get());
  Idle();
  for (bool hot : {false, true}) {
    auto expected = SolidBitmap(65, 65, 0x000000);
    TBoardHighlight::RenderRing(*expected, 64, 64, hot, ring->RingColor(),
                                hot ? ring->HotOpacity() : ring->LitOpacity());
    // Asked twice: a ring is blended onto its image once.
    for (int ask = 0; ask < 2; ++ask) {
      const TBitmap& look = hot ? ring->HotImage() : ring->LitImage();
      int differing = 0;
      for (int y = 0; y < 65; ++y) {
        for (int x = 0; x < 65; ++x) differing += look.Pixel(x, y) != expected->Pixel(x, y);
      }
      EXPECT_EQ(differing, 0) << (hot ? "hot" : "lit") << ", ask " << ask;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BoardViewTest, RingLooks, ::testing::Values(false, true),
                         [](const auto& test) {
                           return std::string(test.param ? "AfterIdle" : "BeforeIdle");
                         });

// On a screen of scale 2 the ring images hold the device pixels of the photograph, and the
// ring is worked out for every one of them.
class ScaledBoardViewTest : public BoardViewTest {
 protected:
  void SetUp() override {
    scale_ = 2;
    BoardViewTest::SetUp();
  }
};

TEST_F(ScaledBoardViewTest, RingsAreRenderedOverTheDevicePixels) {
  TBoardHighlight* ring = Ring("&Baud Multiplier", Bounds(10, 10, 65, 65));
  ShowForm();
  ASSERT_TRUE(ring->Prepared());
  const TBitmap& idle = ring->IdleImage();
  ASSERT_EQ(idle.Width(), 130);
  ASSERT_EQ(idle.Height(), 130);
  auto expected = SolidBitmap(130, 130, 0x000000);
  TBoardHighlight::RenderRing(*expected, 129, 129, false, ring->RingColor(), ring->IdleOpacity());
  int differing = 0;
  int mixedBlocks = 0;
  for (int y = 0; y < 130; ++y) {
    for (int x = 0; x < 130; ++x) {
      differing += idle.Pixel(x, y) != expected->Pixel(x, y);
      if (x % 2 == 0 && y % 2 == 0) {
        mixedBlocks += idle.Pixel(x + 1, y) != idle.Pixel(x, y) ||
                       idle.Pixel(x, y + 1) != idle.Pixel(x, y);
      }
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(mixedBlocks, 100);  // a ring of doubled pixels would have none
  // What reaches the screen is that image, where the ring is seen.
  const TPoint corner = Device(ring->ClientToScreen({0, 0}));
  EXPECT_EQ(backend_->ScreenPixel({corner.X + 64, corner.Y + 64}), 0x001414u);
  EXPECT_EQ(backend_->ScreenPixel({corner.X + 65, corner.Y + 5}), idle.Pixel(65, 5));
}

TEST_F(ScaledBoardViewTest, PointingAtTheRingWhereItIsSeenLightsItAndOpensItsPopup) {
  TBoardHighlight* ring = Ring("&Baud Multiplier", Bounds(10, 10, 65, 65));
  ShowForm();
  // The device pixel just outside the ring's last logical column is not on the ring.
  const TPoint corner = Device(ring->ClientToScreen({0, 0}));
  backend_->MovePointer({corner.X + 130, corner.Y + 64});
  Idle();
  EXPECT_FALSE(ring->Lit());
  backend_->MovePointer({corner.X + 129, corner.Y + 64});
  Idle();
  EXPECT_TRUE(ring->Lit());
  ASSERT_NE(ring->Popup(), nullptr);
  EXPECT_TRUE(ring->Popup()->Visible());
  const HeadlessBackend::Surface* popup = backend_->Find(ring->Popup()->Surface());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->content.Width(), ring->Popup()->ClientWidth() * 2);
  EXPECT_EQ(popup->pixels.Width(), popup->content.Width());
}

TEST_F(BoardViewTest, TitlesGiveCaptionAndIdentifier) {
  struct Case {
    const char* title;
    const char* plain;
    const char* ident;
  };
  const Case cases[] = {
      {"&Baud Multiplier", "Baud Multiplier", "BaudMultiplier"},
      {"&Port Termination", "Port Termination", "PortTermination"},
      {"12 Volt &Supply", "12 Volt Supply", "VoltSupply"},
      {"Already_Ident2", "Already_Ident2", "Already_Ident2"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TBoardHighlight::MakePlainTitle(c.title), c.plain);
    EXPECT_EQ(TBoardHighlight::MakeIdentTitle(c.title), c.ident);
  }
}

TEST_F(BoardViewTest, CompanionsLightTogetherAndShareOnePopup) {
  TBoardHighlight* a = Ring("&Baud Multiplier", Bounds(10, 10, 40, 20));
  TBoardHighlight* b = Ring("&Baud Multiplier", Bounds(200, 10, 40, 20));
  TBoardHighlight* otherCase = Ring("&baud Multiplier", Bounds(10, 100, 40, 20));
  TBoardHighlight* otherKind = Ring("&Baud Multiplier", Bounds(200, 100, 40, 20), htOptions);
  ShowForm();
  // Popup windows are made ahead while the loop is idle; one is bound to a ring when built.
  auto bound = [] {
    int count = 0;
    for (int i = 0; i < Screen().FormCount(); ++i) {
      auto* popup = dynamic_cast<TPopupForm*>(Screen().Forms(i));
      count += popup != nullptr && popup->Highlight != nullptr;
    }
    return count;
  };
  ASSERT_EQ(bound(), 0);
  PointAtRing(*a);
  EXPECT_TRUE(a->Lit());
  EXPECT_TRUE(b->Lit());
  EXPECT_FALSE(otherCase->Lit());
  EXPECT_FALSE(otherKind->Lit());
  EXPECT_EQ(bound(), 1);  // built once for the group
  ASSERT_NE(a->Popup(), nullptr);
  EXPECT_EQ(b->Popup(), nullptr);
  // The popup is the active window: the rings of its group show the hot look.
  EXPECT_TRUE(a->PopupActive());
  EXPECT_TRUE(b->PopupActive());

  PointAway();
  EXPECT_FALSE(a->Lit());
  EXPECT_FALSE(b->Lit());
  EXPECT_FALSE(a->Popup()->Visible());

  // The companion that never built the popup shows it again through the relay.
  PointAtRing(*b);
  EXPECT_TRUE(a->Popup()->Visible());
  EXPECT_EQ(bound(), 1);
}

TEST_F(BoardViewTest, PopupLaysOutTheHostedPanel) {
  TRadioPanel* panel = Panel(220, 59, 58);
  TBoardHighlight* ring = Ring("&Baud Multiplier", Bounds(10, 10, 40, 20));
  ring->SetRadioPanel(panel);
  ShowForm();
  PointAtRing(*ring);
  TPopupForm* popup = ring->Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->ClientWidth(), 220);
  EXPECT_EQ(popup->ClientHeight(), 168);
  EXPECT_EQ(panel->Parent(), popup);
  EXPECT_EQ(panel->BoundsRect(), Bounds(0, 0, 220, 59));
  EXPECT_TRUE(panel->Visible());
  EXPECT_TRUE(panel->Hosted());
  auto* memo = dynamic_cast<TMemo*>(popup->FindComponent("StatusMemo"));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->BoundsRect(), Bounds(6, 60, 208, 58));
  EXPECT_EQ(memo->Lines()->Items(), panel->Lines()->Items());
  struct Expected {
    const char* name;
    int left;
  };
  for (Expected e : {Expected{"PreviousButton", 6}, {"NextButton", 81}, {"DoneButton", 156}}) {
    auto* button = dynamic_cast<TButton*>(popup->FindComponent(e.name));
    ASSERT_NE(button, nullptr) << e.name;
    EXPECT_EQ(button->BoundsRect(), Bounds(e.left, 124, 58, 25)) << e.name;
  }
  EXPECT_EQ(popup->PopupStatus->BoundsRect(), Bounds(0, 149, 220, 19));
  EXPECT_EQ(popup->Caption(), "Baud Multiplier");
  EXPECT_EQ(popup->Tag(), static_cast<int>(htSettings));
  EXPECT_EQ(popup->Constraints()->MinWidth(), popup->Width());
  EXPECT_EQ(popup->ActiveControl(), panel);
  // At the panel's designed place, moved as far as the photograph moved when it centred.
  EXPECT_EQ(popup->Left(), image_->Left() - (image_->DesignLeft() - 20));
  EXPECT_EQ(popup->Top(), image_->Top() - (image_->DesignTop() - 30));
}

TEST_F(BoardViewTest, PopupWithoutPanelSitsBelowThePhotographWithFocusOnDone) {
  TBoardHighlight* ring = Ring("Features", Bounds(10, 10, 40, 20), htOptions);
  ShowForm();
  PointAtRing(*ring);
  TPopupForm* popup = ring->Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Width(), 194);
  EXPECT_EQ(popup->Height(), 141);
  EXPECT_EQ(popup->Left(), image_->Left());
  EXPECT_EQ(popup->Top(), image_->Top() + image_->Height() + 38);
  EXPECT_EQ(popup->ActiveControl(), popup->FindComponent("DoneButton"));
  // It cannot be made smaller than it was built.
  popup->SetBounds(popup->Left(), popup->Top(), 100, 100);
  EXPECT_EQ(popup->Width(), 194);
  EXPECT_EQ(popup->Height(), 141);
}

TEST_F(BoardViewTest, MovingIntoThePopupPinsItAndLeavingItClosesIt) {
  TBoardHighlight* ring = Ring("&Baud Multiplier", Bounds(10, 10, 40, 20));
  ring->SetRadioPanel(Panel(220, 59, 58));
  ShowForm();
  PointAtRing(*ring);
  TPopupForm* popup = ring->Popup();
  PointInto(*popup);
  EXPECT_TRUE(ring->Pinned());
  EXPECT_TRUE(popup->MouseEntered());
  EXPECT_TRUE(popup->Visible());
  PointAway();
  EXPECT_FALSE(popup->Visible());
  EXPECT_FALSE(ring->Lit());
  EXPECT_FALSE(popup->MouseEntered());
}

TEST_F(BoardViewTest, ClickFirstKeepsThePopupOpenWhenThePointerLeaves) {
  TBoardHighlight* ring = Ring("&Baud Multiplier", Bounds(10, 10, 40, 20));
  ShowForm();
  Click(*ring);
  TPopupForm* popup = ring->Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(ring->Pinned());
  PointAway();
  EXPECT_TRUE(popup->Visible());
  EXPECT_TRUE(ring->Lit());
  // A pinned popup that was never entered stays open when the pointer passes over it.
  PointInto(*popup);
  PointAway();
  EXPECT_TRUE(popup->Visible());
}

// The pointer leaves an entered popup over its title bar, which the window manager owns: it
// is still on the popup there, and leaves it when it goes on, to the main window (which the
// window system reports) or to no window of ours (which nothing reports).
TEST_F(BoardViewTest, EnteredPopupClosesWhenThePointerLeavesItAcrossItsFrame) {
  struct Case {
    const char* label;
    bool ontoMainWindow;
  };
  for (const Case& c : {Case{"onto the main window", true}, Case{"off every window", false}}) {
    SCOPED_TRACE(c.label);
    TBoardHighlight* ring = Ring(c.label, Bounds(c.ontoMainWindow ? 300 : 360, 200, 40, 20));
    ShowForm();
    PointAtRing(*ring);
    TPopupForm* popup = ring->Popup();
    ASSERT_NE(popup, nullptr);
    PointInto(*popup);
    ASSERT_TRUE(popup->MouseEntered());

    const TRect content = popup->ContentRectOnScreen();
    ASSERT_GT(content.Top, popup->Top()) << "the popup has no title bar";
    backend_->MovePointer({content.Left + content.Width() / 2, (popup->Top() + content.Top) / 2});
    Wait(200);
    EXPECT_TRUE(popup->Visible()) << "closed while the pointer was on its title bar";

    const TRect outer = form_->BoundsRect();
    const TPoint next = c.ontoMainWindow ? form_->ClientToScreen({790, 590})
                                         : TPoint{outer.Right + 20, outer.Top + 40};
    ASSERT_LT(next.X, Screen().Width());
    backend_->MovePointer(next);
    Idle();
    if (c.ontoMainWindow) {
      EXPECT_FALSE(popup->Visible()) << "left open on the main window";
    }
    Wait(100);
    EXPECT_FALSE(popup->Visible());
    EXPECT_FALSE(ring->Lit());
    EXPECT_FALSE(popup->MouseEntered());
  }
}

// The pointer goes from the ring onto the popup's title bar, then on off every window, before
// the loop reads anything. The leave counts where the pointer went then: onto the popup, which
// pins it; that it went on is found out afterwards, and closes it.
TEST_F(BoardViewTest, ALeaveReadLateCountsWhereThePointerWent) {
  TBoardHighlight* ring = Ring("&Baud Multiplier", Bounds(360, 200, 40, 20));
  ShowForm();
  PointAtRing(*ring);
  TPopupForm* popup = ring->Popup();
  ASSERT_NE(popup, nullptr);
  const TRect content = popup->ContentRectOnScreen();
  ASSERT_GT(content.Top, popup->Top()) << "the popup has no title bar";
  backend_->MovePointer({content.Left + content.Width() / 2, (popup->Top() + content.Top) / 2});
  const TRect outer = form_->BoundsRect();
  backend_->MovePointer({outer.Right + 20, outer.Top + 40});
  Idle();
  EXPECT_TRUE(ring->Pinned());
  EXPECT_TRUE(popup->MouseEntered());
  Wait(100);
  EXPECT_FALSE(popup->Visible());
  EXPECT_FALSE(ring->Lit());
}

// A window manager's frame may reach past the extents it reports, undrawn. The popup's frame
// reaches over the ring under the resting pointer there: the user sees the pointer on the
// ring, and the popup stays open, neither entered nor closed and opened again.

// The menu's drop-down takes the pointer while it is open; closing the popup from it with the
// pointer resting on the ring is not a new arrival on the ring.
TEST_F(BoardViewTest, PinnedPopupClosedFromTheKeyboardStaysClosedUnderTheRestingPointer) {
  TBoardHighlight* ring = Ring("&Baud Multiplier", Bounds(300, 200, 40, 20));
  ring->SetRadioPanel(Panel(220, 59, 58));
  ShowForm();
  Click(*ring);
  TPopupForm* popup = ring->Popup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(ring->Pinned());
  TMenuItem* entry = menu_->Items()->Items(1)->Items(0);
  ASSERT_TRUE(entry->Checked());

  // Back to the main window, as a click on its frame would; the pointer stays on the ring.
  backend_->AdvanceClock(1000);
  backend_->FocusSurface(form_->Surface());
  Idle();
  ASSERT_EQ(Screen().ActiveForm(), form_);
  InputState alt;
  alt.alt = true;
  backend_->PressKey(Key::Character, "s", alt);
  Idle();
  ASSERT_TRUE(backend_->Grabbed()) << "the Settings menu did not drop down";
  backend_->PressKey(Key::Character, "b");
  Idle();
  EXPECT_FALSE(backend_->Grabbed());
  EXPECT_FALSE(popup->Visible()) << "opened again under the resting pointer";
  EXPECT_FALSE(ring->Lit());
  EXPECT_FALSE(entry->Checked());
  PointAt(*ring, {5, 5});
  EXPECT_FALSE(popup->Visible()) << "a move on the same ring opened it";

  // Coming back to the ring is an arrival again.
  PointAway();
  PointAtRing(*ring);
  EXPECT_TRUE(popup->Visible());
  EXPECT_FALSE(ring->Pinned());
}

TEST_F(BoardViewTest, KindItemsGoInTheirOrderWhateverThePaintOrder) {
  Ring("Calibrate", Bounds(10, 10, 20, 20), htCalibration);
  Ring("Features", Bounds(40, 10, 20, 20), htOptions);
  Ring("&Baud Multiplier", Bounds(70, 10, 20, 20), htSettings);
  ShowForm();
  EXPECT_EQ(Captions(*menu_->Items()),
            (std::vector<std::string>{"&File", "&Settings", "&Calibration", "&Options", "&Help"}));
  TMenuItem* settings = menu_->Items()->Items(1);
  EXPECT_EQ(settings->Name(), "Settings1");
  EXPECT_EQ(Captions(*settings), std::vector<std::string>{"&Baud Multiplier"});
  EXPECT_EQ(settings->Items(0)->Name(), "BaudMultiplier1");
}

TEST_F(BoardViewTest, EntryNameTakesTheSmallestFreeNumber) {
  auto* clash = new TComponent(form_);
  clash->SetName("BaudMultiplier1");
  Ring("&Baud Multiplier", Bounds(10, 10, 20, 20));
  Ring("&Baud Multiplier", Bounds(40, 10, 20, 20));  // a companion: no second entry
  ShowForm();
  TMenuItem* settings = menu_->Items()->Items(1);
  ASSERT_EQ(settings->Count(), 1);
  EXPECT_EQ(settings->Items(0)->Name(), "BaudMultiplier2");
}

TEST_F(BoardViewTest, MenuEntryTogglesItsPopupAndPreviousAndNextWrap) {
  TBoardHighlight* first = Ring("&Baud Multiplier", Bounds(10, 10, 20, 20));
  TBoardHighlight* second = Ring("&Port Termination", Bounds(40, 10, 20, 20));
  ShowForm();
  TMenuItem* settings = menu_->Items()->Items(1);
  TMenuItem* entry = settings->Items(0);
  entry->Click();
  Idle();
  ASSERT_NE(first->Popup(), nullptr);
  EXPECT_TRUE(first->Popup()->Visible());
  EXPECT_TRUE(first->Pinned());
  EXPECT_TRUE(entry->Checked());
  entry->Click();
  Idle();
  EXPECT_FALSE(first->Popup()->Visible());
  EXPECT_FALSE(entry->Checked());

  // "Next" from the last entry opens the first; "Previous" from the first opens the last.
  second->Perform(CM_MOUSEENTER);
  second->Click();
  Idle();
  second->NextClick(nullptr);
  Idle();
  EXPECT_FALSE(second->Popup()->Visible());
  EXPECT_TRUE(first->Popup()->Visible());
  EXPECT_TRUE(settings->Items(0)->Checked());
  EXPECT_FALSE(settings->Items(1)->Checked());
  first->PreviousClick(nullptr);
  Idle();
  EXPECT_TRUE(second->Popup()->Visible());
  EXPECT_FALSE(first->Popup()->Visible());
}

TEST_F(BoardViewTest, PanelOfAnotherSpotIsRefused) {
  TRadioPanel* panel = Panel(100, 50, 58);
  TBoardHighlight* owner = Ring("One", Bounds(10, 10, 20, 20));
  TBoardHighlight* companion = Ring("One", Bounds(40, 10, 20, 20));
  TBoardHighlight* stranger = Ring("Two", Bounds(70, 10, 20, 20));
  owner->SetRadioPanel(panel);
  companion->SetRadioPanel(panel);
  stranger->SetRadioPanel(panel);
  EXPECT_EQ(companion->RadioPanel(), panel);
  EXPECT_EQ(stranger->RadioPanel(), nullptr);
}

TEST_F(BoardViewTest, OpenFirstOpensPinsAndChecksTheFirstRing) {
  TBoardHighlight* ring = Ring("&Baud Multiplier", Bounds(10, 10, 20, 20));
  ShowForm();
  image_->Perform(WM_OPENFIRST);  // no First: nothing happens
  Idle();
  EXPECT_EQ(ring->Popup(), nullptr);
  image_->SetFirst(ring);
  image_->Perform(WM_OPENFIRST);
  Idle();
  ASSERT_NE(ring->Popup(), nullptr);
  EXPECT_TRUE(ring->Popup()->Visible());
  EXPECT_TRUE(ring->Pinned());
  EXPECT_TRUE(ring->Lit());
  EXPECT_TRUE(menu_->Items()->Items(1)->Items(0)->Checked());
  EXPECT_EQ(Screen().ActiveForm(), ring->Popup());
}

// A window manager's frame may reach past the extents it reports, with a margin it does not
// draw: a pointer there, on the ring the user sees beneath it, keeps the popup as it is.
void BoardViewTest::CheckPopupStaysOpenUnderItsFrameMargin() {
  constexpr int kMargin = 40;
  backend_->SetFrameMargin(kMargin * scale_);
  TBoardHighlight* ring = Ring("&Termination", Bounds(150, 240, 40, 60));
  ShowForm();
  PointAtRing(*ring);
  TPopupForm* popup = ring->Popup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->Visible());

  // A spot of the ring that only the margin of the popup's frame covers.
  const TRect outer = popup->BoundsRect();
  std::optional<TPoint> spot;
  for (int y = ring->Height() - 1; y >= 0 && !spot; --y) {
    TPoint p = ring->ClientToScreen({ring->Width() / 2, y});
    if (!outer.Contains(p) && backend_->SurfaceAt(Device(p)) == 0) spot = p;
  }
  ASSERT_TRUE(spot.has_value()) << "the margin covers no part of the ring";
  auto showings = [&] {
    const auto& history = backend_->History();
    return std::count_if(history.begin(), history.end(), [&](const auto& h) {
      return h.kind == HeadlessBackend::Happening::Shown && h.surface == popup->Surface();
    });
  };
  const auto shownBefore = showings();
  backend_->MovePointer(Device(*spot));
  Idle();
  Wait(200);  // the loop looks again where the pointer is while nothing reports it
  EXPECT_TRUE(popup->Visible()) << "closed under the resting pointer";
  EXPECT_EQ(showings(), shownBefore) << "closed and shown again";
  EXPECT_TRUE(ring->Lit());
  EXPECT_FALSE(popup->MouseEntered());
  EXPECT_FALSE(ring->Pinned());

  // From there into the popup's inside, and out again onto the main window, as ever.
  PointInto(*popup);
  EXPECT_TRUE(popup->MouseEntered());
  PointAway();
  EXPECT_FALSE(popup->Visible());
}

TEST_F(BoardViewTest, PopupStaysOpenWhileItsUndrawnFrameMarginLiesUnderThePointerOnTheRing) {
  CheckPopupStaysOpenUnderItsFrameMargin();
}

TEST_F(ScaledBoardViewTest, PopupStaysOpenWhileItsUndrawnFrameMarginLiesUnderThePointerOnTheRing) {
  CheckPopupStaysOpenUnderItsFrameMargin();
}

}  // namespace

// What a screen reader is told of the photograph: an image map with one push button a spot,
// companions being one, named by the title without its '&'; the action opens the popup as
// a click would, and the spot is expanded while its popup shows.
namespace {

std::vector<std::string> NamesOf(const std::vector<TAccessible*>& objects) {
  std::vector<std::string> names;
  for (TAccessible* object : objects) names.push_back(object->AccName());
  return names;
}

TEST_F(BoardViewTest, TheImageIsAMapOfSpotsWhoseActionOpensAndPinsThePopup) {
  TBoardHighlight* a = Ring("&Baud Multiplier", Bounds(10, 10, 40, 20));
  TBoardHighlight* b = Ring("&Baud Multiplier", Bounds(200, 10, 40, 20));
  Ring("&Port Termination", Bounds(10, 100, 40, 20));
  a->SetRadioPanel(Panel(220, 59, 58));
  ShowForm();
  EXPECT_EQ(image_->AccRoleOf(), AccRole::ImageMap);
  EXPECT_EQ(NamesOf(image_->AccChildren()),
            (std::vector<std::string>{"Baud Multiplier", "Port Termination"}));
  EXPECT_EQ(image_->AccChildren()[0], a);
  EXPECT_FALSE(b->LeadsCompanions());
  EXPECT_EQ(a->AccRoleOf(), AccRole::PushButton);
  // The spot covers both rings.
  ASSERT_TRUE(a->AccBounds().has_value());
  EXPECT_EQ(a->AccBounds()->Width(), 230);
  AccStates states = a->AccStatesOf();
  EXPECT_TRUE(states.Has(AccState::HasPopup));
  EXPECT_TRUE(states.Has(AccState::Collapsed));

  ASSERT_EQ(a->AccActions().size(), 1u);
  EXPECT_TRUE(a->AccDoAction(0));
  Idle();
  ASSERT_NE(a->Popup(), nullptr);
  EXPECT_TRUE(a->Popup()->Visible());
  EXPECT_TRUE(a->Pinned());
  EXPECT_TRUE(b->Lit());
  EXPECT_TRUE(a->Popup()->Active());
  EXPECT_TRUE(a->AccStatesOf().Has(AccState::Expanded));
  // Pinned: the pointer going elsewhere leaves it open.
  PointAway();
  EXPECT_TRUE(a->Popup()->Visible());
}

TEST_F(BoardViewTest, JumpersAreImagesNamedByWhatTheyShow) {
  auto* three = Place<TThreeJumper>(form_, 10, 10);
  auto* two = Place<TTwoJumper>(form_, 100, 10);
  ShowForm();
  EXPECT_EQ(three->AccRoleOf(), AccRole::Image);
  struct Case {
    TJumperState state;
    const char* name;
  };
  for (Case c : {Case{jsLeft, "cap on the left pair"}, Case{jsRight, "cap on the right pair"},
                 Case{jsOpen, "open"}}) {
    three->SetJumperState(c.state);
    EXPECT_EQ(three->AccName(), c.name);
  }
  EXPECT_EQ(two->AccName(), "open");
  EXPECT_TRUE(two->AccDoAction(0));
  EXPECT_EQ(two->AccName(), "fitted");
}

}  // namespace
