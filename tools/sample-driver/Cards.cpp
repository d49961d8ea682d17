// Finding the boards and talking to them. Without hardware every call about a card fails.

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::int32_t kNoSuchCard = -1;

}  // namespace

extern "C" {

// Read at every call, so one process can see the count change.
std::int32_t GetNumCards() {
  const char* text = std::getenv("SAMPLE_CARDDRV_COUNT");
  if (text == nullptr) return 0;
  std::int32_t count = 0;
  const char* end = text + std::strlen(text);
  auto [stop, error] = std::from_chars(text, end, count);
  return error == std::errc() && stop == end ? count : 0;
}

std::int32_t QueryCardInfo(std::int32_t, void*) { return kNoSuchCard; }
std::uint32_t QueryBARBase(std::int32_t, std::int32_t) { return 0; }
std::int32_t WaitForIRQ(std::int32_t, std::uint32_t) { return kNoSuchCard; }
std::int32_t COSWaitForIRQ(std::int32_t, std::uint32_t) { return kNoSuchCard; }
std::int32_t AbortRequest(std::int32_t) { return kNoSuchCard; }
std::int32_t CloseCard(std::int32_t) { return kNoSuchCard; }

}  // extern "C"
