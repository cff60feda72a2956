# Debian packages the build links against; tools/setup installs them.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(CJSON REQUIRED IMPORTED_TARGET libcjson)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)

add_library(drovikan_deps_platform INTERFACE)
target_link_libraries(drovikan_deps_platform INTERFACE
  Threads::Threads PkgConfig::CAIRO PkgConfig::FONTCONFIG PNG::PNG JPEG::JPEG ZLIB::ZLIB PkgConfig::ALSA ${CMAKE_DL_LIBS})

add_library(drovikan_deps_net INTERFACE)
target_link_libraries(drovikan_deps_net INTERFACE OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB)

add_library(drovikan_deps_json INTERFACE)
target_link_libraries(drovikan_deps_json INTERFACE PkgConfig::CJSON)
