#include "editor/state.hpp"

namespace editor {

std::vector<std::string> unit_names;
EditedUnits voc_units;

const std::vector<list::Pair>* EditedUnits::find(const std::string& name) const {
  const auto unit = units_.find(name);
  return unit == units_.end() ? nullptr : &unit->second;
}

list::Units& EditedUnits::change() {
  if (!orig_) orig_ = units_;
  return units_;
}

void EditedUnits::settle(list::Units units) {
  orig_.reset();
  units_ = std::move(units);
}

void EditedUnits::settle() { orig_.reset(); }

}  // namespace editor
