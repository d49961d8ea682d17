#pragma once
// The maker's card driver library, bound at run time. It is not part of the system and is only
// needed when the setup supporter counts the installed boards, so a machine without it must
// still run the programs. One address per export, named after it; an address stays empty while
// the library lacks that name.

#include <cstdint>

// The number of the maker's boards the driver finds installed; 0 or less means none.
using GetNumCardsFn = std::int32_t (*)();
// The programs never call the other exports, so their signatures do not matter here: only
// whether the library has them, which decides CardDriverReady.
using CardDriverEntry = void (*)();

extern GetNumCardsFn GetNumCards;
extern CardDriverEntry QueryCardInfo;
extern CardDriverEntry QueryBARBase;
extern CardDriverEntry WaitForIRQ;
extern CardDriverEntry COSWaitForIRQ;
extern CardDriverEntry WDGHandleIRQ;
extern CardDriverEntry AbortRequest;
extern CardDriverEntry CloseCard;
extern CardDriverEntry WDGInit;
extern CardDriverEntry WDGSetTimeout;
extern CardDriverEntry WDGSetResetDuration;
extern CardDriverEntry WDGPet;
extern CardDriverEntry WDGReadTemp;
extern CardDriverEntry WDGReadStatus;
extern CardDriverEntry WDGStart;
extern CardDriverEntry WDGStop;
extern CardDriverEntry EmergencyReboot;
extern CardDriverEntry InPortB;
extern CardDriverEntry OutPortB;
extern CardDriverEntry InPort;
extern CardDriverEntry OutPort;
extern CardDriverEntry InPortL;
extern CardDriverEntry OutPortL;
extern CardDriverEntry InPortDWord;
extern CardDriverEntry OutPortDWord;
extern CardDriverEntry RelInPortB;
extern CardDriverEntry RelOutPortB;
extern CardDriverEntry RelInPort;
extern CardDriverEntry RelOutPort;
extern CardDriverEntry RelInPortL;
extern CardDriverEntry RelOutPortL;
extern CardDriverEntry RelInPortDWord;
extern CardDriverEntry RelOutPortDWord;

// True once a load found every export of the driver.
extern bool CardDriverReady;

// Loads the library (see ui::LoadLibrary for where it is looked for) and binds its exports,
// unless an earlier call made the driver ready; after a failed or incomplete load the next call
// tries again. Nothing is shown when the library is missing.
void LoadCardDriver();
