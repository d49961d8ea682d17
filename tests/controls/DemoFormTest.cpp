// The demo form: every standard control on one form, all painted without a complaint.

#include <set>

#include "AppFixture.h"
#include "demo/DemoForm.h"

namespace ui::test {
namespace {

class DemoFormTest : public AppTest {};

TEST_F(DemoFormTest, HoldsEveryStandardControlAndPaintsThem) {
  TForm* form = app_->CreateForm<TForm>();
  BuildDemoForm(form);
  form->Show();
  form->SetFocus();
  Idle();
  std::set<std::string> classes;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    classes.insert(std::string(form->Components(i)->ClassName()));
  }
  for (const char* name : {"TLabel", "TButton", "TCheckBox", "TRadioButton", "TMemo", "TRichEdit",
                           "TComboBox", "TStatusBar", "TImage", "TPanel"}) {
    EXPECT_EQ(classes.count(name), 1u) << name;
  }
  EXPECT_TRUE(reports_.empty());
  const auto* surface = backend_->Find(form->Surface());
  ASSERT_NE(surface, nullptr);
  EXPECT_GT(surface->presents, 0);
  // The status bar ended at the bottom, below everything else.
  auto* status = dynamic_cast<TControl*>(form->FindComponent("StatusBar"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->Top() + status->Height(), form->ClientHeight());
}

}  // namespace
}  // namespace ui::test
