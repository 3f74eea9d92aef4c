#pragma once
// Copies between our UTF-8 strings and the interface's fixed-size text fields. Every copy is cut to
// the field and always NUL-terminated; a cut never splits a character.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/vst3/Types.h"

namespace Steinberg {

// Writes utf8 as UTF-16 into dst[capacity]; malformed bytes become U+FFFD. [any thread]
void copyToUtf16(TChar* dst, std::size_t capacity, std::string_view utf8);
// Returns the UTF-8 form of the UTF-16 text in src[capacity] up to its NUL. [any thread]
std::string fromUtf16(const TChar* src, std::size_t capacity);
// Writes utf8 into the 8-bit field dst[capacity]. [any thread]
void copyToChar8(char8* dst, std::size_t capacity, std::string_view utf8);

// The same for fields declared as arrays, which carry their own capacity.
template <std::size_t N>
void copyToUtf16(TChar (&dst)[N], std::string_view utf8) {
  copyToUtf16(dst, N, utf8);
}
template <std::size_t N>
std::string fromUtf16(const TChar (&src)[N]) {
  return fromUtf16(src, N);
}
template <std::size_t N>
void copyToChar8(char8 (&dst)[N], std::string_view utf8) {
  copyToChar8(dst, N, utf8);
}

}  // namespace Steinberg
