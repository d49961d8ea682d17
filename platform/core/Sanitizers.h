#pragma once
// UI_ADDRESS_SANITIZER is defined in a build with the address sanitizer. GCC says so one way,
// clang before version 17 another.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UI_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(UI_ADDRESS_SANITIZER)
#define UI_ADDRESS_SANITIZER
#endif
