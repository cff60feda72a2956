// LazyText: a display text of N units (the terminator included) that is made from its recipe
// when it is first read, then kept until the next Set. A report line stores its values and their
// recipes; only the texts that a list, a label, a balloon, a member or an event reads are ever
// formatted.
//
// The recipe holds everything the text is made of (the value and the settings of the moment it
// was stored: units, formats, the language, whether a date was today), and the text table is read
// as it stood then (its override generation), so a text made late is the text that would have
// been made at once. Recipe: a trivially copyable type with
// `void Make(WCHAR* output, int capacity) const`, given an emptied output.
//
// A new LazyText holds the empty text.
//
// Reading: the conversion to const WCHAR* (or Text()) makes the text if needed. Writing: the
// conversion to WCHAR* and the writable operator[] make the text first, and what the caller then
// writes stands as the text until the next Set or Clear.
//
// Thread: a const read writes the cache, so a LazyText is used on one thread at a time, as the
// records holding it are (the UI thread). Trivially copyable: a copy takes the recipe, the made
// flag and the text, and makes the same text the original would.
#pragma once

#include <type_traits>

#include "core/texttable.h"
#include "platform/win/wintypes.h"

namespace LazyTextTesting {
// When set, every Set makes its text at once, as if no text were made lazily: tests compare the
// texts so made with the texts made when first read. UI thread, like the records.
inline bool MakeAtOnce = false;
}  // namespace LazyTextTesting

template <int N, typename Recipe>
class LazyText {
  static_assert(N > 0);
  static_assert(std::is_trivially_copyable_v<Recipe>);

 public:
  static constexpr int kCapacity = N;

  LazyText() : made_(true) { text_[0] = 0; }

  // The text of this recipe, made when first read.
  void Set(const Recipe& recipe) {
    recipe_ = recipe;
    generation_ = TextOverrideGeneration();
    made_ = false;
    if (LazyTextTesting::MakeAtOnce) {
      text_[0] = 0;
      recipe_.Make(text_, N);
      made_ = true;
    }
  }
  // The empty text (the recipe is kept, unused).
  void Clear() {
    text_[0] = 0;
    made_ = true;
  }

  const WCHAR* Text() const {
    Make();
    return text_;
  }
  // The whole buffer, made (for checks of its termination).
  const WCHAR (&Units() const)[N] {
    Make();
    return text_;
  }
  operator const WCHAR*() const { return Text(); }
  operator WCHAR*() {
    Make();
    return text_;
  }
  WCHAR operator[](int i) const { return Text()[i]; }
  WCHAR& operator[](int i) {
    Make();
    return text_[i];
  }

  bool IsMade() const { return made_; }
  const Recipe& GetRecipe() const { return recipe_; }

 private:
  void Make() const {
    if (made_) return;
    text_[0] = 0;
    if (generation_ == TextOverrideGeneration()) {
      recipe_.Make(text_, N);
    } else {
      const TextsAsOf wordsOfThen(generation_);
      recipe_.Make(text_, N);
    }
    made_ = true;
  }

  Recipe recipe_{};
  int generation_ = 0;  // the text table's override generation when the recipe was stored
  mutable bool made_;
  mutable WCHAR text_[N];
};
