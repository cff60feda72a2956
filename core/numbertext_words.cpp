/*
 * Forwards word lookups and the language query to the shared text functions unchanged.
 */
#include "core/numbertext_words.h"

#include "core/texttable.h"

namespace Words {

const WCHAR* Text(int key) { return GetText(key); }

const WCHAR* Text(int language, int key) { return TextLookup(language, key); }

int Language() { return GetUserLanguage(); }

}  // namespace Words
