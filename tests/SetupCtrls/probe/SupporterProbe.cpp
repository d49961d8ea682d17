// Starts a settings program's main form on the headless window system, with a setup supporter
// that counts the installed cards through whatever CARDDRV.dll the binding finds beside this
// executable, and reports what the start left on screen. The binding keeps its library for
// the life of the process, so every start needs a process of its own.
//
// Arguments: options, then the text the card-string handler answers for each card index
// (an index past them answers "extra").
//   --name-b      the board name is CardNameB ("TRV-8D-S") instead of CardNameA ("TRV-8D")
//   --no-series   bSeries off
//   --no-handler  no card-string handler at all
// Report lines:
//   header=<header label>
//   list=<card list caption, or - without a card list>
//   memo=<card list lines joined by |, or - without a card list>
//   file=<captions under &File joined by |>
//   asked=<card indexes asked, joined by ,>
//   driver=<loaded|none>  whether a CARDDRV.dll is mapped into the process

#include <link.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SetupCtrls/SetupSupporter.h"
#include "SetupCtrls/SupporterWindows.h"
#include "backend/headless/HeadlessBackend.h"
#include "controls/Application.h"
#include "controls/Label.h"
#include "controls/Menus.h"

using namespace ui;

namespace {

struct Options {
  bool nameB = false;
  bool series = true;
  bool handler = true;
  std::vector<std::string> cards;
};

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--name-b") {
      options.nameB = true;
    } else if (arg == "--no-series") {
      options.series = false;
    } else if (arg == "--no-handler") {
      options.handler = false;
    } else {
      options.cards.push_back(arg);
    }
  }
  return options;
}

bool DriverMapped() {
  bool mapped = false;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* found) {
        if (info->dlpi_name != nullptr &&
            std::filesystem::path(info->dlpi_name).filename() == "CARDDRV.dll") {
          *static_cast<bool*>(found) = true;
        }
        return 0;
      },
      &mapped);
  return mapped;
}

std::string Join(const std::vector<std::string>& parts, const char* separator) {
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) joined += (i > 0 ? separator : "") + parts[i];
  return joined;
}

TMainMenu* MakeMenu(TForm& form) {
  auto* menu = new TMainMenu(&form);
  auto* file = new TMenuItem(&form);
  file->SetCaption("&File");
  menu->Items()->Add(file);
  auto* exit = new TMenuItem(file);
  exit->SetCaption("E&xit");
  file->Add(exit);
  form.SetMenu(menu);
  return menu;
}

void Report(const TSetupSupporter& supporter, const TMainMenu& menu,
            const std::vector<std::string>& asked) {
  std::printf("header=%s\n", supporter.HeaderLabel()->Caption().c_str());
  TPCIForm* list = supporter.PCIForm();
  std::printf("list=%s\n", list != nullptr ? list->Caption().c_str() : "-");
  std::printf("memo=%s\n",
              list != nullptr ? Join(list->PCIMemo->Lines()->Items(), "|").c_str() : "-");
  std::vector<std::string> file;
  TMenuItem* fileItem = menu.Items()->Items(0);
  for (int i = 0; i < fileItem->Count(); ++i) file.push_back(fileItem->Items(i)->Caption());
  std::printf("file=%s\n", Join(file, "|").c_str());
  std::printf("asked=%s\n", Join(asked, ",").c_str());
  std::printf("driver=%s\n", DriverMapped() ? "loaded" : "none");
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ReadOptions(argc, argv);
  TApplication app(std::make_unique<HeadlessBackend>());
  auto* form = app.CreateForm<TForm>();
  TMainMenu* menu = MakeMenu(*form);
  auto* supporter = new TSetupSupporter(form);
  supporter->SetCompanyName("Travane");
  supporter->SetCardNameA("TRV-8D");
  supporter->SetCardNameB("TRV-8D-S");
  supporter->SetUseCardNameB(options.nameB);
  supporter->SetbSeries(options.series);
  std::vector<std::string> asked;
  if (options.handler) {
    supporter->OnGetCardString = [&](TObject*, std::int32_t index) {
      asked.push_back(std::to_string(index));
      const auto at = static_cast<size_t>(index);
      return at < options.cards.size() ? options.cards[at] : std::string("extra");
    };
  }
  form->Show();
  supporter->StartUp();
  app.ProcessMessages();
  Report(*supporter, *menu, asked);
  return 0;
}
