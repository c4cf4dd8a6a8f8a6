#pragma once

// TULK_ADDRESS_SANITIZER is defined in the builds with the address sanitizer (gcc and clang tell
// it in different ways): its allocator stands in front of the C library's there, and answers
// for it.
#if defined(__SANITIZE_ADDRESS__)
#define TULK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TULK_ADDRESS_SANITIZER 1
#endif
#endif
