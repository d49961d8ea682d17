#include "LLCARDDRV/LLCARDDRV.h"

#include <type_traits>

#include "os/SharedLibrary.h"

GetNumCardsFn GetNumCards = nullptr;
CardDriverEntry QueryCardInfo = nullptr;
CardDriverEntry QueryBARBase = nullptr;
CardDriverEntry WaitForIRQ = nullptr;
CardDriverEntry COSWaitForIRQ = nullptr;
CardDriverEntry WDGHandleIRQ = nullptr;
CardDriverEntry AbortRequest = nullptr;
CardDriverEntry CloseCard = nullptr;
CardDriverEntry WDGInit = nullptr;
CardDriverEntry WDGSetTimeout = nullptr;
CardDriverEntry WDGSetResetDuration = nullptr;
CardDriverEntry WDGPet = nullptr;
CardDriverEntry WDGReadTemp = nullptr;
CardDriverEntry WDGReadStatus = nullptr;
CardDriverEntry WDGStart = nullptr;
CardDriverEntry WDGStop = nullptr;
CardDriverEntry EmergencyReboot = nullptr;
CardDriverEntry InPortB = nullptr;
CardDriverEntry OutPortB = nullptr;
CardDriverEntry InPort = nullptr;
CardDriverEntry OutPort = nullptr;
CardDriverEntry InPortL = nullptr;
CardDriverEntry OutPortL = nullptr;
CardDriverEntry InPortDWord = nullptr;
CardDriverEntry OutPortDWord = nullptr;
CardDriverEntry RelInPortB = nullptr;
CardDriverEntry RelOutPortB = nullptr;
CardDriverEntry RelInPort = nullptr;
CardDriverEntry RelOutPort = nullptr;
CardDriverEntry RelInPortL = nullptr;
CardDriverEntry RelOutPortL = nullptr;
CardDriverEntry RelInPortDWord = nullptr;
CardDriverEntry RelOutPortDWord = nullptr;
bool CardDriverReady = false;

namespace {

// Binds every export in the driver's own order; true when none is missing.
bool BindExports(void* library) {
  bool complete = true;
  auto bind = [library, &complete](const char* name, auto& entry) {
    // POSIX guarantees that an address from dlsym converts to a function pointer.
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(
        ui::GetProcAddress(library, name));
    complete = complete && entry != nullptr;
  };
  bind("GetNumCards", GetNumCards);
  bind("QueryCardInfo", QueryCardInfo);
  bind("QueryBARBase", QueryBARBase);
  bind("WaitForIRQ", WaitForIRQ);
  bind("COSWaitForIRQ", COSWaitForIRQ);
  bind("WDGHandleIRQ", WDGHandleIRQ);
  bind("AbortRequest", AbortRequest);
  bind("CloseCard", CloseCard);
  bind("WDGInit", WDGInit);
  bind("WDGSetTimeout", WDGSetTimeout);
  bind("WDGSetResetDuration", WDGSetResetDuration);
  bind("WDGPet", WDGPet);
  bind("WDGReadTemp", WDGReadTemp);
  bind("WDGReadStatus", WDGReadStatus);
  bind("WDGStart", WDGStart);
  bind("WDGStop", WDGStop);
  bind("EmergencyReboot", EmergencyReboot);
  bind("InPortB", InPortB);
  bind("OutPortB", OutPortB);
  bind("InPort", InPort);
  bind("OutPort", OutPort);
  bind("InPortL", InPortL);
  bind("OutPortL", OutPortL);
  bind("InPortDWord", InPortDWord);
  bind("OutPortDWord", OutPortDWord);
  bind("RelInPortB", RelInPortB);
  bind("RelOutPortB", RelOutPortB);
  bind("RelInPort", RelInPort);
  bind("RelOutPort", RelOutPort);
  bind("RelInPortL", RelInPortL);
  bind("RelOutPortL", RelOutPortL);
  bind("RelInPortDWord", RelInPortDWord);
  bind("RelOutPortDWord", RelOutPortDWord);
  return complete;
}

}  // namespace

void LoadCardDriver() {
  if (CardDriverReady) return;
  void* library = ui::LoadLibrary("CARDDRV.dll");
  if (library == nullptr) return;
  CardDriverReady = BindExports(library);
}
