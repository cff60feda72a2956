// A data folder of its own whose map-object image folder holds plain 20 x 16 icons, loaded into
// the process-wide map-object image list as the server's icon list names them. Removed, with the
// list and the path manager's folder and identity, on destruction.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/pathmanager.h"
#include "mapobjects/mapobjectimagelist.h"
#include "platform/image/cximage.h"
#include "platform/win/codepage.h"

class MapObjectIcons {
 public:
  // Each icon as {group, file name}; false when the folder, a file or the list could not be made.
  bool Make(const std::vector<std::pair<std::string, std::string>>& icons) {
    char pattern[] = "/tmp/drovikan-icons-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    root_ = pattern;
    const std::u16string base = FromUtf8(root_ + "/data");
    GetPathManager().SetBaseFolder(base.c_str());
    GetPathManager().SetSessionIdentity(&identity_);
    if (!GetPathManager().BuildPaths()) return false;
    CxImage icon(20, 16);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 20; ++x) icon.SetPixel(x, y, 0xFF20A040);
    }
    std::string line = "C661";
    for (const auto& [group, name] : icons) {
      const std::u16string file = GetPathManager().MakeFilePath(PathFolder::MapObImg, FromUtf8(name).c_str());
      if (!icon.Save(file.c_str(), CXIMAGE_FORMAT_PNG)) return false;
      line += "," + group + ",/" + name + ",,0";
    }
    MapObjects::CreateMapObjectImageList();
    return MapObjects::GetMapObjectImageList()->LoadFromServerList(line.data());
  }
  ~MapObjectIcons() {
    MapObjects::FreeMapObjectImageList();
    GetPathManager().SetSessionIdentity(nullptr);
    GetPathManager().SetBaseFolder(nullptr);
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }

 private:
  class Identity final : public ISessionIdentity {
   public:
    std::u16string GetServerAddress() const override { return u"127.0.0.1"; }
    std::u16string GetUserName() const override { return u"tester"; }
  };

  Identity identity_;
  std::string root_;
};
