#include "Setupu.h"

#include "controls/Dialogs.h"
#include "os/ProgramFolder.h"
#include "os/ProgramStart.h"

namespace ui {

UI_DEFINE_CLASS(TForm1, TForm) {
  c.Method("FormCreate", &TForm1::FormCreate);
  c.Method("Panel1MouseDown", &TForm1::Panel1MouseDown);
  c.Method("Panel1MouseUp", &TForm1::Panel1MouseUp);
  c.Method("Panel2MouseDown", &TForm1::Panel2MouseDown);
  c.Method("Panel2MouseUp", &TForm1::Panel2MouseUp);
}

namespace {

// WinExec answers above this when the program started, an error code otherwise.
constexpr unsigned kLastErrorCode = 31;

// Why a start failed, in words a user can act on.
std::string FailureReason(unsigned error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: {
      const std::string folder = ProgramFolder();
      return folder.empty() ? "it is missing." : "it is missing from the folder " + folder + ".";
    }
    case ERROR_ACCESS_DENIED: return "it is not executable (permission denied).";
    case ERROR_BAD_FORMAT: return "it is not a program that can be run.";
    default: return "the system could not start another program.";
  }
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {}

void TForm1::Loaded() {
  TForm::Loaded();
  Panel1 = PublishedComponent<TPanel>(*this, "Panel1");
  Image1 = PublishedComponent<TImage>(*this, "Image1");
  Panel2 = PublishedComponent<TPanel>(*this, "Panel2");
  Image2 = PublishedComponent<TImage>(*this, "Image2");
  Memo1 = PublishedComponent<TMemo>(*this, "Memo1");
}

void TForm1::FormCreate(TObject*) {
  TStrings& lines = *Memo1->Lines();
  lines.Clear();
  lines.Add("Select which type of card to set up.");
  lines.Add("The top image is for the large model.  The bottom image is for the low-profile "
            "model.");
  lines.Add("This program will execute the appropriate settings program when you click the "
            "card's image.");
  lines.Add("If there is an error, you can manually run BoardAidFull.exe for the large model, or "
            "BoardAidSlim.exe for the low-profile model.");
}

void TForm1::Panel1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  Panel1->SetBevelOuter(bvLowered);
}

void TForm1::Panel1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  StartSettingsProgram(*Panel1, "BoardAidFull.exe");
}

void TForm1::Panel2MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  Panel2->SetBevelOuter(bvLowered);
}

void TForm1::Panel2MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  StartSettingsProgram(*Panel2, "BoardAidSlim.exe");
}

void TForm1::StartSettingsProgram(TPanel& panel, const char* fileName) {
  unsigned result = WinExec(fileName, SW_SHOWMAXIMIZED);
  panel.SetBevelOuter(bvRaised);
  if (result > kLastErrorCode) {
    Close();
    return;
  }
  // Without a word the user would see nothing happen and click again.
  MessageBox(std::string(fileName) + " could not be started: " + FailureReason(result),
             Caption(), MB_OK | MB_ICONERROR);
}

}  // namespace ui
