// SaveImage called by name as a script host calls it: the call waits for the image request and
// answers whether the file was written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "control/drovikan.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/image/cximage.h"

namespace {

namespace fs = std::filesystem;

class DrovikanImageMembersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateComInstance<CDrovikan>(IDrovikan::kIid, object_.PutVoid()), S_OK);
    Impl()->EventSource()->GetCurrentScreen()->MapPane().SetRect(RECT{0, 0, 320, 200});
    char pattern[] = "/tmp/drovikan-imagemembers-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    object_.Reset();
    fs::remove_all(folder_);
  }
  CDrovikan* Impl() { return static_cast<CDrovikan*>(object_.Get()); }

  // SaveImage by name; the BOOL it answers.
  bool SaveImage(const std::string& name) {
    const std::string path = folder_ + "/" + name;
    std::u16string text(u"SaveImage");
    LPOLESTR names[] = {text.data()};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(object_->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    Variant argument = Variant::Text(std::u16string(path.begin(), path.end()).c_str());
    DISPPARAMS params{&argument, nullptr, 1, 0};
    Variant result;
    EXPECT_EQ(object_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(Impl()->PendingImage().Path[0], 0);  // the request is cleared when the call ends
    return result.boolVal != VARIANT_FALSE;
  }

  ComPtr<IDrovikan> object_;
  std::string folder_;
};

TEST_F(DrovikanImageMembersTest, TheExtensionPicksTheFormat) {
  struct Case {
    const char* name;
    DWORD type;
  };
  for (const Case& c : {Case{"map.png", CXIMAGE_FORMAT_PNG}, Case{"map.JPEG", CXIMAGE_FORMAT_JPG},
                        Case{"map.jpg", CXIMAGE_FORMAT_JPG}, Case{"map.Bmp", CXIMAGE_FORMAT_BMP}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SaveImage(c.name));
    const std::string path = folder_ + "/" + c.name;
    CxImage saved;
    ASSERT_TRUE(saved.Load(std::u16string(path.begin(), path.end()).c_str(), CXIMAGE_FORMAT_UNKNOWN));
    EXPECT_EQ(saved.GetType(), c.type);
    EXPECT_EQ(saved.GetWidth(), 320);
    EXPECT_EQ(saved.GetHeight(), 200);
  }
}

TEST_F(DrovikanImageMembersTest, AnUnknownExtensionOrAnEmptyPathWritesNothing) {
  EXPECT_FALSE(SaveImage("map.gif"));
  EXPECT_FALSE(SaveImage("map"));
  EXPECT_FALSE(SaveImage("no/such/folder.png"));
  EXPECT_TRUE(fs::is_empty(folder_));
  Variant result;
  EXPECT_EQ(object_->SaveImage(nullptr, &result.boolVal), S_OK);
  EXPECT_EQ(result.boolVal, VARIANT_FALSE);
}

TEST_F(DrovikanImageMembersTest, APathLongerThanTheRequestHoldsIsRefusedNotCut) {
  EXPECT_FALSE(SaveImage(std::string(300, 'a') + ".png"));
  EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
