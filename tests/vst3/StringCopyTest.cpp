/*
 * Checks the copies between UTF-8 text and the fixed-size text fields of the interface: where a
 * text is cut, that it is terminated, and what replaces malformed input.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/vst3/StringCopy.h"

using namespace Steinberg;

namespace {

TEST(StringCopy, Utf16FieldIsCutWholeAndTerminated) {
  struct Case {
    const char* input;
    // Counted in 16-bit units with the terminator included: a capacity of 4 leaves room for "Byp"
    // and the zero.
    std::size_t capacity;
    std::u16string expected;
  };
  const Case cases[] = {
      {"Bypass", 128, u"Bypass"},
      {"Bypass", 4, u"Byp"},
      {"", 8, u""},
      {"a\xC3\xA9z", 8, u"a\u00E9z"},            // two-byte character
      {"\xF0\x9F\x8E\xB5!", 8, u"\U0001F3B5!"},  // surrogate pair
      {"a\xF0\x9F\x8E\xB5", 3, u"a"},            // no room for the pair: not split
      {"a\xFFz", 8, u"a\uFFFDz"},                // stray byte
      {"\xC0\xAF", 8, u"\uFFFD"},                // overlong form
      {"\xE2\x82", 8, u"\uFFFD"},                // cut-off sequence
  };
  for (const Case& c : cases) {
    TChar field[16];
    // A fill without zeros, so that the terminator found below must come from the copy.
    std::fill(std::begin(field), std::end(field), TChar{0x7777});
    copyToUtf16(field, c.capacity, c.input);
    EXPECT_EQ(std::u16string(field), c.expected) << c.input;
  }
}

TEST(StringCopy, Utf16ReadsBackAsUtf8UpToTheTerminatorOrTheField) {
  String128 field;
  copyToUtf16(field, "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB5");
  EXPECT_EQ(fromUtf16(field), "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB5");

  const TChar unterminated[3] = {u'o', u'n', u'!'};
  // The limit ends the reading where no terminator does, so the third character is not taken.
  EXPECT_EQ(fromUtf16(unterminated, 2), "on");
  // Half of a pair has no UTF-8 form and becomes U+FFFD, the bytes EF BF BD.
  const TChar loneSurrogate[2] = {0xD800, 0};
  EXPECT_EQ(fromUtf16(loneSurrogate), "\xEF\xBF\xBD");
}

TEST(StringCopy, Char8FieldIsCutWholeAndTerminated) {
  char8 field[5];
  copyToChar8(field, "Fx");
  EXPECT_STREQ(field, "Fx");
  copyToChar8(field, "Quillfern");
  // Five bytes hold four characters and the terminator.
  EXPECT_STREQ(field, "Quil");
  copyToChar8(field, "abc\xC3\xA9");  // the two-byte character would not fit whole
  EXPECT_STREQ(field, "abc");
}

}  // namespace
