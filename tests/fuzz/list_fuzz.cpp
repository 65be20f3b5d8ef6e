// The list parser on any bytes: it never fails, and what it answers is a
// list the writer could write: named units of pairs without separators or
// line breaks, each unit in the order once.
#include <cstdint>
#include <set>
#include <string>

#include "check.hpp"
#include "list/list.hpp"
#include "settings/text.hpp"

namespace {

bool one_field(const std::string& text) {
  return !text.empty() && text.find_first_of(",;\t\r\n") == std::string::npos && settings::is_utf8(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const list::ReadResult read = list::parse_vocabulary(text);
  if (!read.secondary_text.empty()) {
    FUZZ_CHECK(read.units.empty() && read.unit_order.empty());
    return 0;
  }
  FUZZ_CHECK(!read.unit_order.empty());
  FUZZ_CHECK(read.unit_order.size() == read.units.size());
  std::set<std::string> seen;
  for (const std::string& name : read.unit_order) {
    FUZZ_CHECK(seen.insert(name).second);
    FUZZ_CHECK(one_field(name));
    const auto unit = read.units.find(name);
    FUZZ_CHECK(unit != read.units.end() && !unit->second.empty());
    for (const list::Pair& pair : unit->second) FUZZ_CHECK(one_field(pair.vocable) && one_field(pair.translation));
  }
  return 0;
}
