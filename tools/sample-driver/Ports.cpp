// Port access, absolute and relative to a card's ports. Without hardware a read sees an
// undriven bus (all bits set) and a write goes nowhere.

#include <cstdint>

extern "C" {

std::uint8_t InPortB(std::uint32_t) { return 0xFF; }
void OutPortB(std::uint32_t, std::uint8_t) {}
std::uint16_t InPort(std::uint32_t) { return 0xFFFF; }
void OutPort(std::uint32_t, std::uint16_t) {}
std::uint32_t InPortL(std::uint32_t) { return 0xFFFFFFFF; }
void OutPortL(std::uint32_t, std::uint32_t) {}
std::uint32_t InPortDWord(std::uint32_t) { return 0xFFFFFFFF; }
void OutPortDWord(std::uint32_t, std::uint32_t) {}

std::uint8_t RelInPortB(std::int32_t, std::uint32_t) { return 0xFF; }
void RelOutPortB(std::int32_t, std::uint32_t, std::uint8_t) {}
std::uint16_t RelInPort(std::int32_t, std::uint32_t) { return 0xFFFF; }
void RelOutPort(std::int32_t, std::uint32_t, std::uint16_t) {}
std::uint32_t RelInPortL(std::int32_t, std::uint32_t) { return 0xFFFFFFFF; }
void RelOutPortL(std::int32_t, std::uint32_t, std::uint32_t) {}
std::uint32_t RelInPortDWord(std::int32_t, std::uint32_t) { return 0xFFFFFFFF; }
void RelOutPortDWord(std::int32_t, std::uint32_t, std::uint32_t) {}

}  // extern "C"
