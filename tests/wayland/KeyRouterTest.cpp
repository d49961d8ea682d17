// Keys reach the window the user works in: a ring's popup that never has the compositor's
// keyboard gets the keys of its main window while the program has put its focus there, and a
// grabbing menu or list takes the keyboard without the program's focus moving.

#include <gtest/gtest.h>

#include <functional>

#include "backend/wayland/KeyRouter.h"

namespace ui::wl {
namespace {

// Ids start at 1 because 0 stands for no window: no parent in Add, no target from KeyTarget.
constexpr SurfaceId kMain = 1, kPopup = 2, kList = 3, kHelp = 4;

// The main window has the keyboard, its ring popup is shown, a help window is made but hidden.
class KeyRouterTest : public ::testing::Test {
 public:
  // The main window is added first, since the popup names it as its parent. The reports of these
  // steps are dropped; the cases check only what follows.
  void SetUp() override {
    router_.Add(kMain, Role::TopLevel, 0);
    router_.Shown(kMain, true);
    router_.KeyboardEntered(kMain);
    router_.Add(kPopup, Role::Popup, kMain);
    router_.Shown(kPopup, true);
  }
  void ShowList() {
    router_.Add(kList, Role::GrabbingPopup, kMain);
    router_.Shown(kList, true);
  }
  void HideList() {
    router_.Shown(kList, false);
    router_.Remove(kList);
  }
  // Only shows the window. The compositor's keyboard stays where it was until a case calls
  // KeyboardLeft and KeyboardEntered.
  void ShowHelp() {
    router_.Add(kHelp, Role::TopLevel, 0);
    router_.Shown(kHelp, true);
  }

 protected:
  KeyRouter router_;
};

TEST_F(KeyRouterTest, TheMainWindowHasTheKeysAtFirst) {
  EXPECT_EQ(router_.KeyTarget(), kMain);
}

struct RouteCase {
  const char* what;
  // The fixture is passed for its Show and Hide helpers, and the router separately because router_
  // is protected and these lambdas are not members.
  std::function<FocusReports(KeyRouterTest&, KeyRouter&)> steps;  // the reports of the last step
  FocusReports reports;
  SurfaceId target;
};

// GoogleTest finds this by argument type and prints the sentence for a failing case instead of the
// raw bytes.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.what; }

class KeyRouteTest : public KeyRouterTest, public ::testing::WithParamInterface<RouteCase> {};

// Each case starts from a fresh SetUp. Where the focus moves between two windows, the loss is
// listed before the gain.
const RouteCase kRoutes[] = {
    {"the focus put on the popup routes the main window's keys to it",
     [](KeyRouterTest&, KeyRouter& r) { return r.FocusRequested(kPopup); },
     {{kMain, false}, {kPopup, true}}, kPopup},
    {"the focus given back to the main window takes the keys back",
     [](KeyRouterTest&, KeyRouter& r) {
       r.FocusRequested(kPopup);
       return r.FocusRequested(kMain);
     },
     {{kPopup, false}, {kMain, true}}, kMain},
    {"keys typed as the popup hides reach the main window",
     [](KeyRouterTest&, KeyRouter& r) {
       r.FocusRequested(kPopup);
       return r.Shown(kPopup, false);
     },
     {{kPopup, false}, {kMain, true}}, kMain},
    {"a list dropping down from the popup leaves the keys with the popup",
     [](KeyRouterTest& t, KeyRouter& r) {
       r.FocusRequested(kPopup);
       t.ShowList();
       // Both halves of the compositor's move are collected, so the empty expectation proves that
       // neither leaving nor entering told the popup anything.
       FocusReports left = r.KeyboardLeft(kMain);
       FocusReports entered = r.KeyboardEntered(kList);
       left.insert(left.end(), entered.begin(), entered.end());
       return left;
     },
     {}, kPopup},
    {"and so does the list going again",
     [](KeyRouterTest& t, KeyRouter& r) {
       r.FocusRequested(kPopup);
       t.ShowList();
       r.KeyboardLeft(kMain);
       r.KeyboardEntered(kList);
       t.HideList();
       // The popup kept the focus all along, so the keyboard's return to the main window is no
       // news to it.
       return r.KeyboardEntered(kMain);
     },
     {}, kPopup},
    {"the keyboard going to another program takes the focus from the popup",
     [](KeyRouterTest&, KeyRouter& r) {
       r.FocusRequested(kPopup);
       return r.KeyboardLeft(kMain);
     },
     {{kPopup, false}}, 0},
    {"and coming back gives it to the popup again",
     [](KeyRouterTest&, KeyRouter& r) {
       r.FocusRequested(kPopup);
       r.KeyboardLeft(kMain);
       // The router remembers the popup as the main window's choice while the keyboard is away, so
       // no new request is needed.
       return r.KeyboardEntered(kMain);
     },
     {{kPopup, true}}, kPopup},
    {"a help window the compositor focuses takes the keys from the popup",
     [](KeyRouterTest& t, KeyRouter& r) {
       r.FocusRequested(kPopup);
       t.ShowHelp();
       r.KeyboardLeft(kMain);
       // Only the gain shows here: the popup's loss belongs to the KeyboardLeft step before, whose
       // reports are dropped.
       return r.KeyboardEntered(kHelp);
     },
     {{kHelp, true}}, kHelp},
    {"the popup cannot take the keys from the help window",
     [](KeyRouterTest& t, KeyRouter& r) {
       t.ShowHelp();
       r.KeyboardLeft(kMain);
       r.KeyboardEntered(kHelp);
       return r.FocusRequested(kPopup);
     },
     {}, kHelp},
    {"but gets them when the main window has the keyboard again",
     [](KeyRouterTest& t, KeyRouter& r) {
       t.ShowHelp();
       r.KeyboardLeft(kMain);
       r.KeyboardEntered(kHelp);
       // Refused for now, as in the case before, yet remembered: it takes effect once the main
       // window is entered again.
       r.FocusRequested(kPopup);
       r.KeyboardLeft(kHelp);
       return r.KeyboardEntered(kMain);
     },
     {{kPopup, true}}, kPopup},
    {"a top-level the compositor has not focused is not the program's to focus",
     [](KeyRouterTest& t, KeyRouter& r) {
       t.ShowHelp();
       return r.FocusRequested(kHelp);
     },
     {}, kMain},
    {"a list never takes the focus itself",
     [](KeyRouterTest& t, KeyRouter& r) {
       t.ShowList();
       return r.FocusRequested(kList);
     },
     {}, kMain},
    {"a destroyed popup leaves its keys to the main window",
     [](KeyRouterTest&, KeyRouter& r) {
       r.FocusRequested(kPopup);
       r.Remove(kPopup);
       // This case checks only the target afterwards, so it hands back an empty list to match its
       // empty expectation.
       return FocusReports{};
     },
     {}, kMain},
};

TEST_P(KeyRouteTest, ReportsTheFocusAndRoutesTheKeys) {
  const RouteCase& c = GetParam();
  // The steps must run before KeyTarget is asked, as they bring the router into the state it
  // reads.
  EXPECT_EQ(c.steps(*this, router_), c.reports);
  EXPECT_EQ(router_.KeyTarget(), c.target);
}

INSTANTIATE_TEST_SUITE_P(Routes, KeyRouteTest, ::testing::ValuesIn(kRoutes));

}  // namespace
}  // namespace ui::wl
