/*
 * Feeds texts to IniFile and checks what GetInt then returns for a section and key. The rows of
 * the first test share the default 42, so an expected 42 means that the entry was not found or its
 * value not accepted. The second test probes the longest section and key names that can still be
 * found. The last one covers inputs that loading refuses, after which a lookup gives the default.
 */
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "core/inisettings.h"
#include "platform/win/codepage.h"

namespace {

// The text is a std::string because one row holds a zero byte, which a plain C string would end
// at. Section and key may be null.
struct GetIntCase {
  const char* name;
  std::string file;
  const char16_t* section;
  const char16_t* key;
  int expected;  // with the default 42
};

TEST(IniFileTest, GetIntTable) {
  const std::string base = "[MapView]\r\nShowTrace=1\r\n[LVOnline]\r\nAddress=1\r\n";
  // A value counts as a whole or not at all: "12a" gives the default, not 12. One leading minus is
  // allowed, a plus or a blank is not. Numbers out of range clamp, so 63 nines give INT_MAX, but a
  // value of 64 digits is refused and gives 42.
  const GetIntCase cases[] = {
      {"plain", base, u"MapView", u"ShowTrace", 1},
      {"blank before the digit", "[S]\nk= 1\n", u"S", u"k", 42},
      {"blank after the digit", "[S]\nk=1 \n", u"S", u"k", 42},
      {"plus sign", "[S]\nk=+1\n", u"S", u"k", 42},
      {"minus alone reads 0", "[S]\nk=-\n", u"S", u"k", 0},
      {"negative", "[S]\nk=-12\n", u"S", u"k", -12},
      {"empty value", "[S]\nk=\n", u"S", u"k", 42},
      {"letters", "[S]\nk=12a\n", u"S", u"k", 42},
      {"minus then letters", "[S]\nk=-a\n", u"S", u"k", 42},
      {"missing key", base, u"MapView", u"Address", 42},
      {"key in another section only", base, u"LVOnline", u"ShowTrace", 42},
      {"key found in its own later section", base, u"LVOnline", u"Address", 1},
      {"missing section", base, u"RHMapView", u"ShowTrace", 42},
      {"no final line break", "[RHListView]\r\nRHFilter=0", u"RHListView", u"RHFilter", 0},
      {"CR-only lines", "[S]\ra=1\rk=7\r[T]\rk=8", u"S", u"k", 7},
      {"CR-only lines, second section", "[S]\ra=1\rk=7\r[T]\rk=8", u"T", u"k", 8},
      {"LF-only lines", "[S]\nk=5\n", u"S", u"k", 5},
      {"byte-order mark", "\xEF\xBB\xBF[S]\r\nk=3\r\n", u"S", u"k", 3},
      {"byte-order mark before an entry line", "\xEF\xBB\xBFk=3\n[S]\nk=4\n", u"S", u"k", 4},
      {"key must start a line", "[S]\nxk=1\n", u"S", u"k", 42},
      {"key must be followed by =", "[S]\nkk=1\n", u"S", u"k", 42},
      {"case-sensitive key", "[S]\nK=1\n", u"S", u"k", 42},
      {"case-sensitive section", "[s]\nk=1\n", u"S", u"k", 42},
      {"first of two sections", "[S]\nk=1\n[S]\nk=2\n", u"S", u"k", 1},
      {"overflow clamps up", "[S]\nk=99999999999999\n", u"S", u"k", INT_MAX},
      {"overflow clamps down", "[S]\nk=-99999999999999\n", u"S", u"k", INT_MIN},
      {"int32 limits", "[S]\na=2147483647\nk=-2147483648\n", u"S", u"k", INT_MIN},
      {"63 digits", "[S]\nk=" + std::string(63, '9') + "\n", u"S", u"k", INT_MAX},
      {"64 units is too long", "[S]\nk=" + std::string(64, '1') + "\n", u"S", u"k", 42},
      {"empty key reads a line starting with =", "[S]\n=9\n", u"S", u"", 9},
      {"null key too", "[S]\n=9\n", u"S", nullptr, 9},
      {"empty section name", "[]\nk=1\n", u"", u"k", 42},
      {"null section name", "[S]\nk=1\n", nullptr, u"k", 42},
      {"zero byte ends the text", std::string("[S]\nk=1\0\nj=2\n", 13), u"S", u"j", 42},
      {"non-ASCII key", "[NodeAttrLabel]\n\xC3\x87\xC4\xB1kt\xC4\xB1=1\n", u"NodeAttrLabel", u"\u00C7\u0131kt\u0131", 1},
  };
  // Each row gets an IniFile of its own, so no text carries over from the row before.
  for (const auto& c : cases) {
    IniFile file;
    ASSERT_TRUE(file.LoadBytes(c.file.data(), c.file.size())) << c.name;
    EXPECT_EQ(file.GetInt(c.section, c.key, 42), c.expected) << c.name;
  }
}

// The longer name is present in the text with the value 2. Reading 42 for it therefore shows that
// the lookup gave up; a name cut to 125 units would have found the 1.
TEST(IniFileTest, PatternLimits) {
  std::string section(125, 's');  // "[" + 125 + "]" = 127 units
  std::string text = "[" + section + "]\nk=1\n[" + section + "s]\nk=2\n";
  IniFile file;
  ASSERT_TRUE(file.LoadBytes(text.data(), text.size()));
  EXPECT_EQ(file.GetInt(FromUtf8(section).c_str(), u"k", 42), 1);
  EXPECT_EQ(file.GetInt(FromUtf8(section + "s").c_str(), u"k", 42), 42);
  std::string key(125, 'k');  // LF + 125 + "=" = 127 units
  text = "[S]\n" + key + "=1\n" + key + "k=2\n";
  // Loading again replaces the text held before, which had no section S.
  ASSERT_TRUE(file.LoadBytes(text.data(), text.size()));
  EXPECT_EQ(file.GetInt(u"S", FromUtf8(key).c_str(), 42), 1);
  EXPECT_EQ(file.GetInt(u"S", FromUtf8(key + "k").c_str(), 42), 42);
}

TEST(IniFileTest, RefusedTexts) {
  // In the third text the zero byte comes first, so nothing is left to read; the length 9 keeps
  // the bytes behind it in the string. The last two hold a readable k=1 or section line, yet one
  // bad sequence refuses the whole text.
  const std::string refused[] = {
      "",
      "\xEF\xBB\xBF",
      std::string("\0[S]\nk=1\n", 9),
      "[S]\nk=1\n\xC3(\n",  // invalid UTF-8
      "[S]\nk=\xED\xA0\x80\n",  // an encoded surrogate
  };
  for (const auto& bytes : refused) {
    IniFile file;
    EXPECT_FALSE(file.LoadBytes(bytes.data(), bytes.size()));
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(file.GetInt(u"S", u"k", 42), 42);
  }
  IniFile file;
  EXPECT_FALSE(file.Load(nullptr));
  EXPECT_FALSE(file.Load(u"/nonexistent/drovikan.ini"));
  // A load that succeeds comes first, so that Free has a text to drop and k falls back from 1 to
  // 42.
  ASSERT_TRUE(file.LoadBytes("[S]\nk=1\n", 8));
  file.Free();
  EXPECT_EQ(file.GetInt(u"S", u"k", 42), 42);
}

}  // namespace
