// The list the editor works on.
#pragma once

#include <string>
#include <vector>

#include "list/vocabulary.hpp"

namespace editor {

// The editor's unit names, in the order the editor shows them.
extern std::vector<std::string> unit_names;
// Unit name to its pairs; a pair may still have an empty side.
extern list::Units voc_units;
// The units as last loaded or saved, to tell whether anything changed.
extern list::Units voc_units_orig;

}  // namespace editor
