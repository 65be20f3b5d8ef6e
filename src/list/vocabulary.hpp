// Vocabulary lists: pairs, units, and the unit rows shown to the user.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace list {

// A vocable and its translation. In list files both are non-empty; in the
// editor one side may still be empty.
struct Pair {
  std::string vocable;
  std::string translation;
  bool operator==(const Pair&) const = default;
};

// Unit name to the unit's pairs in file order.
using Units = std::map<std::string, std::vector<Pair>>;

// Columns of a unit model (listUnits, listEditorUnits).
enum UnitColumn { UNIT_CHECKED = 0, UNIT_LABEL = 1, UNIT_NAME = 2 };

}  // namespace list
