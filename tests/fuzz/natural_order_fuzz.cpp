// The natural order must be a strict weak ordering, or sorting breaks: never
// a < a, never both a < b and b < a, and both "less" and "neither is less"
// carry over from a, b and b, c to a, c.
#include <cstdint>
#include <string>

#include "check.hpp"
#include "editor/natural_order.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Three names, cut at NUL bytes.
  std::string names[3];
  int at = 0;
  for (std::size_t i = 0; i < size && at < 3; ++i) {
    if (data[i] == 0)
      ++at;
    else
      names[at] += static_cast<char>(data[i]);
  }
  const auto less = [](const std::string& x, const std::string& y) { return editor::natural_less(x, y); };
  const auto same = [&](const std::string& x, const std::string& y) { return !less(x, y) && !less(y, x); };
  const std::string& a = names[0];
  const std::string& b = names[1];
  const std::string& c = names[2];
  for (const std::string* x : {&a, &b, &c}) FUZZ_CHECK(!less(*x, *x));
  FUZZ_CHECK(!(less(a, b) && less(b, a)));
  if (less(a, b) && less(b, c)) FUZZ_CHECK(less(a, c));
  if (same(a, b) && same(b, c)) FUZZ_CHECK(same(a, c));
  return 0;
}
