/*
 * Checks the text form of GUIDs and the BSTR functions with their owning wrapper Bstr. The GUID
 * tests parse, format and refuse text around one sample value. The BSTR tests cover stored
 * lengths, null strings, failed allocations and who owns the memory after a copy, Detach or Adopt.
 */
#include <gtest/gtest.h>

#include "platform/com/bstr.h"
#include "platform/com/guid.h"

namespace {

constexpr GUID kSample = MakeGuid("840E406A-EAD7-41EC-80D6-88DDCC2C3FCD");

TEST(GuidTest, ParsesEitherCaseAndFormatsUpperCase) {
  // MakeGuid runs at compile time and takes the text without braces, whereas ParseGuid below
  // insists on them.
  static_assert(kSample.Data1 == 0x840E406A && kSample.Data2 == 0xEAD7 && kSample.Data3 == 0x41EC);
  static_assert(kSample.Data4[0] == 0x80 && kSample.Data4[7] == 0xCD);
  EXPECT_EQ(ParseGuid(u"{840e406a-ead7-41ec-80d6-88ddcc2c3fcd}"), kSample);
  EXPECT_EQ(ParseGuid(u"{840E406A-EAD7-41ec-80D6-88ddCC2C3FCD}"), kSample);
  EXPECT_EQ(FormatGuid(kSample), u"{840E406A-EAD7-41EC-80D6-88DDCC2C3FCD}");
  EXPECT_EQ(FormatGuid(GUID{}), u"{00000000-0000-0000-0000-000000000000}");
}

TEST(GuidTest, RefusesOtherShapes) {
  // In order: empty, without braces, one digit short, one too many, a letter in place of a dash, a
  // letter that is no hex digit, and round brackets.
  const char16_t* bad[] = {
      u"",
      u"840E406A-EAD7-41EC-80D6-88DDCC2C3FCD",
      u"{840E406A-EAD7-41EC-80D6-88DDCC2C3FC}",
      u"{840E406A-EAD7-41EC-80D6-88DDCC2C3FCDD}",
      u"{840E406AEEAD7-41EC-80D6-88DDCC2C3FCD}",
      u"{840E406A-EAD7-41EC-80D6-88DDCC2C3FCG}",
      u"(840E406A-EAD7-41EC-80D6-88DDCC2C3FCD)",
  };
  for (const char16_t* text : bad) EXPECT_FALSE(ParseGuid(text).has_value()) << std::u16string(text).size();
}

TEST(BstrTest, LengthPrefixedTerminatedAndNullMeansEmpty) {
  BSTR s = SysAllocString(u"abc");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 3u);
  // Three characters of two bytes each; the terminator is not counted.
  EXPECT_EQ(SysStringByteLen(s), 6u);
  EXPECT_EQ(s[3], 0);
  SysFreeString(s);

  const char16_t withZero[] = {u'a', 0, u'b'};
  // The length is given, so the zero in the middle does not end the string.
  BSTR z = SysAllocStringLen(withZero, 3);
  EXPECT_EQ(SysStringLen(z), 3u);
  EXPECT_EQ(z[2], u'b');
  SysFreeString(z);

  // Without a source the string has the asked length and is filled by the caller; here it reads as
  // zero.
  BSTR zeros = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(zeros[0], 0);
  EXPECT_EQ(SysStringLen(zeros), 2u);
  SysFreeString(zeros);

  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
  EXPECT_TRUE(Bstr().View().empty());
}

TEST(BstrTest, ReallocKeepsTheOldTextWhenTheCopyFails) {
  BSTR s = SysAllocString(u"old");
  {
    // Makes allocations fail until the end of the block, so the later SysReAllocString can
    // succeed.
    ScopedBstrAllocationLimit limit(0);
    EXPECT_EQ(SysAllocString(u"x"), nullptr);
    EXPECT_FALSE(SysReAllocString(&s, u"new"));
  }
  EXPECT_EQ(std::u16string_view(s, SysStringLen(s)), u"old");
  EXPECT_TRUE(SysReAllocString(&s, u"new"));
  EXPECT_EQ(std::u16string_view(s, SysStringLen(s)), u"new");
  SysFreeString(s);
}

TEST(BstrTest, OwningWrapperCopiesAndHandsOver) {
  Bstr a(std::u16string_view(u"text"));
  Bstr b = a;
  EXPECT_NE(a.Get(), b.Get());
  EXPECT_EQ(b.View(), u"text");
  // From here until Adopt, raw is the only owner of the string, and nothing would free it if the
  // test stopped between the two.
  BSTR raw = b.Detach();
  EXPECT_EQ(b.Get(), nullptr);
  Bstr c = Bstr::Adopt(raw);
  EXPECT_EQ(c.View(), u"text");
  *c.Put() = SysAllocString(u"other");
  EXPECT_EQ(c.View(), u"other");
}

}  // namespace
