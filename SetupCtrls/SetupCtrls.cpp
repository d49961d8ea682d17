#include "SetupCtrls/SetupCtrls.h"

void RegisterSetupControls() {
  ui::RegisterClass(TBoardImage::StaticClass());
  ui::RegisterClass(TBoardHighlight::StaticClass());
  ui::RegisterClass(TRadioPanel::StaticClass());
  ui::RegisterClass(TSetupSupporter::StaticClass());
  ui::RegisterClass(TTwoJumper::StaticClass());
  ui::RegisterClass(TThreeJumper::StaticClass());
}
