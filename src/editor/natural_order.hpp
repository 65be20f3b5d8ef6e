// The order in which people expect numbered names: "Unit 2" before "Unit 10".
#pragma once

#include <string>
#include <vector>

namespace editor {

// Compares names cut into runs of ASCII digits and runs of other characters.
// Digit runs compare by their value however long ("007" equals "7"), other
// runs by their lower-cased text in code point order; a name whose runs
// begin another's sorts first.
bool natural_less(const std::string& a, const std::string& b);

// Sorts names into that order; equal names keep their order.
void sort_natural(std::vector<std::string>& names);

}  // namespace editor
