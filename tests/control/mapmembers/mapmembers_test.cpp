// The map view and navigation members of the control, called by name as a script host calls
// them. The screen members need a current screen; the map-source members act process-wide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/drovikan.h"
#include "map/mapmanager.h"
#include "mappane/mappaneoptions.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"

namespace {

class DrovikanMapMembersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetMapManager().ClearAll();
    control_ = new ComObject<CDrovikan>();
    control_->AddRef();
  }
  void TearDown() override {
    control_->Release();
    GetMapManager().ClearAll();
  }

  HRESULT Call(const char16_t* name, WORD flags, std::vector<Variant> declared, VARIANT* result = nullptr) {
    std::u16string text(name);
    LPOLESTR names[] = {text.data()};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(control_->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << RecordingName(name);
    std::vector<VARIANT> reversed(declared.rbegin(), declared.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    DISPID put = DISPID_PROPERTYPUT;
    if (flags & DISPATCH_PROPERTYPUT) {
      params.rgdispidNamedArgs = &put;
      params.cNamedArgs = 1;
    }
    return control_->Invoke(id, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
  }
  static std::string RecordingName(const char16_t* name) { return std::string(name, name + std::u16string(name).size()); }

  ComObject<CDrovikan>* control_ = nullptr;
};

Variant Long(LONG v) { return Variant::I4(v); }
Variant Bool(bool v) { return Variant::Bool(v); }

TEST_F(DrovikanMapMembersTest, HostMapSourcesAndTheirHighestZoom) {
  Variant zoom;
  ASSERT_EQ(Call(u"MapListMaxZoom", DISPATCH_PROPERTYGET, {}, &zoom), S_OK);
  EXPECT_EQ(zoom.lVal, 0);
  const std::vector<Variant> add = {Variant::Text(u"id1"), Variant::Text(u"v1"), Variant::Text(u"Street"),
                                    Variant::Text(u"png"), Variant::Text(u""), Variant::Text(u""),
                                    Variant::Text(u""), Variant::Text(u""), Bool(false), Long(0), Long(18),
                                    Bool(false), Bool(true)};
  ASSERT_EQ(Call(u"AddMap", DISPATCH_METHOD, add), S_OK);
  ASSERT_NE(GetMapManager().FindMap(u"Street"), nullptr);
  EXPECT_TRUE(GetMapManager().FindMap(u"Street")->AddedByHost);
  Variant after;
  ASSERT_EQ(Call(u"MapListMaxZoom", DISPATCH_PROPERTYGET, {}, &after), S_OK);
  EXPECT_EQ(after.lVal, 18);
  ASSERT_EQ(Call(u"RemoveMap", DISPATCH_METHOD, {Variant::Text(u"id1"), Bool(false)}), S_OK);
  EXPECT_EQ(GetMapManager().Count(), 0);
}

TEST_F(DrovikanMapMembersTest, ScreenMembersWithoutAScreenAnswerNeutralValues) {
  DOUBLE centre = 5;
  EXPECT_EQ(control_->get_CenterX(&centre), S_OK);
  EXPECT_EQ(centre, 0);
  LONG zoom = 5;
  EXPECT_EQ(control_->get_Zoom(&zoom), S_OK);
  EXPECT_EQ(zoom, 0);
  LONG closest = 7;
  EXPECT_EQ(control_->GetClosestZoom(1000, &closest), S_OK);
  EXPECT_EQ(closest, 7);  // unchanged without a screen
  TypeLib::MAP_TOOL tool = TypeLib::MT_ZOOM_IN;
  EXPECT_EQ(control_->get_MapTool(&tool), S_OK);
  EXPECT_EQ(tool, TypeLib::MT_DRAG);
  BSTR name = SysAllocString(u"old");
  EXPECT_EQ(control_->get_SelectedMap(&name), S_OK);  // the old text is freed
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(Call(u"ZoomTo", DISPATCH_METHOD, {Variant::R8(29.0), Variant::R8(41.0), Long(24)}), S_OK);
  EXPECT_EQ(Call(u"MapTool", DISPATCH_PROPERTYPUT, {Long(1)}), S_OK);
}

// The switchboard's map-pane switches are the ones the panes read.
TEST_F(DrovikanMapMembersTest, MapPaneSwitchesReachThePanes) {
  const MapPaneOptions before = GetMapPaneOptions();
  ASSERT_EQ(Call(u"SetBooleanValue", DISPATCH_METHOD, {Long(TypeLib::BV_SHOW_ZOOM_LEVEL_ON_MAP), Bool(true)}), S_OK);
  ASSERT_EQ(Call(u"SetBooleanValue", DISPATCH_METHOD, {Long(TypeLib::BV_SHOW_CLOSE_WINDOW_ICON), Bool(false)}), S_OK);
  ASSERT_EQ(Call(u"SetBooleanValue", DISPATCH_METHOD, {Long(TypeLib::BV_LARGE_ICONS), Bool(false)}), S_OK);
  EXPECT_TRUE(GetMapPaneOptions().ShowZoomLevelOnMap);
  EXPECT_FALSE(GetMapPaneOptions().ShowCloseWindowIcon);
  EXPECT_FALSE(GetMapPaneOptions().LargeIcons);
  Variant shown;
  ASSERT_EQ(Call(u"GetBooleanValue", DISPATCH_METHOD, {Long(TypeLib::BV_SHOW_CLOSE_WINDOW_ICON)}, &shown), S_OK);
  EXPECT_EQ(shown.boolVal, VARIANT_FALSE);
  GetMapPaneOptions() = before;
}

}  // namespace
