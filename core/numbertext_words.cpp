#include "core/numbertext_words.h"

#include "core/texttable.h"

namespace Words {

const WCHAR* Text(int key) { return GetText(key); }

int Language() { return GetUserLanguage(); }

}  // namespace Words
