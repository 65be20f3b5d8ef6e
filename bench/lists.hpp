// Large vocabulary lists for the benchmarks.
#pragma once

#include <string>

#include "settings/paths.hpp"

namespace bench {

// A list as the editor writes it: units one after another, in natural order,
// each with the same number of pairs.
inline std::string make_list(int units, int pairs_per_unit) {
  std::string text;
  text.reserve(static_cast<std::size_t>(units) * pairs_per_unit * 48);
  for (int unit = 1; unit <= units; ++unit)
    for (int pair = 0; pair < pairs_per_unit; ++pair)
      text += "Lektion " + std::to_string(unit) + ",Vokabel Nummer " + std::to_string(pair) + ";Übersetzung " +
              std::to_string(unit * pair) + settings::LINE_END;
  return text;
}

}  // namespace bench
