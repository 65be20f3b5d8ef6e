// The configuration reader on any text: it never fails, answers UTF-8 only,
// and a damaged line costs nothing but itself.
#include <cstdint>
#include <string>

#include "check.hpp"
#include "settings/config.hpp"
#include "settings/text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const settings::IniFile ini = settings::parse_ini(text);
  for (const auto& [section, keys] : ini.sections) {
    FUZZ_CHECK(settings::is_utf8(section));
    for (const auto& [key, value] : keys) {
      FUZZ_CHECK(settings::is_utf8(key) && settings::is_utf8(value));
      // A number is digits with at most one sign before them.
      if (settings::parse_int(value)) {
        const std::size_t digits = value.find_first_not_of("+-") == 1 ? 1 : 0;
        FUZZ_CHECK(value.find_first_not_of("+-") == digits);
        FUZZ_CHECK(value.find_first_not_of("0123456789", digits) == std::string::npos);
      }
      settings::parse_bool(value);
    }
  }
  // One line that is not UTF-8 more changes no value.
  const settings::IniFile damaged = settings::parse_ini(text + "\n\xff\xfe = 1\n");
  FUZZ_CHECK(damaged.unreadable_lines);
  FUZZ_CHECK(damaged.sections == settings::parse_ini(text + "\n").sections);
  return 0;
}
