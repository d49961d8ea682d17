// Alignment, anchors, size constraints and the client area inside a form's frame.

#include "AppFixture.h"
#include "controls/Form.h"
#include "controls/Menus.h"
#include "controls/Panel.h"

namespace ui::test {
namespace {

class LayoutTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    form_ = app_->CreateForm<TForm>();
    form_->SetClientSize(300, 200);
  }
  TPanel* Child(TRect bounds, TAnchors anchors) {
    auto* p = new TPanel(form_);
    p->SetParent(form_);
    p->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    p->SetAnchors(anchors);
    return p;
  }
  TForm* form_ = nullptr;
};

TEST_F(LayoutTest, ClientAreaLiesInsideTheFrameAndBelowTheMenuBar) {
  FrameExtents e = backend_->Extents(SurfaceKind::Normal);
  EXPECT_EQ(form_->Width(), 300 + e.left + e.right);
  EXPECT_EQ(form_->Height(), 200 + e.top + e.bottom);
  auto* menu = new TMainMenu(form_);
  form_->SetMenu(menu);
  EXPECT_EQ(form_->ClientHeight(), 200);  // the window grew to make room for the bar
  EXPECT_EQ(form_->Height(), 200 + e.top + e.bottom + form_->MenuBarHeight());
  form_->SetBorderStyle(bsSizeToolWin);
  FrameExtents tool = backend_->Extents(SurfaceKind::Tool);
  EXPECT_EQ(form_->ClientWidth(), 300);
  EXPECT_EQ(form_->Width(), 300 + tool.left + tool.right);
}

TEST_F(LayoutTest, AnchorsKeepTheirDistancesWhenTheParentGrows) {
  struct Case {
    TAnchors anchors;
    TRect expected;  // after the client area grows by 100 x 50
  };
  const Case cases[] = {
      {{akLeft, akTop}, {10, 20, 60, 50}},
      {{akRight, akBottom}, {110, 70, 160, 100}},
      {{akLeft, akTop, akRight, akBottom}, {10, 20, 160, 100}},
      // Neither edge: the centre keeps its proportion (35 of 300 -> 46 of 400, less half of 50).
      {{akTop}, {21, 20, 71, 50}},
  };
  std::vector<TPanel*> panels;
  for (const Case& c : cases) panels.push_back(Child({10, 20, 60, 50}, c.anchors));
  form_->SetClientSize(400, 250);
  for (size_t i = 0; i < panels.size(); ++i) {
    EXPECT_EQ(panels[i]->BoundsRect(), cases[i].expected) << "case " << i;
  }
  form_->SetClientSize(300, 200);
  for (TPanel* p : panels) EXPECT_EQ(p->BoundsRect(), (TRect{10, 20, 60, 50}));
}

TEST_F(LayoutTest, AlignTopAndClientShareTheParent) {
  auto* top = Child({5, 5, 55, 35}, {akLeft, akTop});
  top->SetAlign(alTop);
  auto* rest = Child({0, 0, 10, 10}, {akLeft, akTop});
  rest->SetAlign(alClient);
  EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 300, 30}));
  EXPECT_EQ(rest->BoundsRect(), (TRect{0, 30, 300, 200}));
  form_->SetClientSize(350, 220);
  EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 350, 30}));
  EXPECT_EQ(rest->BoundsRect(), (TRect{0, 30, 350, 220}));
}

TEST_F(LayoutTest, ConstraintsHoldTheSize) {
  auto* p = Child({0, 0, 100, 100}, {akLeft, akTop});
  p->Constraints()->SetMinWidth(80);
  p->Constraints()->SetMaxHeight(60);
  EXPECT_EQ(p->Height(), 60);  // applied at once
  p->SetBounds(0, 0, 10, 10);
  EXPECT_EQ(p->Width(), 80);
  EXPECT_EQ(p->Height(), 10);
}

TEST_F(LayoutTest, MaximisedFormFillsTheScreen) {
  backend_->SetScreenSize({1280, 1024});
  form_->SetWindowState(wsMaximized);
  form_->Show();
  Idle();
  EXPECT_EQ(form_->BoundsRect(), (TRect{0, 0, 1280, 1024}));
  const auto* surface = backend_->Find(form_->Surface());
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->hints.maximized);
  EXPECT_EQ(surface->content, form_->ContentRectOnScreen());
}

// A form shown maximised keeps its designed size, placed by its position rule, as the place the
// window manager restores it to and the place it goes back to when no longer maximised.
TEST_F(LayoutTest, MaximisedFormIsRestoredToItsDesignedSizeAndPlace) {
  struct Case {
    TPosition position;
    TRect restored;
  };
  const Case cases[] = {{poScreenCenter, Bounds((1280 - 831) / 2, (1024 - 645) / 2, 831, 645)},
                        {poDesigned, Bounds(10, 20, 831, 645)}};
  backend_->SetScreenSize({1280, 1024});
  for (const Case& c : cases) {
    auto* form = app_->CreateForm<TForm>();
    form->SetBounds(10, 20, 831, 645);
    form->SetPosition(c.position);
    form->SetWindowState(wsMaximized);
    form->Show();
    Idle();
    EXPECT_EQ(form->BoundsRect(), (TRect{0, 0, 1280, 1024}));
    const auto* surface = backend_->Find(form->Surface());
    ASSERT_NE(surface, nullptr);
    FrameExtents e = backend_->SurfaceExtents(form->Surface());
    const TRect& r = c.restored;
    EXPECT_EQ(surface->hints.restoredContent,
              (TRect{r.Left + e.left, r.Top + e.top, r.Right - e.right, r.Bottom - e.bottom}));
    form->SetWindowState(wsNormal);
    EXPECT_EQ(form->BoundsRect(), c.restored);
    EXPECT_FALSE(backend_->Find(form->Surface())->hints.maximized);
    EXPECT_TRUE(backend_->Find(form->Surface())->hints.restoredContent.IsEmpty());
  }
}

}  // namespace
}  // namespace ui::test
