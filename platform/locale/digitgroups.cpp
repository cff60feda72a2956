#include "platform/locale/digitgroups.h"

#include <charconv>

namespace {

// The group sizes of a number form.
class GroupSizes {
 public:
  explicit GroupSizes(UINT grouping) {
    char text[16];
    const char* end = std::to_chars(text, text + sizeof text, grouping).ptr;
    for (const char* p = text; p < end && count_ < kMaxSizes; ++p) {
      if (*p == '0') {
        repeatLast_ = false;
        break;
      }
      sizes_[count_++] = *p - '0';
    }
  }
  // The size of group g (0 is next to the decimal point); 0 past the last group.
  int Size(int g) const {
    if (g < count_) return sizes_[g];
    return repeatLast_ && count_ > 0 ? sizes_[count_ - 1] : 0;
  }

 private:
  static constexpr int kMaxSizes = 10;
  int sizes_[kMaxSizes] = {};
  int count_ = 0;
  bool repeatLast_ = true;
};

}  // namespace

void PutGroupedDigits(BoundedOutput& out, std::string_view digits, UINT grouping, const WCHAR* separator) {
  const GroupSizes groups(grouping);
  const int count = static_cast<int>(digits.size());
  // The boundaries inside the digits, counted from the right: `inside` of them, the leftmost
  // `offset` digits from the right end.
  int inside = 0;
  int offset = 0;
  for (int size = groups.Size(0); size > 0 && offset + size < count; size = groups.Size(++inside)) offset += size;
  for (int i = 0; i < count; ++i) {
    if (inside > 0 && i == count - offset) {
      out.Put(separator);
      offset -= groups.Size(--inside);
    }
    out.Put(static_cast<WCHAR>(digits[i]));
  }
}
