// A display text made when first read takes the words the text table held when its value was
// stored, also when the host replaced them in between. Overrides cannot be undone in a process,
// so these tests have their own binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/numbertext.h"
#include "core/texttable.h"
#include "vehicledata/lazytext.h"

namespace {

// A duration with its words, and the cable error's text before it when asked.
struct DurationRecipe {
  int seconds;
  bool cableError;
  void Make(WCHAR* output, int capacity) const {
    std::u16string text = cableError ? TextLookup(ENGLISH, TextKey::KABLO_BAGLANTI_HATASI) : u"";
    WCHAR duration[64];
    FormatDuration(duration, 64, seconds, false, ENGLISH);
    text += duration;
    text.resize(std::min<size_t>(text.size(), static_cast<size_t>(capacity - 1)));
    std::char_traits<char16_t>::copy(output, text.c_str(), text.size() + 1);
  }
};
using DurationText = LazyText<64, DurationRecipe>;

std::u16string S(const WCHAR* text) { return text; }

TEST(LazyTextOverrides, ATextMadeLateHasTheWordsOfWhenItsValueWasStored) {
  DurationText storedBefore, copiedBefore, storedAfter, setAgain;
  const DurationRecipe cable{75, true}, plain{3661, false};
  storedBefore.Set(cable);
  setAgain.Set(plain);
  LazyTextTesting::MakeAtOnce = true;
  DurationText atOnce;
  atOnce.Set(cable);
  LazyTextTesting::MakeAtOnce = false;
  copiedBefore = storedBefore;
  ASSERT_FALSE(storedBefore.IsMade());

  ASSERT_TRUE(SetTextOverride(u"KABLO_BAGLANTI_HATASI", u"Wire fault "));
  ASSERT_TRUE(SetTextOverride(u"saniye_sn", u"s"));
  ASSERT_TRUE(SetTextOverride(u"dak_dakika", u"m"));
  storedAfter.Set(cable);
  setAgain.Set(plain);

  EXPECT_EQ(S(storedBefore), S(atOnce)) << "read after the replacement, stored before it";
  EXPECT_EQ(S(copiedBefore), S(atOnce)) << "a copy keeps the words of its original";
  EXPECT_EQ(S(storedAfter), u"Wire fault 1 m 15 s");
  EXPECT_EQ(S(setAgain), u"1 hr 1 m") << "a value stored again takes the new words";
}

}  // namespace
