#include "platform/com/dispatch.h"

#include <cctype>

namespace {

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool NameEquals(const char* name, const OLECHAR* text) {
  if (!text) return false;
  std::size_t i = 0;
  for (; name[i] != 0; ++i) {
    if (text[i] == 0 || LowerAscii(static_cast<char16_t>(name[i])) != LowerAscii(text[i])) return false;
  }
  return text[i] == 0;
}

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool AcceptsFlags(MemberKind kind, WORD flags) {
  switch (kind) {
    case MemberKind::METHOD:
    case MemberKind::FUNCTION: return (flags & DISPATCH_METHOD) != 0;
    case MemberKind::PROPGET: return (flags & DISPATCH_PROPERTYGET) != 0;
    case MemberKind::PROPPUT: return (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  }
  return false;
}

// A call that names both a method and a property get (as script hosts do) takes the method.
const MemberDesc* FindTarget(std::span<const MemberDesc> members, DISPID id, WORD flags) {
  const MemberDesc* found = nullptr;
  for (const MemberDesc& m : members) {
    if (m.dispid != id || !AcceptsFlags(m.kind, flags)) continue;
    if (!found || m.kind == MemberKind::METHOD || m.kind == MemberKind::FUNCTION) found = &m;
  }
  return found;
}

}  // namespace

std::vector<std::string> SplitDeclaration(const char* declaration) {
  std::vector<std::string> parts;
  std::string text(declaration ? declaration : "");
  if (!text.empty() && text.front() == '(') text.erase(0, 1);
  if (!text.empty() && text.back() == ')') text.pop_back();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::size_t first = part.find_first_not_of(' ');
    std::size_t last = part.find_last_not_of(' ');
    if (first != std::string::npos) parts.push_back(part.substr(first, last - first + 1));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

std::string ParameterName(const char* declaration, std::size_t index) {
  std::vector<std::string> parts = SplitDeclaration(declaration);
  if (index >= parts.size()) return {};
  const std::string& part = parts[index];
  std::size_t end = part.size();
  std::size_t begin = end;
  while (begin > 0 && IsIdentifierChar(part[begin - 1])) --begin;
  return part.substr(begin, end - begin);
}

HRESULT DispatchGetIDsOfNames(std::span<const MemberDesc> members, LPOLESTR* names, UINT count, DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  const MemberDesc* member = nullptr;
  for (const MemberDesc& m : members) {
    if (NameEquals(m.name, names[0])) {
      member = &m;
      if (m.kind != MemberKind::PROPPUT) break;  // a property's get names its parameters
    }
  }
  if (!member) return DISP_E_UNKNOWNNAME;
  ids[0] = member->dispid;
  HRESULT hr = S_OK;
  for (UINT i = 1; i < count; ++i) {
    for (std::size_t p = 0; p < member->params.size(); ++p) {
      std::string name = ParameterName(member->declaration, p);
      if (NameEquals(name.c_str(), names[i])) ids[i] = static_cast<DISPID>(p);
    }
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT DispatchInvoke(std::span<const MemberDesc> members, void* self, DISPID member, REFIID iid, WORD flags,
                       DISPPARAMS* params, VARIANT* result, UINT* argError) {
  if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (!params || (params->cArgs > 0 && !params->rgvarg)) return E_INVALIDARG;
  const MemberDesc* target = FindTarget(members, member, flags);
  if (!target) return DISP_E_MEMBERNOTFOUND;
  if (target->kind == MemberKind::PROPPUT) {
    if (params->cNamedArgs != 1 || !params->rgdispidNamedArgs || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
      return DISP_E_PARAMNOTFOUND;
    }
  } else if (params->cNamedArgs != 0) {
    return DISP_E_NONAMEDARGS;
  }
  if (result) VariantInit(result);
  return target->invoke(self, params, result, argError);
}
