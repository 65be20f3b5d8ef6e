// The units table and the name entry.
#include "editor/editor.hpp"

#include <algorithm>

#include "editor/state.hpp"
#include "editor/text_rules.hpp"
#include "list/vocabulary.hpp"
#include "settings/language.hpp"
#include "settings/text.hpp"

namespace editor {

using settings::_;

namespace {

// All columns at once: the row changes once, with its name and label agreeing.
void set_unit_row(Gtk::ListStore& store, const Gtk::TreeIter& row, const std::string& name) {
  const std::string label = settings::fill_isolated(_("Unit {}"), name);
  GtkTreeIter* iter = const_cast<GtkTreeIter*>(row.get_gobject_if_not_end());
  gtk_list_store_set(store.gobj(), iter, list::UNIT_CHECKED, FALSE, list::UNIT_LABEL, label.c_str(),
                     list::UNIT_NAME, name.c_str(), -1);
}

}  // namespace

void Editor::reset_editor() {
  finish_cell_edit(false);
  shown_unit.reset();
  // Dropped first, so that the old list is not copied as a change.
  voc_units.settle({});
  loading = true;
  listEditorUnits->clear();
  set_unit_row(*listEditorUnits, listEditorUnits->append(), "");
  loading = false;
  unit_names = {""};
  treeEditorUnits->set_cursor(Gtk::TreePath("0"), *treecolEditorUnits, false);
  show_selected_unit();
  // The unnamed unit of a new list is no change yet.
  voc_units.settle({});
  imgVocabularyWarning->hide();
  entUnitName->set_text("");
  entUnitName->grab_focus();
  on_entUnitName_changed(nullptr);
  lblEditorFileName->set_text(_("Untitled List"));
  btnEditorUnitRemove->set_sensitive(false);
  voc_file_path.clear();
}

std::pair<Gtk::TreeIter, std::string> Editor::get_selected_editor_unit() {
  Gtk::TreeIter selected = treeEditorUnits->get_selection()->get_selected();
  if (!selected) return {selected, ""};
  Glib::ustring name;
  selected->get_value(list::UNIT_NAME, name);
  return {selected, name};
}

void Editor::update_editor_values(const std::string& unit_name) {
  finish_cell_edit(false);
  const std::vector<list::Pair>* pairs = voc_units.find(unit_name);
  if (pairs == nullptr) pairs = &voc_units.change()[unit_name];
  // Filled while detached, so that the table is not redrawn row by row.
  gtk_tree_view_set_model(treeEditorVocabulary->gobj(), nullptr);
  listEditorVocabulary->clear();
  // Each row in one step: the store tells of it once, not per column.
  for (const list::Pair& pair : *pairs)
    gtk_list_store_insert_with_values(listEditorVocabulary->gobj(), nullptr, -1, 0, pair.vocable.c_str(), 1,
                                      pair.translation.c_str(), -1);
  listEditorVocabulary->append();
  gtk_tree_view_set_model(treeEditorVocabulary->gobj(), GTK_TREE_MODEL(listEditorVocabulary->gobj()));
  shown_unit = unit_name;
  set_unfiltered_text(*entUnitName, unit_name);
  on_entUnitName_changed(nullptr);
  check_vocabulary_data("", Gtk::TreePath());
}

void Editor::show_selected_unit() {
  auto [selected, name] = get_selected_editor_unit();
  if (!selected) return;
  store_pairs();
  update_editor_values(name);
}

void Editor::set_unit_editing_sensitive(bool sensitive) {
  btnEditorUnitAdd->set_sensitive(sensitive);
  treeEditorUnits->set_sensitive(sensitive);
  treeEditorVocabulary->set_sensitive(sensitive);
}

void Editor::set_name_icon(const char* icon, bool activatable, const char* tooltip) {
  if (icon == nullptr)
    entUnitName->unset_icon(Gtk::ENTRY_ICON_SECONDARY);
  else
    entUnitName->set_icon_from_icon_name(icon, Gtk::ENTRY_ICON_SECONDARY);
  entUnitName->set_icon_activatable(activatable, Gtk::ENTRY_ICON_SECONDARY);
  entUnitName->set_icon_tooltip_text(tooltip ? _(tooltip) : "", Gtk::ENTRY_ICON_SECONDARY);
}

void Editor::on_entUnitName_changed(GtkEditable*) {
  const std::string selected = shown_unit.value_or(get_selected_editor_unit().second);
  const NameState state = name_state(entUnitName->get_text(), selected, unit_names);
  // Set once: switching a large units table off and on again costs a
  // restyle of every row.
  set_unit_editing_sensitive(state == NameState::unchanged);
  switch (state) {
    case NameState::empty:
      set_name_icon("dialog-warning-symbolic", false, N_("Unit name must not be empty"));
      break;
    case NameState::unchanged:
      set_name_icon(nullptr, false, nullptr);
      break;
    case NameState::taken:
      set_name_icon("dialog-warning-symbolic", false, N_("Unit already exists"));
      break;
    case NameState::new_name:
      set_name_icon("go-next-symbolic", true, N_("Name unit"));
      break;
  }
}

bool Editor::on_entUnitName_key_press_event(GtkWidget*, GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
    if (entUnitName->get_icon_name(Gtk::ENTRY_ICON_SECONDARY) != "dialog-warning-symbolic") confirm_unit_name();
  }
  return false;
}

void Editor::on_entUnitName_icon_press(GtkEntry*, GtkEntryIconPosition position, GdkEvent*) {
  if (position == GTK_ENTRY_ICON_SECONDARY && entUnitName->get_icon_activatable(Gtk::ENTRY_ICON_SECONDARY))
    confirm_unit_name();
}

void Editor::confirm_unit_name() {
  store_pairs();
  auto [selected, old_name] = get_selected_editor_unit();
  const std::string new_name = entUnitName->get_text();
  if (!selected) return;
  const NameState state = name_state(new_name, old_name, unit_names);
  if (state == NameState::empty || state == NameState::taken) return;
  if (new_name != old_name) {
    unit_names.push_back(new_name);
    if (auto old = std::find(unit_names.begin(), unit_names.end(), old_name); old != unit_names.end())
      unit_names.erase(old);
    list::Units& units = voc_units.change();
    auto node = units.extract(old_name);
    std::vector<list::Pair> pairs = node ? std::move(node.mapped()) : std::vector<list::Pair>{};
    units[new_name] = std::move(pairs);
  }
  // The pairs table shows the renamed unit from now on.
  shown_unit = new_name;
  set_unit_row(*listEditorUnits, selected, new_name);
  set_unit_editing_sensitive(true);
  set_name_icon(nullptr, false, nullptr);
  Gtk::TreePath cursor;
  Gtk::TreeViewColumn* column = nullptr;
  treeEditorVocabulary->get_cursor(cursor, column);
  if (cursor.empty() && listEditorVocabulary->children().size() == 1)
    start_cell_edit(Gtk::TreePath("0"), 0);
}

void Editor::on_btnEditorUnitAdd_clicked(GtkButton*) {
  store_pairs();
  auto [selected, name] = get_selected_editor_unit();
  if (!selected) return;
  unit_names.push_back("");
  loading = true;
  Gtk::TreeIter added = listEditorUnits->insert_after(selected);
  set_unit_row(*listEditorUnits, added, "");
  loading = false;
  treeEditorUnits->set_cursor(listEditorUnits->get_path(added), *treecolEditorUnits, false);
  btnEditorUnitRemove->set_sensitive(true);
  entUnitName->grab_focus();
  if (shown_unit != std::optional<std::string>("")) update_editor_values("");
}

void Editor::on_btnEditorUnitRemove_clicked(GtkButton*) {
  store_pairs();
  auto [selected, name] = get_selected_editor_unit();
  if (!selected) return;
  const std::vector<list::Pair>* pairs = voc_units.find(name);
  bool remove = true;
  if (pairs != nullptr && !pairs->empty()) {
    Gtk::MessageDialog question(*winEditor, settings::fill_isolated(_("Do you want to delete unit {}?"), name),
                                false, Gtk::MESSAGE_QUESTION, Gtk::BUTTONS_YES_NO, true);
    remove = question.run() == Gtk::RESPONSE_YES;
  }
  if (remove) {
    const int index = listEditorUnits->get_path(selected)[0];
    if (auto listed = std::find(unit_names.begin(), unit_names.end(), name); listed != unit_names.end())
      unit_names.erase(listed);
    if (voc_units.find(name) != nullptr) voc_units.change().erase(name);
    shown_unit.reset();
    loading = true;
    listEditorUnits->erase(selected);
    loading = false;
    const int rows = static_cast<int>(listEditorUnits->children().size());
    treeEditorUnits->set_cursor(Gtk::TreePath(std::to_string(std::min(index, rows - 1))), *treecolEditorUnits,
                                false);
  }
  auto [now_selected, now_name] = get_selected_editor_unit();
  if (!shown_unit || *shown_unit != now_name) {
    store_pairs();
    update_editor_values(now_name);
  }
  treeEditorUnits->set_sensitive(true);
  btnEditorUnitAdd->set_sensitive(true);
  if (listEditorUnits->children().size() <= 1) btnEditorUnitRemove->set_sensitive(false);
}

void Editor::on_treeEditorUnits_row_activated(GtkTreeView*, GtkTreePath*, GtkTreeViewColumn*) {
  auto [selected, name] = get_selected_editor_unit();
  if (!selected) return;
  store_pairs();
  update_editor_values(name);
}

void Editor::on_selEditorUnits_changed(GtkTreeSelection*) {
  // Keyboard and pointer alike: the pairs table always shows the selected
  // unit, and what it held goes to the unit it showed before.
  if (loading) return;
  auto [selected, name] = get_selected_editor_unit();
  if (!selected || (shown_unit && *shown_unit == name)) return;
  show_selected_unit();
}

void Editor::on_listEditorUnits_row_changed(GtkTreeModel*, GtkTreePath* path, GtkTreeIter*) {
  if (loading) return;
  treeEditorUnits->set_cursor(Gtk::TreePath(path, true), *treecolEditorUnits, false);
}

}  // namespace editor
