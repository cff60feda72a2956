// Arbitrary bytes read as a settings file: loading and every lookup the record makes must
// neither fault nor leave a value outside its range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/inisettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  IniFile file;
  if (!file.LoadBytes(reinterpret_cast<const char*>(data), size)) return 0;
  IniSettings settings;
  settings.ApplyFile(file);
  if (settings.LVAlign < 1 || settings.LVAlign > 4) std::abort();
  if (settings.RHFilter != 0 && settings.RHFilter != 1) std::abort();
  file.GetInt(u"NodeAttrLabel", u"", 0);
  file.GetInt(u"NodeAttrLabel", nullptr, 0);
  file.GetInt(u"[", u"]", 0);
  return 0;
}
