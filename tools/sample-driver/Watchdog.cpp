// The boards' watchdog. Without hardware there is no watchdog to arm, feed or read.

#include <cstdint>

namespace {

constexpr std::int32_t kNoSuchCard = -1;

}  // namespace

extern "C" {

std::int32_t WDGHandleIRQ(std::int32_t) { return kNoSuchCard; }
std::int32_t WDGInit(std::int32_t) { return kNoSuchCard; }
std::int32_t WDGSetTimeout(std::int32_t, std::uint32_t) { return kNoSuchCard; }
std::int32_t WDGSetResetDuration(std::int32_t, std::uint32_t) { return kNoSuchCard; }
std::int32_t WDGPet(std::int32_t) { return kNoSuchCard; }
std::int32_t WDGReadTemp(std::int32_t) { return kNoSuchCard; }
std::int32_t WDGReadStatus(std::int32_t) { return kNoSuchCard; }
std::int32_t WDGStart(std::int32_t) { return kNoSuchCard; }
std::int32_t WDGStop(std::int32_t) { return kNoSuchCard; }
std::int32_t EmergencyReboot() { return kNoSuchCard; }

}  // extern "C"
