// What a person sees of the context menus and the alarm popups: under Xvfb, a right click on the
// host's map opens the map menu as a window of its own above the host's, keys pick an item whose
// request reaches the stand-in server, Escape closes the menu; a right click on a vehicle opens
// that vehicle's menu, and real clicks on its items send their request for that vehicle; an
// alarm report of a type the account marks for popups opens the vehicle's popup window.
#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/xvfbhost.h"

namespace {

constexpr int kLimitMs = 20000;

int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

class MenusAndAlarmsTest : public XvfbHostTest {
 protected:
  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << server_.Problem();
    peer_->Control("clear");
    ASSERT_NO_FATAL_FAILURE(StartHost("drovikan-xvfb-menus", ExtraArguments()));
    ASSERT_TRUE(host_->WaitForOutput("vehicles: 4", kLimitMs)) << host_->Output();
    ASSERT_TRUE(host_->WaitForOutput("connected", kLimitMs)) << host_->Output();
  }

  virtual std::vector<std::string> ExtraArguments() const { return {}; }
  // Sends the line on the host's push channel once the channel is open.
  bool Push(const std::string& line) { return PushWhenChannelOpen(*peer_, line, 20000); }

  // The mapped top windows other than the host's.
  std::vector<Window> OtherWindows() const {
    std::vector<Window> others;
    for (Window w : server_.MappedTopWindows()) {
      if (w != window_) others.push_back(w);
    }
    return others;
  }
  Window WaitForOtherWindow() const {
    Window found = 0;
    XvfbProgram::WaitUntil([&] {
      const std::vector<Window> others = OtherWindows();
      found = others.empty() ? 0 : others.front();
      return found != 0;
    }, kLimitMs);
    return found;
  }
  std::string NameOf(Window w) const {
    char* name = nullptr;
    std::string text;
    if (XFetchName(server_.Connection(), w, &name) && name != nullptr) {
      text = name;
      XFree(name);
    }
    return text;
  }
  bool X(const std::vector<std::string>& arguments) { return server_.Xdotool(arguments); }
};

TEST_F(MenusAndAlarmsTest, ARightClickOpensTheMapMenuAndItsKeysPickAMapSource) {
  ASSERT_TRUE(OtherWindows().empty());
  // The bottom left corner: no vehicle, map object or route lies there, so the menu starts with
  // its map-source submenu.
  ASSERT_TRUE(X({"mousemove", "--window", W(), "20", "740", "click", "3"}));
  const Window menu = WaitForOtherWindow();
  ASSERT_NE(menu, 0u) << "the menu's window";
  XWindowAttributes attributes{};
  XGetWindowAttributes(server_.Connection(), menu, &attributes);
  EXPECT_TRUE(attributes.override_redirect) << "shown above the others, past any window manager";
  // The menu draws itself: its face colour with text on it.
  const XvfbPixels picture = server_.WaitForPicture(menu, [](const XvfbPixels& p) {
    int face = 0;
    int ink = 0;
    for (std::uint32_t pixel : p.Pixels) {
      face += pixel == 0xF0F0F0 ? 1 : 0;
      ink += (pixel & 0xFF) < 0x60 ? 1 : 0;
    }
    return face > static_cast<int>(p.Pixels.size()) / 2 && ink > 20;
  }, kLimitMs);
  EXPECT_GT(picture.Width, 60);

  // Escape closes it and nothing is sent.
  const int before = CountContaining(peer_->Requests(), "U597");
  ASSERT_TRUE(X({"key", "Escape"}));
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] { return OtherWindows().empty(); }, kLimitMs));

  // Again: Down on the first item (Map), Return opens it with its first source (the layer),
  // Return toggles that layer: the selected maps go to the server.
  ASSERT_TRUE(X({"mousemove", "--window", W(), "20", "740", "click", "3"}));
  ASSERT_NE(WaitForOtherWindow(), 0u);
  ASSERT_TRUE(X({"key", "Down", "Return"}));
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] { return OtherWindows().size() == 2; }, kLimitMs)) << "the submenu";
  ASSERT_TRUE(X({"key", "Return"}));
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] { return OtherWindows().empty(); }, kLimitMs));
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] { return CountContaining(peer_->Requests(), "U597") > before; }, kLimitMs))
      << "the layer choice reaches the server";
}

TEST_F(MenusAndAlarmsTest, AnAlarmReportOpensTheVehiclesPopupWindow) {
  ASSERT_TRUE(OtherWindows().empty());
  // A speed alarm, a type the demo account marks for popups.
  ASSERT_TRUE(Push("PLOG,V4,SPD2," + ReportTimeNow() + ",32.875000,39.941900,130,90\r\n"));
  const Window popup = WaitForOtherWindow();
  ASSERT_NE(popup, 0u) << host_->Output();
  const std::string title = NameOf(popup);
  EXPECT_NE(title.find(" - "), std::string::npos) << title;
  XWindowAttributes attributes{};
  XGetWindowAttributes(server_.Connection(), popup, &attributes);
  EXPECT_EQ(attributes.width, 520);
  EXPECT_EQ(attributes.height, 240);
  // White with the rows drawn on it.
  const XvfbPixels picture = server_.WaitForPicture(popup, [](const XvfbPixels& p) {
    int white = 0;
    int ink = 0;
    for (std::uint32_t pixel : p.Pixels) {
      white += pixel == 0xFFFFFF ? 1 : 0;
      ink += (pixel & 0xFF) < 0x60 ? 1 : 0;
    }
    return white > static_cast<int>(p.Pixels.size()) / 2 && ink > 50;
  }, kLimitMs);
  EXPECT_EQ(picture.Width, 520);
}

// The host centres the map on V3 (500 m across, where V4, its nearest neighbour, is some 50
// pixels away), so the vehicle lies under the window's centre.
class VehicleMenuTest : public MenusAndAlarmsTest {
 protected:
  std::vector<std::string> ExtraArguments() const override { return {"--centre-on", "V3"}; }
};

TEST_F(VehicleMenuTest, ARightClickOnAVehicleOpensItsMenuAndItsCommandReachesTheServerForIt) {
  ASSERT_TRUE(host_->WaitForOutput("map centred on V3", kLimitMs)) << host_->Output();
  const std::string output = host_->Output();
  double lon = 0;
  double lat = 0;
  ASSERT_EQ(std::sscanf(output.c_str() + output.find("map centred on V3"), "map centred on V3 at lon %lf lat %lf", &lon,
                        &lat),
            2)
      << output;
  // The account gains the right to ask for a current location (the 32nd field of its rights),
  // then V3 reports where it stands: once that report is in, so is the right.
  std::string rights = "C532,1,1,1,0,1";
  for (int field = 6; field <= 32; ++field) rights += field == 32 ? ",1" : ",0";
  ASSERT_TRUE(Push(rights + "\r\n"));
  char report[128];
  std::snprintf(report, sizeof report, "PLOG,V3,MARK,%s,%.6f,%.6f,0,0\r\n", ReportTimeNow().c_str(), lon, lat);
  ASSERT_TRUE(Push(report));
  ASSERT_TRUE(host_->WaitForOutput("ReceivePLOG V3", kLimitMs)) << host_->Output();

  XWindowAttributes host{};
  XGetWindowAttributes(server_.Connection(), window_, &host);
  const std::string x = std::to_string(host.width / 2), y = std::to_string(host.height / 2);
  ASSERT_TRUE(X({"mousemove", "--window", W(), x, y, "click", "3"}));
  const Window menu = WaitForOtherWindow();
  ASSERT_NE(menu, 0u) << "the vehicle's menu";
  // Its first item (22 pixels high under a 2-pixel frame) is the vehicle's submenu: a click opens
  // it, and a click on the submenu's first command, Get Current Location, chooses that.
  const int before = CountContaining(peer_->Requests(), "U466");
  const std::string firstItem = "13";
  ASSERT_TRUE(X({"mousemove", "--window", std::to_string(menu), "30", firstItem, "click", "1"}));
  Window submenu = 0;
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] {
    for (Window w : OtherWindows()) submenu = w != menu ? w : submenu;
    return submenu != 0;
  }, kLimitMs)) << "the submenu";
  ASSERT_TRUE(X({"mousemove", "--window", std::to_string(submenu), "30", firstItem, "click", "1"}));
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] { return OtherWindows().empty(); }, kLimitMs));
  ASSERT_TRUE(XvfbProgram::WaitUntil([&] { return CountContaining(peer_->Requests(), "U466") > before; }, kLimitMs))
      << "the request reaches the server";
  EXPECT_GT(CountContaining(peer_->Requests(), "U466,V3"), 0) << "for the vehicle under the pointer";
}

}  // namespace
