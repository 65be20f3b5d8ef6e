// The editor's way in for word lists from other programs (spreadsheets,
// flashcard programs, vocabulary trainers) and its way back out to them. An
// imported file is previewed, then becomes the editor's list, untitled and
// unsaved, so that saving writes it in the list format.
#include "editor/editor.hpp"
#include "editor/export.hpp"
#include "editor/import_dialog.hpp"
#include "editor/kvtml.hpp"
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
  ImportSource source;
  if (is_kvtml(*path, bytes)) {
    KvtmlRead read = read_kvtml(bytes);
    const std::string problem = read.document ? kvtml_problem(*read.document) : read.message;
    if (!problem.empty()) {
      list::get_vocabulary_error(*path, *winEditor, problem);
      return;
    }
    source = std::move(*read.document);
  } else {
    source = std::move(bytes);
  }
  std::optional<ImportResult> imported;
  try {
    ImportDialog preview(*winEditor, *path, std::move(source));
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
    const std::string label = settings::fill_isolated(label_format, name);
    GtkTreeIter iter;
    gtk_list_store_insert_with_values(listEditorUnits->gobj(), &iter, -1, list::UNIT_CHECKED, FALSE,
                                      list::UNIT_LABEL, label.c_str(), list::UNIT_NAME, name.c_str(), -1);
  }
  gtk_tree_view_set_model(treeEditorUnits->gobj(), GTK_TREE_MODEL(listEditorUnits->gobj()));
  loading = false;
  voc_file_path.clear();
  // Nothing of the list is in a list file yet: it counts as changed.
  voc_units.settle({});
  voc_units.change() = std::move(units);
  unit_names = unit_order;
  lblEditorFileName->set_text(_("Untitled List"));
  treeEditorUnits->set_cursor(Gtk::TreePath("0"), *treecolEditorUnits, false);
  if (!shown_unit) update_editor_values(unit_names.front());
  btnEditorUnitRemove->set_sensitive(unit_names.size() > 1);
  treeEditorVocabulary->grab_focus();
}

void Editor::on_btnEditorExport_clicked(GtkButton*) {
  store_pairs();
  const std::string name = voc_file_path.empty() ? _("vocabulary") : file_stem(voc_file_path);
  const std::optional<ExportTarget> target = choose_export_target(*winEditor, name);
  if (!target) return;
  // The list stays as it is: an export is a copy, not the list's own file.
  const std::string message = export_list(*target, unit_names, voc_units.units());
  if (!message.empty()) show_error(message);
}

}  // namespace editor
