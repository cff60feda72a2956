/*
 * Feeds account, task, vehicle and text lines to the session tables and checks which calls reach a
 * recording event source. Each test hands a raw line to one handler through `Run`, then compares
 * the recorded calls as text or reads back the state the handler left in the tables or in the
 * port. Events that name a vehicle carry its index in the port's list instead of its id. Replies
 * that belong to a login go to the port's own event list, and only when they carry the matching
 * request kind.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/texttable.h"
#include "core/texttablekeys.h"
#include "tablesfixture.h"

namespace MapObjects {
namespace {

class AccountTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    // The three screens tell "the first screen with a source" apart from "the first screen" and
    // from "all screens": 3 has no source, 5 is the expected receiver, and 9 must stay silent.
    port.AddScreen(3, -1, false);  // no event source: skipped
    source = port.AddScreen(5, 7).Source.get();
    port.AddScreen(9, 8);
    // The position is the index used in events, so V1 is reported as 1, while V7 is found nowhere.
    port.Vehicles = {"V0", "V1"};
  }
  RecordingEventSource* source = nullptr;
};

TEST_F(AccountTest, EmailNotSetDependsOnPasswordSupport) {
  Run("C576,1", [&](char* l) { tables.ProcessPasswordSupport(l, 0); });
  Run("C598,0", [&](char* l) { tables.ProcessEmailAddrNotSet(l); });
  EXPECT_EQ(source->Count("FireEmailAddrNotSet"), 1);
  EXPECT_EQ(tables.HasEmailAddress, 0);
  // A field other than 0 marks the address as present and fires nothing, so the count stays at 1.
  Run("C598,x", [&](char* l) { tables.ProcessEmailAddrNotSet(l); });
  EXPECT_EQ(tables.HasEmailAddress, 1);
  EXPECT_EQ(source->Count("FireEmailAddrNotSet"), 1);
  // With password support off, the same C598,0 line no longer raises the event.
  Run("C576,0", [&](char* l) { tables.ProcessPasswordSupport(l, 0); });
  Run("C598,0", [&](char* l) { tables.ProcessEmailAddrNotSet(l); });
  EXPECT_EQ(source->Count("FireEmailAddrNotSet"), 1);
  EXPECT_TRUE(port.Events.empty());  // no login replies outside their request kind
  port.HasLogin = true;
  Run("C576,1", [&](char* l) { tables.ProcessPasswordSupport(l, 4); });
  EXPECT_EQ(port.Events, (std::vector<std::string>{"PasswordSupport true"}));
}

TEST_F(AccountTest, TaskErrors) {
  Run("C580,6,7", [&](char* l) { tables.ProcessTaskError(l); });
  // The second number, x7, does not parse, so this line leaves no event: four lines give three
  // calls.
  Run("C580,6,x7", [&](char* l) { tables.ProcessTaskError(l); });
  Run("C580,1,2,x,V1", [&](char* l) { tables.ProcessTaskError(l); });
  // An unknown code still raises the event, with an empty text, and the empty last field becomes
  // null instead of a vehicle index or id.
  Run("C580,1,99,x,", [&](char* l) { tables.ProcessTaskError(l); });
  const std::string wrong = RecordingEventSource::Utf8(GetText(TextKey::KULLANICI_ADI_VEYA_SIFRE_HATALI));
  EXPECT_EQ(source->Texts("FireTaskError"),
            (std::vector<std::string>{"FireTaskError(6, 7, \"New route name already exists.\", null)",
                                      "FireTaskError(1, 2, \"" + wrong + "\", \"V1\")",
                                      "FireTaskError(1, 99, \"\", null)"}));
}

TEST_F(AccountTest, VehicleEvents) {
  Run("C575,V1,0,1", [&](char* l) { tables.ProcessFuelBlockageState(l); });
  // The flag must be there and be 0 or 1. A missing flag, the value 2 and the unknown V7 each drop
  // the line, and an accepted 1 is reported as -1.
  Run("C575,V1,0", [&](char* l) { tables.ProcessFuelBlockageState(l); });
  Run("C575,V1,0,2", [&](char* l) { tables.ProcessFuelBlockageState(l); });
  Run("C575,V7,0,1", [&](char* l) { tables.ProcessFuelBlockageState(l); });
  EXPECT_EQ(source->Texts("FireFuelBlockageState"), (std::vector<std::string>{"FireFuelBlockageState(1, 0, -1)"}));
  // Both packet codes share one handler, and the event's second number follows the code: 3 for
  // C587, 1 for C582. Missing texts become empty strings, and the two characters \v stand for a
  // comma inside a field.
  Run("C587,V1,x", [&](char* l) { tables.ProcessGenericInput(l); });
  Run("C582,V0,x,Door,open\\vnow", [&](char* l) { tables.ProcessGenericInput(l); });
  EXPECT_EQ(source->Texts("FireGenericInput"), (std::vector<std::string>{"FireGenericInput(1, 3, \"\", \"\")",
                                                                         "FireGenericInput(0, 1, \"Door\", \"open,now\")"}));
}

TEST_F(AccountTest, LoginRepliesOnlyForTheirKinds) {
  port.HasLogin = true;
  Run("C599,1,done", [&](char* l) { tables.ProcessForgotPasswordReply(l, 5); });
  // The line is the same as before and only the kind differs, so the single recorded reply comes
  // from kind 5.
  Run("C599,1,done", [&](char* l) { tables.ProcessForgotPasswordReply(l, 0); });
  EXPECT_EQ(port.Events, (std::vector<std::string>{"ForgotPassword true done"}));
}

TEST_F(AccountTest, TextEvents) {
  Run("C564,{ABC-1}", [&](char* l) { tables.ProcessUserGuid(l); });
  EXPECT_EQ(port.UserGuid, u"{ABC-1}");
  Run("C597,a@b.c", [&](char* l) { tables.ProcessEmailAddr(l); });
  Run("C600,1,saved", [&](char* l) { tables.ProcessSetEmailAddrReply(l); });
  // A reply without its text field raises no event.
  Run("C600,0", [&](char* l) { tables.ProcessSetEmailAddrReply(l); });
  Run("C522,42,+905551112233,hello\\vthere", [&](char* l) { tables.ProcessSmsReceived(l); });
  Run("C724,ayse,PLOG\\vV1\\v1", [&](char* l) { tables.ProcessPacketFromUser(l); });
  EXPECT_EQ(source->Texts(), (std::vector<std::string>{
                                 "FireEmailAddrReply(\"a@b.c\")", "FireSetEmailAddrReply(-1, \"saved\")",
                                 "FireSMSReceived(42, \"+905551112233\", \"hello,there\", \"\", \"\")",
                                 "FireReceivePacketFromUser(\"ayse\", \"PLOG,V1,1\")"}));
  // Only the first screen with an event source hears them.
  EXPECT_TRUE(port.Screens[9].Source->Calls.empty());
}

}  // namespace
}  // namespace MapObjects
