/*
 * Checks the address requests that the session tables write and the replies they read, using one
 * screen with view 7. A request stores its query in the tables and goes out with a view and a
 * context number; the reply handler gets the same two numbers, finds the screen by the view and
 * passes the context on in the event. Results stay in the tables, except the find reply's array,
 * which is handed over to the screen. Word searches also keep an in-flight mark and pending words,
 * so the order of sending and replying matters there.
 */
#include <gtest/gtest.h>

#include <string>

#include "tablesfixture.h"

namespace MapObjects {
namespace {

class AddressTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    screen = &port.AddScreen(4, 7);
  }
  RecordingEventSource& Source() { return *screen->Source; }
  RecordingSessionPort::Screen* screen = nullptr;
};

TEST_F(AddressTest, ListReplyStoresItsRecordsAndRaisesTheEventWithTheQuery) {
  tables.SendAddrGetListIL(u"TR", 99, 7);
  EXPECT_EQ(port.Texts(), (std::vector<std::string>{"U564,TR"}));
  // Id1 carries the view and Id2 the context, which is the reverse of their order in the send
  // call.
  EXPECT_EQ(port.Requests[0].Id1, 7);
  EXPECT_EQ(port.Requests[0].Id2, 99);
  // One group is the name, the centre as X and Y, then left, top, right and bottom. Top is a
  // latitude, so 40.1 is greater than the bottom's 39.7.
  Run("C683,Ankara,32.85,39.92,32.5,40.1,33.2,39.7", [&](char* l) { tables.ProcessAddrListReply(l, 7, 99); });
  ASSERT_EQ(tables.ListQuery.ResultCount, 1);
  const AddrListResult& r = tables.ListQuery.Results[0];
  EXPECT_EQ(r.Il, u"Ankara");
  EXPECT_EQ(r.CentreX, 32.85);
  EXPECT_EQ(r.CentreY, 39.92);
  EXPECT_EQ(r.Left, 32.5);
  EXPECT_EQ(r.Top, 40.1);
  EXPECT_EQ(r.Right, 33.2);
  EXPECT_EQ(r.Bottom, 39.7);
  EXPECT_EQ(Source().Texts("FireAddrGetListILResult"),
            (std::vector<std::string>{"FireAddrGetListILResult(\"TR\", 1, 99)"}));

  // Malformed replies raise the event with 0 and keep the results.
  Run("C683", [&](char* l) { tables.ProcessAddrListReply(l, 7, 99); });
  // A group for this code needs a name and six numbers, so three fields make no group. The
  // remembered TR still appears in the event, because the query comes from the request and not
  // from the reply.
  Run("C683,a,1,2", [&](char* l) { tables.ProcessAddrListReply(l, 7, 99); });
  EXPECT_EQ(tables.ListQuery.ResultCount, 1);
  EXPECT_EQ(Source().Texts("FireAddrGetListILResult").back(), "FireAddrGetListILResult(\"TR\", 0, 99)");
  EXPECT_EQ(Source().Count("FireAddrGetListILResult"), 3);
  // No screen with that view: nothing.
  Run("C683,Ankara,1,2,3,4,5,6", [&](char* l) { tables.ProcessAddrListReply(l, 8, 99); });
  EXPECT_EQ(Source().Count("FireAddrGetListILResult"), 3);
}

TEST_F(AddressTest, GroupsNameTheDeepestLevelFirst) {
  Run("C680,X,Y,1,2,3,4,5,6", [&](char* l) { tables.ProcessAddrListReply(l, 7, 1); });
  EXPECT_EQ(tables.ListQuery.Results[0].Ilce, u"X");
  EXPECT_EQ(tables.ListQuery.Results[0].Il, u"Y");
  // The code sets the number of names in a group. C680 has two names and six numbers; C686 has
  // four names and six numbers, so these 20 fields make two results.
  Run("C686,Road,Mah,Ilce,Il,1,2,3,4,5,6,R2,M2,I2,L2,1,2,3,4,5,6", [&](char* l) { tables.ProcessAddrListReply(l, 7, 1); });
  ASSERT_EQ(tables.ListQuery.ResultCount, 2);
  EXPECT_EQ(tables.ListQuery.Results[1].Yol, u"R2");
  EXPECT_EQ(tables.ListQuery.Results[1].Il, u"L2");
  EXPECT_EQ(tables.ListQuery.Results[1].Bottom, 6);
}

TEST_F(AddressTest, ListRequestsRememberTheirQueryEvenWhenNotSent) {
  // A null Il is sent as an empty field, but a null root stops the sending. The second call still
  // replaces the stored query, which leaves Root empty and Il as Ankara.
  tables.SendAddrGetListILCE(u"TR", nullptr, 1, 7);
  tables.SendAddrGetListILCE(nullptr, u"Ankara", 1, 7);
  EXPECT_EQ(port.Texts(), (std::vector<std::string>{"U565,TR,"}));
  EXPECT_TRUE(tables.ListQuery.Root.empty());
  EXPECT_EQ(tables.ListQuery.Il, u"Ankara");
  // The comma in the word is sent as \v so that it does not split the field, while the stored
  // query keeps the word as given. Empty and null names both become empty fields.
  tables.SendAddrSearchYOL(u"TR", u"Ata,t\u00fcrk", u"Ankara", u"", nullptr, 1, 7);
  EXPECT_EQ(port.Texts().back(), "U563,TR,Ata\\vt\xc3\xbcrk,Ankara,,");
  EXPECT_EQ(tables.ListQuery.Word, u"Ata,t\u00fcrk");
  EXPECT_EQ(tables.ListQuery.Il, u"Ankara");
  // An empty search word sends nothing, which is why the list below has no entry between the U563
  // and U566 lines.
  tables.SendAddrSearchIL(u"TR", u"", 1, 7);
  tables.SendAddrGetListMAHALLE(u"TR", u"A", u"B", 1, 7);
  tables.SendAddrGetListYOL(u"TR", u"A", u"B", u"C", 1, 7);
  tables.SendAddrSearchILCE(u"TR", u"w", u"A", 1, 7);
  tables.SendAddrSearchMAHALLE(u"TR", u"w", u"A", u"B", 1, 7);
  EXPECT_EQ(port.Texts(), (std::vector<std::string>{"U565,TR,", "U563,TR,Ata\\vt\xc3\xbcrk,Ankara,,",
                                                    "U566,TR,A,B", "U567,TR,A,B,C", "U561,TR,w,A",
                                                    "U562,TR,w,A,B"}));
  // Long texts are cut to their sizes.
  const std::u16string longRoot(120, u'r');
  tables.SendAddrGetListIL(longRoot.c_str(), 1, 7);
  // The cut applies to both copies: 120 characters become 49 in the sent line and 49 in the stored
  // query.
  EXPECT_EQ(port.Texts().back(), "U564," + std::string(49, 'r'));
  EXPECT_EQ(tables.ListQuery.Root.size(), 49u);
}

TEST_F(AddressTest, WordSearchReplyForms) {
  // With no result group the event carries an empty text instead of the searched word, and a count
  // of 0.
  Run("C678,ist", [&](char* l) { tables.ProcessAddrWordSearchReply(l, 7, 5); });
  EXPECT_EQ(Source().Texts("FireAddrWordSearchResult").back(), "FireAddrWordSearchResult(\"\", 0, 5)");
  // A group is two name parts, the longitude and the latitude. The parts are joined with " / ".
  Run("C678,ist,A,B,29,41", [&](char* l) { tables.ProcessAddrWordSearchReply(l, 7, 5); });
  ASSERT_EQ(tables.WordSearch.ResultCount, 1);
  EXPECT_EQ(tables.WordSearch.Results[0].Text, u"A / B");
  EXPECT_EQ(tables.WordSearch.Results[0].Longitude, 29);
  EXPECT_EQ(Source().Texts("FireAddrWordSearchResult").back(), "FireAddrWordSearchResult(\"ist\", 1, 5)");
  // An empty part takes its separator with it, so ",B" gives "B" and "A," gives "A", without a
  // stray slash.
  Run("C678,ist,,B,29,41,A,,30,40", [&](char* l) { tables.ProcessAddrWordSearchReply(l, 7, 5); });
  EXPECT_EQ(tables.WordSearch.Results[0].Text, u"B");
  EXPECT_EQ(tables.WordSearch.Results[1].Text, u"A");
  Run("C678,ist", [&](char* l) { tables.ProcessAddrWordSearchReply(l, 7, 5); });
  EXPECT_EQ(tables.WordSearch.ResultCount, 0);
}

TEST_F(AddressTest, PendingWordsGoOutWhenTheReplyArrives) {
  // Sets up by hand the state of words waiting behind a search that is still in flight. The owner
  // view and context are kept with them, since the later request needs both.
  tables.WordSearch.InFlight = 1;
  tables.WordSearch.PendingWords = u"kad\u0131k\u00f6y";
  tables.WordSearch.MaxResults = 10;
  tables.WordSearch.CentreX = 29;
  tables.WordSearch.CentreY = 41;
  tables.WordSearch.Tolerance = 12;
  tables.WordSearch.Context = 5;
  tables.WordSearch.OwnerView = 7;
  Run("C678,ist,A,B,29,41", [&](char* l) { tables.ProcessAddrWordSearchReply(l, 7, 5); });
  EXPECT_EQ(port.Texts(),
            (std::vector<std::string>{"U559,kad\xc4\xb1k\xc3\xb6y,10,29.000000,41.000000,12.000000,0"}));
  EXPECT_EQ(port.Requests[0].Id1, 7);
  EXPECT_EQ(port.Requests[0].Id2, 5);
  // The mark stays at 1 because the pending request takes the place of the answered one. The words
  // are cleared, or the next reply would send them again.
  EXPECT_EQ(tables.WordSearch.InFlight, 1);
  EXPECT_TRUE(tables.WordSearch.PendingWords.empty());
  Run("C678,kad,A,B,29,41", [&](char* l) { tables.ProcessAddrWordSearchReply(l, 7, 5); });
  // With nothing pending, this reply ends the search and sends no further request.
  EXPECT_EQ(tables.WordSearch.InFlight, 0);
  EXPECT_EQ(port.Requests.size(), 1u);
  // A reply whose screen is gone leaves the search in flight.
  tables.WordSearch.InFlight = 1;
  Run("C678,kad,A,B,29,41", [&](char* l) { tables.ProcessAddrWordSearchReply(l, 9, 5); });
  EXPECT_EQ(tables.WordSearch.InFlight, 1);
}

TEST_F(AddressTest, PointAddressRequestAndReplyByMode) {
  // The last argument is the mode and is written after the text: 1 here, 0 in the next call. A
  // null text becomes an empty field.
  tables.SendAddrSearch(7, 29.5, 41, 3, nullptr, 1);
  tables.SendAddrSearch(7, 29.5, 41, 3, u"a,b", 0);
  EXPECT_EQ(port.Texts(), (std::vector<std::string>{"U591,29.500000,41.000000,,1,,,,,1",
                                                    "U591,29.500000,41.000000,a\\vb,0,,,,,1"}));
  // The reply's fourth field chooses the outcome: 1 shows a balloon on the pane, 2 marks the point
  // and 0 raises the event. The recorded balloon position is ten times the coordinates (29.5 gives
  // 295), while the mark keeps them as they are.
  Run("C717,29.5,41,,1,,,,,Main road 5", [&](char* l) { tables.ProcessAddrSearchReply(l, 7, 3); });
  EXPECT_EQ(screen->Pane->Calls, (std::vector<std::string>{"Balloon 295 410 Main road 5", "Invalidate"}));
  EXPECT_EQ(Source().Count("FireAddrSearchReply"), 0);
  Run("C717,29.5,41,,2,,,,,Main road 5", [&](char* l) { tables.ProcessAddrSearchReply(l, 7, 3); });
  EXPECT_EQ(screen->Pane->Calls[2], "Marked 29.5 41 Main road 5");
  // Fields the line does not reach are passed as null, and so is the empty one between UMO and
  // Area.
  Run("C717,29.5,41,q,0,,,,,Main road 5,UMO,,Area", [&](char* l) { tables.ProcessAddrSearchReply(l, 7, 3); });
  EXPECT_EQ(Source().Texts("FireAddrSearchReply"),
            (std::vector<std::string>{"FireAddrSearchReply(3, \"q\", 29.5, 41, \"Main road 5\", \"UMO\", null, \"Area\", "
                                      "null, null, null, null, null, null, null, null, null, null, null, null, null)"}));
  Run("C717,29.5,41,q,0,,,", [&](char* l) { tables.ProcessAddrSearchReply(l, 7, 3); });  // 8 fields
  EXPECT_EQ(Source().Count("FireAddrSearchReply"), 1);
}

TEST_F(AddressTest, UserAddressReplyJoinsTheParts) {
  // The filled parts are joined with a comma and a space, giving "a, b"; the final field stays out
  // of that text. The first part appears only there, and the ten after it are also passed one by
  // one.
  Run("C487,29.5,41,0,12,ctx,a,,b,,,,,,,,last", [&](char* l) { tables.ProcessUserAddressSearchReply(l, 7); });
  EXPECT_EQ(Source().Texts("FireAddressSearchReply"),
            (std::vector<std::string>{"FireAddressSearchReply(12, \"ctx\", 29.5, 41, \"a, b\", \"\", \"b\", \"\", \"\", "
                                      "\"\", \"\", \"\", \"\", \"\", \"last\")"}));
  // One field fewer than above, ten address parts instead of eleven, so no event is raised.
  Run("C487,29.5,41,0,12,ctx,a,,b,,,,,,,", [&](char* l) { tables.ProcessUserAddressSearchReply(l, 7); });
  EXPECT_EQ(Source().Count("FireAddressSearchReply"), 1);
}

TEST_F(AddressTest, FindReplyCountsAndGroups) {
  Source().AcceptAddressFindResults = true;
  // After the three texts comes the count, then groups of text, longitude, latitude and a number
  // of extra fields to skip. Here one extra field is skipped. The second announced group is
  // absent, yet the count stays 2 and its entry has an empty text.
  Run("C533,3,p1,p2,p3,2,Place,29,41,1,skipped", [&](char* l) { tables.ProcessAddressFindReply(l, 7); });
  ASSERT_NE(Source().TakenAddressFindResults, nullptr);
  EXPECT_EQ(Source().TakenAddressFindCount, 2);
  EXPECT_EQ(Source().TakenAddressFindResults[0].Text, u"Place");
  EXPECT_EQ(Source().TakenAddressFindResults[1].Text, u"");
  EXPECT_EQ(Source().Texts("FireAddressFindReply"),
            (std::vector<std::string>{"FireAddressFindReply(3, \"p1\", \"p2\", \"p3\", 2)"}));
  // A screen that accepts the results owns the array, so the test frees it and clears the pointer
  // before the next reply.
  FreeAddrPoints(Source().TakenAddressFindResults);
  Source().TakenAddressFindResults = nullptr;

  // Hostile skip counts and counts end the reading or drop the line; never a fault.
  for (const char* line : {"C533,3,p,p,p,1,A,1,2,2147483647,B,1,2,0", "C533,3,p,p,p,1,A,1,2,-1",
                           "C533,3,p,p,p,2147483647,A,1,2,0", "C533,3,p,p,p,-1,A,1,2,0"}) {
    Run(line, [&](char* l) { tables.ProcessAddressFindReply(l, 7); });
    FreeAddrPoints(Source().TakenAddressFindResults);
    Source().TakenAddressFindResults = nullptr;
  }
  // Two of the four lines above raised the event, which takes the total from 1 to 3.
  EXPECT_EQ(Source().Count("FireAddressFindReply"), 3);
  // Not taken by the screen: no event.
  Source().AcceptAddressFindResults = false;
  Run("C533,3,p1,p2,p3,1,Place,29,41,0", [&](char* l) { tables.ProcessAddressFindReply(l, 7); });
  EXPECT_EQ(Source().Count("FireAddressFindReply"), 3);
}

}  // namespace
}  // namespace MapObjects
