// The editor's way in for word lists kept in spreadsheets: a CSV export is
// previewed, then becomes the editor's list, untitled and unsaved, so that
// saving writes it in the list format.
#include "editor/editor.hpp"
#include "editor/import_dialog.hpp"
#include "editor/state.hpp"
#include "list/list.hpp"
#include "settings/language.hpp"
#include "settings/text.hpp"

namespace editor {

using settings::_;

void Editor::on_btnEditorImport_clicked(GtkButton*) {
  store_pairs();
  if (check_vocabulary_list_changed())
    ask_unsaved_changes(Pending::import);
  else
    import_from_spreadsheet();
}

void Editor::import_from_spreadsheet() {
  const std::optional<std::string> path = choose_import_path(*winEditor);
  if (!path) return;
  std::string bytes;
  if (!settings::read_file(*path, bytes)) {
    list::get_vocabulary_error(*path, *winEditor, _("The file could not be opened."));
    return;
  }
  std::optional<ImportResult> imported;
  try {
    ImportDialog preview(*winEditor, *path, std::move(bytes));
    imported = preview.run();
  } catch (const form::FormError& error) {
    show_error(error.what());
    return;
  }
  if (imported) take_imported_list(std::move(imported->units), imported->unit_order);
}

void Editor::take_imported_list(list::Units units, const std::vector<std::string>& unit_order) {
  finish_cell_edit(false);
  shown_unit.reset();
  loading = true;
  // Filled while detached, so that the units table is not updated row by row.
  gtk_tree_view_set_model(treeEditorUnits->gobj(), nullptr);
  listEditorUnits->clear();
  const std::string label_format = _("Unit {}");
  for (const std::string& name : unit_order) {
    const std::string label = settings::fill(label_format, name);
    GtkTreeIter iter;
    gtk_list_store_insert_with_values(listEditorUnits->gobj(), &iter, -1, list::UNIT_CHECKED, FALSE,
                                      list::UNIT_LABEL, label.c_str(), list::UNIT_NAME, name.c_str(), -1);
  }
  gtk_tree_view_set_model(treeEditorUnits->gobj(), GTK_TREE_MODEL(listEditorUnits->gobj()));
  loading = false;
  voc_file_path.clear();
  voc_units = std::move(units);
  unit_names = unit_order;
  lblEditorFileName->set_text(_("Untitled List"));
  treeEditorUnits->set_cursor(Gtk::TreePath("0"), *treecolEditorUnits, false);
  if (!shown_unit) update_editor_values(unit_names.front());
  // Nothing of the list is in a list file yet: it counts as changed.
  voc_units_orig.clear();
  btnEditorUnitRemove->set_sensitive(unit_names.size() > 1);
  treeEditorVocabulary->grab_focus();
}

}  // namespace editor
