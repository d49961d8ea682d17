// The request to show maximised that a starting program passes on: read once from the
// environment and removed there, and applied to the main form's first showing whatever the
// form's own state.

#include <cstdlib>
#include <optional>
#include <string>

#include "controls/AppFixture.h"
#include "controls/Form.h"
#include "program/ProgramMain.h"

namespace ui::test {
namespace {

struct EntryCase {
  const char* label;
  std::optional<std::string> value;
  TShowRequest request;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.label; }

class ShowRequestEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ShowRequestEntryTest, IsReadOnceAndLeavesTheEnvironment) {
  const EntryCase& c = GetParam();
  if (c.value) {
    setenv("UI_SHOW_WINDOW", c.value->c_str(), 1);
  } else {
    unsetenv("UI_SHOW_WINDOW");
  }
  EXPECT_EQ(TakeShowRequest(), c.request);
  EXPECT_EQ(std::getenv("UI_SHOW_WINDOW"), nullptr) << "the entry would reach grandchildren";
  EXPECT_EQ(TakeShowRequest(), TShowRequest::AsDesigned) << "read a second time";
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ShowRequestEntryTest,
    ::testing::Values(EntryCase{"Maximized", "maximized", TShowRequest::Maximized},
                      EntryCase{"Absent", std::nullopt, TShowRequest::AsDesigned},
                      EntryCase{"Empty", "", TShowRequest::AsDesigned},
                      EntryCase{"OtherWord", "normal", TShowRequest::AsDesigned},
                      EntryCase{"OtherCase", "MAXIMIZED", TShowRequest::AsDesigned}),
    [](const auto& param) { return std::string(param.param.label); });

class ShowRequestFormTest : public AppTest {
 protected:
  TForm* NormalMainForm() {
    backend_->SetScreenSize({1024, 768});
    TForm* form = app_->CreateForm<TForm>();
    form->SetPosition(poScreenCenter);
    form->SetBounds(10, 10, 300, 200);
    return form;
  }
};

TEST_F(ShowRequestFormTest, AMaximisedRequestMaximisesANormalMainForm) {
  TForm* form = NormalMainForm();
  ApplyShowRequest(*app_, TShowRequest::Maximized);
  form->Show();
  Idle();
  EXPECT_EQ(form->WindowState(), wsMaximized);
  EXPECT_EQ(form->BoundsRect(), Bounds(0, 0, 1024, 768));
}

TEST_F(ShowRequestFormTest, WithoutARequestTheFormShowsAsDesigned) {
  TForm* form = NormalMainForm();
  ApplyShowRequest(*app_, TShowRequest::AsDesigned);
  form->Show();
  Idle();
  EXPECT_EQ(form->WindowState(), wsNormal);
  EXPECT_EQ(form->BoundsRect(), Bounds((1024 - 300) / 2, (768 - 200) / 2, 300, 200));
}

TEST_F(ShowRequestFormTest, OnlyTheMainFormFollowsTheRequest) {
  TForm* main = NormalMainForm();
  TForm* second = app_->CreateForm<TForm>();
  ApplyShowRequest(*app_, TShowRequest::Maximized);
  EXPECT_EQ(main->WindowState(), wsMaximized);
  EXPECT_EQ(second->WindowState(), wsNormal);
}

}  // namespace
}  // namespace ui::test
