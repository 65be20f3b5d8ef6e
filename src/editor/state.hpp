// The list the editor works on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "list/vocabulary.hpp"

namespace editor {

// The editor's units (unit name to its pairs; a pair may still have an empty
// side), and the list as last loaded or saved, to tell whether anything
// changed. That reference copy is taken only when the units first change:
// opening or saving a large list copies nothing.
class EditedUnits {
 public:
  const list::Units& units() const { return units_; }
  // The pairs of a unit, or nothing when the unit has no entry.
  const std::vector<list::Pair>* find(const std::string& name) const;
  // The units to change. The first change since the list was loaded or saved
  // keeps the list as it was beside them.
  list::Units& change();
  // These units are the list as loaded or saved: nothing has changed.
  void settle(list::Units units);
  // The units as they are now have been saved.
  void settle();
  // The list as last loaded or saved.
  const list::Units& orig() const { return orig_ ? *orig_ : units_; }
  // True when the units differ by value from the list as loaded or saved.
  bool changed() const { return orig_ && units_ != *orig_; }

 private:
  list::Units units_;
  // Nothing while the units are still the list as loaded or saved.
  std::optional<list::Units> orig_;
};

// The editor's unit names, in the order the editor shows them.
extern std::vector<std::string> unit_names;
extern EditedUnits voc_units;

}  // namespace editor
