#include "editor/state.hpp"

namespace editor {

std::vector<std::string> unit_names;
list::Units voc_units;
list::Units voc_units_orig;

}  // namespace editor
