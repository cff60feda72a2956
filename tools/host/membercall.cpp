/*
 * Turns one command-line text into a call of a control member by name, and the outcome into one
 * line of text. ParseMemberCall splits the text into a member name and typed Variant arguments,
 * and refuses members that deal in PINs or passwords, using a table built from the control's
 * interface list. RunMemberCall then resolves the name and invokes it through IDispatch. It
 * doesn't repeat the refusal, so it must be given only calls that ParseMemberCall accepted.
 * Nothing is kept between calls; the member table is constant.
 */
#include "membercall.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include "control/idrovikan.h"
#include "platform/com/host.h"
#include "platform/win/codepage.h"

namespace {

// The control's members by name with their parameter declarations, from its interface list.
struct MemberRow {
  const char* Name;
  const char* Declaration;
};
// Kind and dispid are dropped: the table serves only the secret check, while RunMemberCall asks
// the control itself for the id.
#define HOST_MEMBER_ROW(kind, dispid, name, params) MemberRow{#name, #params},
constexpr MemberRow kMembers[] = {IDROVIKAN_MEMBERS(HOST_MEMBER_ROW)};
#undef HOST_MEMBER_ROW

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentifierChar(char c) { return IsUpper(c) || IsLower(c) || IsDigit(c) || c == '_'; }

// The loop stops at the shorter text's end, so both must be at their end to be equal; a mere
// prefix is not a match.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return i == a.size() && b[i] == 0;
}

bool IsIdentifier(const std::string& text) {
  if (text.empty() || IsDigit(text[0])) return false;
  for (char c : text) {
    if (!IsIdentifierChar(c)) return false;
  }
  return true;
}

// An identifier that names a PIN or a password: "PIN1", "NewPIN2", "Password"; a PIN inside
// another word ("MAPPING", "Pinned") is none.
bool NamesSecret(const std::string& identifier) {
  // Lowering keeps the length, so a position found in lower is also valid in identifier, whose
  // capitals decide the word boundaries below.
  std::string lower;
  for (char c : identifier) lower.push_back(LowerAscii(c));
  if (lower.find("password") != std::string::npos) return true;
  // In "NewPIN2" the match is at 3: 'P' is a capital, 'w' before it is not, and '2' after it is no
  // small letter, so it names a secret. In "MAPPING" the match is also at 3, but the capital 'P'
  // before it rules it out. The search goes on from at + 1, as a later match may still count.
  for (std::size_t at = lower.find("pin"); at != std::string::npos; at = lower.find("pin", at + 1)) {
    const bool capital = IsUpper(identifier[at]);
    const bool startsWord = at == 0 || !IsUpper(identifier[at - 1]);
    const bool endsWord = at + 3 == identifier.size() || !IsLower(identifier[at + 3]);
    if (capital && startsWord && endsWord) return true;
  }
  return false;
}

// One word of a call: quoted (a string whatever it holds) or bare.
struct Word {
  std::string Text;
  bool Quoted = false;
};

// Reads a quoted word from text at i (at its opening quote); false when it is not closed.
bool ReadQuoted(const std::string& text, std::size_t& i, Word& word) {
  word.Quoted = true;
  for (++i; i < text.size(); ++i) {
    if (text[i] == '"') {
      ++i;
      return true;
    }
    // A backslash escapes only a quote or another backslash; before anything else it is kept, so
    // "C:\maps" needs no doubling.
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) ++i;
    word.Text.push_back(text[i]);
  }
  return false;
}

bool SplitWords(const std::string& text, std::vector<Word>& words, std::string& why) {
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    Word word;
    if (text[i] == '"') {
      if (!ReadQuoted(text, i, word)) {
        why = "a quoted text is not closed";
        return false;
      }
      if (i < text.size() && text[i] != ' ' && text[i] != '\t') {
        why = "a quoted text runs into the next word";
        return false;
      }
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '\t') word.Text.push_back(text[i++]);
    }
    // A quoted empty text is still pushed as a word, which lets a call pass an empty string.
    words.push_back(std::move(word));
  }
  return true;
}

// Judges only the start: "-5" and ".5" look numeric, a lone "-" is text. "12abc" looks numeric too
// and is then refused by ParseNumber, so such a text must be quoted.
bool LooksNumeric(const std::string& text) {
  std::size_t i = text.size() > 1 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  return i < text.size() && (IsDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && IsDigit(text[i + 1])));
}

// A number as I4, I8 or R8; false when the word is not one whole number.
bool ParseNumber(const std::string& text, Variant& value) {
  // from_chars takes a leading minus but no plus, so the plus is stepped over. The text must not
  // be empty, which LooksNumeric has ensured.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  const char* last = text.data() + text.size();
  long long whole = 0;
  // "1.5" stops at the point, so end is not last and it is read as a real below. 2147483648 is one
  // above LONG's maximum and becomes I8; a whole number too large for long long also falls through
  // to R8.
  if (auto [end, error] = std::from_chars(first, last, whole); error == std::errc() && end == last) {
    const bool fits = whole >= std::numeric_limits<LONG>::min() && whole <= std::numeric_limits<LONG>::max();
    value = fits ? Variant::I4(static_cast<LONG>(whole)) : Variant::I8(whole);
    return true;
  }
  double real = 0;
  auto [end, error] = std::from_chars(first, last, real);
  if (error != std::errc() || end != last) return false;
  value = Variant::R8(real);
  return true;
}

bool ParseValue(const Word& word, Variant& value, std::string& why) {
  // Tested first so that quoted "true" or "12" stays a string. An empty bare word, as from
  // "Member=", reaches the last branch and becomes an empty string.
  if (word.Quoted) {
    value = Variant::Text(FromUtf8(word.Text));
  } else if (EqualsIgnoringCase(word.Text, "true") || EqualsIgnoringCase(word.Text, "false")) {
    value = Variant::Bool(EqualsIgnoringCase(word.Text, "true"));
  } else if (LooksNumeric(word.Text)) {
    if (!ParseNumber(word.Text, value)) {
      why = "\"" + word.Text + "\" is not a number";
      return false;
    }
  } else {
    value = Variant::Text(FromUtf8(word.Text));
  }
  return true;
}

// Escapes just what ReadQuoted unescapes, so a printed string can be pasted back as an argument.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "\"";
}

std::string ValueText(const VARIANT& value) {
  char number[48];
  switch (value.vt) {
    case VT_BSTR: return Quoted(VariantToUtf8(value));
    case VT_BOOL: return value.boolVal ? "true" : "false";
    case VT_R8:
      std::snprintf(number, sizeof number, "%.10g", value.dblVal);
      return number;
    case VT_DISPATCH:
    case VT_UNKNOWN: return "an object";
    default: {
      const std::string text = VariantToUtf8(value);
      return text.empty() ? "a value of type " + std::to_string(value.vt) : text;
    }
  }
}

// With three arguments, argError 0 is argument 3 and argError 2 is argument 1. The position is
// used only for type and range failures; for others argError may be meaningless.
std::string FailureText(const MemberCall& call, HRESULT hr, UINT argError) {
  // argError counts from the last argument (rgvarg[0]); the text counts from the first.
  const std::string argument =
      call.Put ? "the value" : "argument " + std::to_string(call.Arguments.size() - argError);
  std::string why;
  if (hr == DISP_E_UNKNOWNNAME) {
    why = "the control has no member of that name";
  } else if (hr == DISP_E_MEMBERNOTFOUND) {
    why = call.Put ? "the member is not a property that can be set" : "the member cannot be called, only set";
  } else if (hr == DISP_E_BADPARAMCOUNT) {
    why = "wrong number of arguments";
  } else if (hr == DISP_E_TYPEMISMATCH) {
    why = argument + " does not fit its parameter's type";
  } else if (hr == DISP_E_OVERFLOW) {
    why = argument + " is out of its parameter's range";
  } else if (hr == E_NOTIMPL) {
    why = "the member is not available";
  } else {
    why = "the call failed";
  }
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  return call.Text + ": failed: " + why + " (" + code + ")";
}

}  // namespace

bool IsSecretMember(const std::string& member) {
  // The loop doesn't stop at the first matching name, so if the list has several rows for one
  // member, each one's parameters are checked. An unknown name gives false and is left for the
  // control to reject.
  for (const MemberRow& row : kMembers) {
    if (!EqualsIgnoringCase(member, row.Name)) continue;
    if (NamesSecret(row.Name)) return true;
    const std::vector<std::string> parameters = SplitDeclaration(row.Declaration);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      if (NamesSecret(ParameterName(row.Declaration, i))) return true;
    }
  }
  return false;
}

// "--port=1" is no assignment, since '-' can't be in an identifier. Only the first '=' divides, so
// the value may hold more.
bool IsMemberAssignment(const std::string& argument) {
  const std::size_t equals = argument.find('=');
  return equals != std::string::npos && IsIdentifier(argument.substr(0, equals));
}

namespace {

// ParseMemberCall without the call's text in why, so that a refused call's arguments (which may
// hold a PIN) are not printed back.
bool ParseCall(const std::string& text, bool put, MemberCall& call, std::string& why, bool& secret) {
  call = MemberCall{};
  call.Text = text;
  call.Put = put;
  std::vector<Word> words;
  if (put) {
    // The text must contain '='; main makes sure with IsMemberAssignment before it asks for a put.
    const std::size_t equals = text.find('=');
    call.Member = text.substr(0, equals);
    std::string value = text.substr(equals + 1);
    Word word;
    if (!value.empty() && value[0] == '"') {
      std::size_t i = 0;
      if (!ReadQuoted(value, i, word) || i != value.size()) {
        why = "the quoted value is not closed at its end";
        return false;
      }
    } else {
      // A bare value is not split at spaces: everything after '=' is the one argument.
      word.Text = value;
    }
    words.push_back(std::move(word));
  } else {
    if (!SplitWords(text, words, why)) return false;
    if (words.empty() || words[0].Quoted || !IsIdentifier(words[0].Text)) {
      why = "a call begins with the member's name";
      return false;
    }
    call.Member = words[0].Text;
    words.erase(words.begin());
  }
  if (!IsIdentifier(call.Member)) {
    why = "\"" + call.Member + "\" is not a member's name";
    return false;
  }
  // Must come before the values are parsed, because ParseValue's message repeats the offending
  // word.
  if (IsSecretMember(call.Member)) {
    secret = true;
    why = call.Member + " takes or returns a PIN or a password, which never go on a command line";
    return false;
  }
  for (const Word& word : words) {
    Variant value;
    if (!ParseValue(word, value, why)) return false;
    call.Arguments.push_back(std::move(value));
  }
  return true;
}

}  // namespace

// On failure call may be partly filled and must not be used.
bool ParseMemberCall(const std::string& text, bool put, MemberCall& call, std::string& why) {
  bool secret = false;
  if (ParseCall(text, put, call, why, secret)) return true;
  if (!secret) why = "'" + text + "': " + why;
  return false;
}

std::string RunMemberCall(IDispatch* control, const MemberCall& call) {
  std::u16string name = FromUtf8(call.Member);
  LPOLESTR names[] = {name.data()};
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = control->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return FailureText(call, hr, 0);
  // DISPPARAMS expects arguments in reverse: 1 2 3 is passed as 3 2 1. The vector must outlive
  // Invoke, as params only points into it.
  std::vector<Variant> reversed(call.Arguments.rbegin(), call.Arguments.rend());  // the last one first
  // A property put has to pass its new value as an argument named DISPID_PROPERTYPUT; a method
  // call has no named arguments.
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), call.Put ? &put : nullptr, static_cast<UINT>(reversed.size()),
                    call.Put ? 1u : 0u};
  // As a scripting host calls: a method, or else a property's value.
  const WORD flags = call.Put ? DISPATCH_PROPERTYPUT : DISPATCH_METHOD | DISPATCH_PROPERTYGET;
  Variant result;
  UINT argError = 0;
  hr = control->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result, nullptr, &argError);
  if (FAILED(hr)) return FailureText(call, hr, argError);
  if (result.vt == VT_EMPTY) return call.Text + ": done";
  return call.Text + " = " + ValueText(result);
}
