/*
 * Converts text between UTF-8 and UTF-16 by going through whole code points, and cuts UTF-8 to fit
 * 8-bit fields. Decoding towards UTF-16 replaces malformed input, and the way back replaces
 * unpaired surrogates, so neither conversion fails. The 8-bit copy moves bytes unchecked.
 */
#include "platform/vst3/StringCopy.h"

namespace Steinberg {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point from s at i and advances i; malformed or overlong input gives U+FFFD.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so decoding resumes at it: C3 41 gives U+FFFD, then 'A'.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

// Does not check cp; fromUtf16 has already replaced lone surrogates.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

void copyToUtf16(TChar* dst, std::size_t capacity, std::string_view utf8) {
  if (capacity == 0) return;
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = decodeUtf8(utf8, i);
    const std::size_t units = cp >= 0x10000 ? 2 : 1;
    // Keeps one unit for the NUL and stops before a surrogate pair that would only half fit.
    if (n + units > capacity - 1) break;
    if (units == 2) {
      // U+1F600 leaves 0xF600, giving D83D here and DE00 below.
      dst[n++] = static_cast<TChar>(0xD800 + ((cp - 0x10000) >> 10));
      dst[n++] = static_cast<TChar>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      dst[n++] = static_cast<TChar>(cp);
    }
  }
  dst[n] = 0;
}

std::string fromUtf16(const TChar* src, std::size_t capacity) {
  std::string out;
  for (std::size_t i = 0; i < capacity && src[i] != 0; ++i) {
    char32_t cp = src[i];
    // The bound check comes before src[i + 1] is read, as the field may end without a NUL.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < capacity && src[i + 1] >= 0xDC00 && src[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (src[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    appendUtf8(out, cp);
  }
  return out;
}

void copyToChar8(char8* dst, std::size_t capacity, std::string_view utf8) {
  if (capacity == 0) return;
  // With capacity 2, the two bytes C3 A9 start at n = 1 and back off to 0, leaving an empty
  // string.
  std::size_t n = utf8.size() < capacity - 1 ? utf8.size() : capacity - 1;
  // Back off to the start of a character rather than leave half of one.
  if (n < utf8.size()) {
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(dst, utf8.data(), n);
  dst[n] = 0;
}

}  // namespace Steinberg
