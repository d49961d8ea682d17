// Both jumpers face their orientation by turning one upright drawing, and exchange their width
// and height when turned a quarter after they were first painted.

#include <algorithm>
#include <functional>

#include "SetupCtrlsTest.h"

using namespace ui;

namespace {

// The upright picture turned by hand: otLeft takes the top edge to the left, otRight to the
// right.
Picture Turn(const Picture& upright, TOrientationType orientation) {
  const size_t height = upright.size();
  const size_t width = upright.at(0).size();
  Picture turned;
  switch (orientation) {
    case otUp:
      return upright;
    case otDown:
      turned.assign(upright.rbegin(), upright.rend());
      for (std::string& row : turned) std::reverse(row.begin(), row.end());
      return turned;
    case otLeft:
      for (size_t i = 0; i < width; ++i) {
        std::string row;
        for (size_t y = 0; y < height; ++y) row += upright[y][width - 1 - i];
        turned.push_back(row);
      }
      return turned;
    case otRight:
      for (size_t i = 0; i < width; ++i) {
        std::string row;
        for (size_t y = height; y-- > 0;) row += upright[y][i];
        turned.push_back(row);
      }
      return turned;
  }
  return turned;
}

bool IsQuarter(TOrientationType orientation) {
  return orientation == otLeft || orientation == otRight;
}

// Both jumpers publish Orientation; setting it through the class information serves both.
void SetOrientation(TGraphicControl& jumper, TOrientationType orientation) {
  jumper.Class().FindProperty("Orientation")->set(jumper, int64_t{orientation});
}

struct Drawing {
  const char* name;
  std::function<TGraphicControl*(TComponent* owner)> make;
};

const Drawing kDrawings[] = {
    {"open two-pin", [](TComponent* owner) { return new TTwoJumper(owner); }},
    {"closed two-pin",
     [](TComponent* owner) {
       auto* jumper = new TTwoJumper(owner);
       jumper->SetClosed(true);
       return jumper;
     }},
    {"left-capped three-pin",
     [](TComponent* owner) {
       auto* jumper = new TThreeJumper(owner);
       jumper->SetJumperState(jsLeft);
       return jumper;
     }},
};

class OrientationTest : public SetupCtrlsTest {
 protected:
  TGraphicControl* Make(const Drawing& drawing, int left, int top) {
    TGraphicControl* jumper = drawing.make(form_);
    jumper->SetParent(form_);
    jumper->SetLeft(left);
    jumper->SetTop(top);
    return jumper;
  }
};

TEST_F(OrientationTest, EachOrientationShowsTheUprightDrawingTurned) {
  for (const Drawing& drawing : kDrawings) {
    TGraphicControl* upright = Make(drawing, 10, 10);
    for (TOrientationType orientation : {otUp, otDown, otLeft, otRight}) {
      SCOPED_TRACE(std::string(drawing.name) + " facing " +
                   EnumTraits<TOrientationType>::Info().NameOf(orientation));
      TGraphicControl* turned = Make(drawing, 10, 80);
      // Set before the first paint, the orientation keeps the size given with it.
      SetOrientation(*turned, orientation);
      if (IsQuarter(orientation)) turned->SetBounds(10, 80, upright->Height(), upright->Width());
      ShowForm();
      EXPECT_EQ(Snapshot(*turned), Turn(Snapshot(*upright), orientation));
      delete turned;
    }
    delete upright;
  }
}

TEST_F(OrientationTest, CapPositionsNameTheSidesOfTheUprightDrawing) {
  auto* jumper = Place<TThreeJumper>(form_, 10, 10);
  jumper->SetJumperState(jsLeft);
  jumper->SetOrientation(otDown);
  ShowForm();
  // Turned half round, the pins lie at x 32, 21 and 9 on row 8; the cap covers the first two.
  ExpectProbes(Snapshot(*jumper), {{32, 8, 'y'}, {27, 8, 'm'}, {21, 8, 'y'}, {16, 8, 'k'},
                                   {14, 8, 'g'}, {9, 8, 'y'}});
}

TEST_F(OrientationTest, QuarterTurnAfterTheFirstPaintExchangesWidthAndHeight) {
  struct Case {
    TOrientationType to;
    bool exchanged;
  };
  const Case cases[] = {{otLeft, true}, {otRight, true}, {otDown, false}};
  for (const Drawing& drawing : kDrawings) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(drawing.name) + " turned to " +
                   EnumTraits<TOrientationType>::Info().NameOf(c.to));
      TGraphicControl* jumper = Make(drawing, 10, 10);
      const int width = jumper->Width();
      const int height = jumper->Height();
      ShowForm();
      const Picture upright = Snapshot(*jumper);
      SetOrientation(*jumper, c.to);
      Idle();
      EXPECT_EQ(jumper->Width(), c.exchanged ? height : width);
      EXPECT_EQ(jumper->Height(), c.exchanged ? width : height);
      EXPECT_EQ(Snapshot(*jumper), Turn(upright, c.to));
      delete jumper;
    }
  }
}

TEST_F(OrientationTest, SizeLoadedWithAnOrientationStands) {
  Load(R"(object Form1: TForm
  object Upright: TTwoJumper
    Left = 10
    Top = 10
  end
  object Vertical: TTwoJumper
    Left = 60
    Top = 10
    Width = 18
    Height = 34
    Orientation = otRight
  end
  object Across: TThreeJumper
    Left = 100
    Top = 10
    Width = 18
    Height = 43
    Orientation = otLeft
  end
end)");
  auto* upright = dynamic_cast<TTwoJumper*>(form_->FindComponent("Upright"));
  auto* vertical = dynamic_cast<TTwoJumper*>(form_->FindComponent("Vertical"));
  auto* across = dynamic_cast<TThreeJumper*>(form_->FindComponent("Across"));
  ASSERT_TRUE(upright != nullptr && vertical != nullptr && across != nullptr);
  ShowForm();
  EXPECT_EQ(vertical->Width(), 18);
  EXPECT_EQ(vertical->Height(), 34);
  EXPECT_EQ(Snapshot(*vertical), Turn(Snapshot(*upright), otRight));
  EXPECT_EQ(across->Width(), 18);
  EXPECT_EQ(across->Height(), 43);
  // A turn within the pair keeps the size, after the first paint too.
  vertical->SetOrientation(otLeft);
  Idle();
  EXPECT_EQ(vertical->Width(), 18);
  EXPECT_EQ(vertical->Height(), 34);
  EXPECT_EQ(Snapshot(*vertical), Turn(Snapshot(*upright), otLeft));
}

}  // namespace
