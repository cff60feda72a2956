#include <gtest/gtest.h>

#include <string>

#include "tablesfixture.h"

namespace MapObjects {
namespace {

using HostRequestsTest = TablesTest;

TEST_F(HostRequestsTest, VehicleRequests) {
  EXPECT_TRUE(tables.SendU451(u""));
  EXPECT_FALSE(tables.SendGetCurrentLocation(u""));
  EXPECT_FALSE(tables.SendGetCurrentLocation(nullptr));
  EXPECT_FALSE(tables.SendU415(u""));
  EXPECT_TRUE(tables.SendGetCurrentLocation(u"V1"));
  EXPECT_TRUE(tables.SendU415(u"\u00c7V"));
  EXPECT_TRUE(tables.SendDispMenu(u"V1", -5));
  EXPECT_TRUE(tables.SendDispMenu(u"V1", 1099511627776LL));
  EXPECT_FALSE(tables.SendDispMenu(u"", 1));
  EXPECT_TRUE(tables.SendU450(u"V9"));
  EXPECT_EQ(port.Texts(), (std::vector<std::string>{"U451,", "U466,V1", "U415,\xc3\x87V", "U424,V1,-5",
                                                    "U424,V1,1099511627776", "U450,V9"}));
  EXPECT_EQ(port.Requests[0].Kind, 0);
  EXPECT_EQ(port.Requests[0].Id1, 0);
}

TEST_F(HostRequestsTest, VehicleIdsThatWouldChangeTheRequestAreRefused) {
  for (const char16_t* id : {u"V1\r\nU513,5", u"V1,V2", u"V\n", u"V\r"}) {
    EXPECT_FALSE(tables.SendGetCurrentLocation(id));
    EXPECT_FALSE(tables.SendU451(id));
    EXPECT_FALSE(tables.SendU415(id));
    EXPECT_FALSE(tables.SendDispMenu(id, 1));
    EXPECT_FALSE(tables.SendU450(id));
  }
  EXPECT_TRUE(port.Requests.empty());
}

TEST_F(HostRequestsTest, LongIdsAndLinesAreCut) {
  const std::u16string id(400, u'x');
  tables.SendGetCurrentLocation(id.c_str());
  tables.SendU415(id.c_str());
  EXPECT_EQ(port.Texts()[0], "U466," + std::string(250, 'x'));
  EXPECT_EQ(port.Texts()[1], "U415," + std::string(122, 'x'));
  // The menu request is sent only when it was built whole.
  EXPECT_FALSE(tables.SendDispMenu(id.c_str(), 1));
}

TEST_F(HostRequestsTest, MapViewCentre) {
  tables.SendMapViewCentre(29.5, 41, 2330000);
  tables.SendMapViewCentre(0, -0.5, 10);
  EXPECT_EQ(port.Texts(), (std::vector<std::string>{"U377,29.500000,41.000000,2330000", "U377,0,-0.500000,10"}));
}

TEST_F(HostRequestsTest, UserSettingsLines) {
  UserSettingsValues values;
  values.ShortGpsErrorSeconds = 1199;
  values.LongGpsErrorSeconds = 3600;
  values.MaxGpsErrorSeconds = 0;
  values.MapObjectMaxDrawZoom = 12;
  values.MinBatteryChargeLevel = 20;
  values.Language = 1;
  values.DistanceUnit = 2;
  EXPECT_EQ(BuildUserSettingsLine(values), "U479,,P,0,19,60,0,12,0,20,1,10,5,24,10,2,0,0\r\n");
  values.Locale = u"tr-TR-long";
  values.ViewingPreference = u'N';
  EXPECT_EQ(BuildUserSettingsLine(values).substr(0, 15), "U479,tr-TR-l,N,");

  PacketTypeOptionRow rows[385] = {};
  rows[1] = {1, 0, 3};
  const std::string options = BuildPacketTypeOptionsLine(rows, 385);
  EXPECT_EQ(options.rfind("U526,", 0), 0u);
  EXPECT_NE(options.find(",1,0,3,,"), std::string::npos);
  EXPECT_EQ(options.substr(options.size() - 3), ",\r\n");
  EXPECT_GT(options.size(), 4000u);

  tables.SendUserSettings(values, rows, 385);
  ASSERT_EQ(port.Requests.size(), 1u);
  EXPECT_EQ(port.Requests[0].Text, BuildUserSettingsLine(values) + options);
}

TEST_F(HostRequestsTest, ListBatch) {
  tables.SendListRequests(7, "");
  tables.SendListRequests(7, "12282026101500");
  EXPECT_EQ(port.Texts()[0], "U471\r\nU525\r\nU543\r\nU595\r\nU596\r\nU516\r\nU374\r\nU600\r\nU512,\r\n");
  EXPECT_EQ(port.Texts()[1].substr(port.Texts()[1].size() - 21), "U512,12282026101500\r\n");
  EXPECT_EQ(port.Requests[0].Kind, 11);
  EXPECT_EQ(port.Requests[0].Id1, 7);
}

}  // namespace
}  // namespace MapObjects
