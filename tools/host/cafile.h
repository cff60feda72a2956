// The check of the CA file the host programs hand to the library (--ca-file or DROVIKAN_CA_FILE):
// a file that cannot be read would otherwise leave the TLS check with the system's CAs only, and
// the user would see a refused certificate instead of the real cause.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

// Why the CA file cannot be used ("No such file or directory", "not a file"); empty when it can
// be read.
inline std::string CaFileProblem(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return "it is a folder, not a file";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::strerror(errno);
  char first = 0;
  const bool empty = std::fread(&first, 1, 1, file) != 1;
  const bool failed = std::ferror(file) != 0;
  const int readError = errno;
  std::fclose(file);
  if (failed) return std::strerror(readError);
  if (empty) return "the file is empty";
  return "";
}
