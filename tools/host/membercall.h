// The host program's member calls from its command line: `--call 'Member args'` calls a member of
// the control by name with its arguments, `Member=value` sets a property. Both go through the
// control's dispatch table (GetIDsOfNames, then Invoke), as a scripting host's calls do.
//
// Arguments are separated by spaces: true and false are booleans, whole numbers are I4 (I8 when
// they do not fit), other numbers R8, a text in double quotes (\" and \\ inside) or any other
// word a string. The control converts each to its parameter's type.
//
// Members that take or return a PIN or a password are refused: a command line is visible to every
// user of the machine, and what the host prints may be kept in logs.
#pragma once

#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/variant.h"

struct MemberCall {
  std::string Text;    // as given, to name the call in what is printed
  std::string Member;
  bool Put = false;    // Member=value: the property's value is set
  std::vector<Variant> Arguments;  // in declared order
};

// Reads `Member args` (put false) or `Member=value` (put true); false, with why, when the text is
// not a call or the member takes or returns a PIN or a password.
bool ParseMemberCall(const std::string& text, bool put, MemberCall& call, std::string& why);

// Whether a command-line argument is a property assignment (`Name=value`).
bool IsMemberAssignment(const std::string& argument);

// Whether the control's member (its name ignoring ASCII case) takes or returns a PIN or password.
bool IsSecretMember(const std::string& member);

// Makes the call on the control and gives the line that reports it: the call's text, then its
// result or "done", or why it failed with the HRESULT.
std::string RunMemberCall(IDispatch* control, const MemberCall& call);
