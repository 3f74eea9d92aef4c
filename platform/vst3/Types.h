#pragma once
// Scalar types, result codes and identifiers of the VST3 binary interface on x86_64 Linux.
// Every width here is fixed by the interface: hosts compiled elsewhere read these bytes.

#include <cstdint>
#include <cstring>

namespace Steinberg {

using int8 = char;
using uint8 = std::uint8_t;
using uchar = unsigned char;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using TSize = int64;
using tresult = int32;
using TBool = uint8;  // one byte on the wire, never C++ bool or int
using TPtrInt = uint64;
using char8 = char;
using char16 = char16_t;
using TChar = char16;  // UTF-16 code unit; wchar_t would be 4 bytes here
using String128 = TChar[128];
using CString = const char8*;
using FIDString = const char8*;
using TUID = char[16];
using UCoord = int32;

// Linux builds are not COM-compatible, so these differ from the Windows values.
enum : tresult {
  kNoInterface = -1,
  kResultOk = 0,
  kResultTrue = kResultOk,
  kResultFalse = 1,
  kInvalidArgument = 2,
  kNotImplemented = 3,
  kInternalError = 4,
  kNotInitialized = 5,
  kOutOfMemory = 6,
};

namespace detail {
constexpr char uidByte(uint32 word, int shift) { return static_cast<char>((word >> shift) & 0xFFu); }
}  // namespace detail

// The 16 bytes of an identifier given as four words: on Linux each word is stored most significant
// byte first, the words in order, so the bytes read like the 32 hex digits of the words.
template <uint32 l1, uint32 l2, uint32 l3, uint32 l4>
inline constexpr TUID uidFromWords = {
    detail::uidByte(l1, 24), detail::uidByte(l1, 16), detail::uidByte(l1, 8), detail::uidByte(l1, 0),
    detail::uidByte(l2, 24), detail::uidByte(l2, 16), detail::uidByte(l2, 8), detail::uidByte(l2, 0),
    detail::uidByte(l3, 24), detail::uidByte(l3, 16), detail::uidByte(l3, 8), detail::uidByte(l3, 0),
    detail::uidByte(l4, 24), detail::uidByte(l4, 16), detail::uidByte(l4, 8), detail::uidByte(l4, 0)};

// Identifiers hold zero bytes: compare all 16, never as C strings. [any thread]
inline bool uidEqual(const char* a, const char* b) { return std::memcmp(a, b, sizeof(TUID)) == 0; }

}  // namespace Steinberg
