/*
 * Checks that the embedded version resource, the version text and the library's file name agree,
 * and that the resource reader refuses bad input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "module/version.h"
#include "moduletest.h"
#include "platform/win/versioninfo.h"

namespace {

TEST(ModuleVersion, TheVersionResourceCarriesFileAndProductVersion) {
  VS_FIXEDFILEINFO info{};
  ASSERT_TRUE(GetModuleVersionInfo(nullptr, &info));
  EXPECT_EQ(info.dwSignature, VS_FFI_SIGNATURE);
  // Each DWORD packs two 16-bit parts, the higher one first: 1.1 gives 0x00010001 and 4.110 gives
  // 0x0004006E, matching 1.1.4.110.
  EXPECT_EQ(info.dwFileVersionMS, (1u << 16) | 1u);
  EXPECT_EQ(info.dwFileVersionLS, (4u << 16) | 110u);
  EXPECT_EQ(info.dwProductVersionMS, info.dwFileVersionMS);
  EXPECT_EQ(info.dwProductVersionLS, info.dwFileVersionLS);
  EXPECT_EQ(info.dwFileType, VFT_DLL);
  EXPECT_STREQ(kModuleVersionText, "1.1.4.110");
}

TEST(ModuleVersion, ReaderRefusesAMissingOrShortResource) {
  const char shortData[] = "\xBD\x04\xEF\xFE";
  // Four bytes are fewer than a VS_FIXEDFILEINFO takes.
  const EmbeddedResource table[] = {{kResourceVersion, 1, shortData, 4}};
  const EmbeddedResource* previous = SetResourceTable(table, 1);
  VS_FIXEDFILEINFO info{};
  // The nonzero start value shows that a refused read clears the structure.
  info.dwSignature = 7;
  EXPECT_FALSE(GetModuleVersionInfo(nullptr, &info));
  EXPECT_EQ(info.dwSignature, 0u);
  SetResourceTable(table, 0);
  EXPECT_FALSE(GetModuleVersionInfo(nullptr, &info));
  SetResourceTable(previous, previous != nullptr ? 1 : 0);
}

TEST(ModuleVersion, TheSharedLibraryFileCarriesTheVersion) {
  // canonical follows the links to the versioned file.
  const std::filesystem::path real = std::filesystem::canonical(ModuleTest::LibraryPath());
  EXPECT_EQ(real.filename().string(), std::string("libdrovikan.so.") + kModuleVersionText);
}

}  // namespace
