// Opening, starting, saving and closing lists, and the question before
// unsaved changes would be lost.
#include "editor/editor.hpp"
#include "editor/state.hpp"
#include "editor/writer.hpp"
#include "list/list.hpp"
#include "settings/language.hpp"
#include "settings/text.hpp"

namespace editor {

using settings::_;

bool Editor::check_vocabulary_list_changed() { return voc_units.changed(); }

void Editor::open_existing_vocabulary_list() {
  std::string path;
  {
    auto dialog = list::show_vocabulary_dialog(*winEditor);
    if (dialog->run() != Gtk::RESPONSE_ACCEPT) return;
    path = dialog->get_filename();
  }
  if (!path.empty()) load_vocabulary_list(path);
}

void Editor::load_vocabulary_list(const std::string& path) {
  finish_cell_edit(false);
  shown_unit.reset();
  // The list goes whatever the file holds (a list that fails to load leaves
  // an untitled one), and its memory serves the new list.
  voc_units.settle({});
  loading = true;
  // Filled while detached, so that the units table is not updated row by row.
  gtk_tree_view_set_model(treeEditorUnits->gobj(), nullptr);
  auto [message, units] = list::get_vocabulary(*listEditorUnits, path);
  gtk_tree_view_set_model(treeEditorUnits->gobj(), GTK_TREE_MODEL(listEditorUnits->gobj()));
  loading = false;
  if (!message.empty()) {
    list::get_vocabulary_error(path, *winEditor, message);
    reset_editor();
    return;
  }
  voc_file_path = path;
  voc_units.settle(std::move(units));
  unit_names.clear();
  for (const Gtk::TreeRow& row : listEditorUnits->children()) {
    Glib::ustring name;
    row.get_value(list::UNIT_NAME, name);
    unit_names.push_back(name);
  }
  lblEditorFileName->set_text(settings::base_name(path));
  treeEditorUnits->set_cursor(Gtk::TreePath("0"), *treecolEditorUnits, false);
  if (!shown_unit) update_editor_values(unit_names.front());
  btnEditorUnitRemove->set_sensitive(unit_names.size() > 1);
  treeEditorVocabulary->grab_focus();
}

void Editor::show_error(const std::string& message) {
  Gtk::MessageDialog dialog(*winEditor, message, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_CLOSE, true);
  dialog.run();
  dialog.hide();
}

bool Editor::save_to_file() {
  const std::string message = write_vocabulary(voc_file_path);
  if (!message.empty()) show_error(message);
  return message.empty();
}

bool Editor::save_new_vocabulary_list() {
  const std::string remembered = voc_file_path;
  const std::optional<std::string> path = choose_save_path(*winEditor);
  if (!path) return false;
  voc_file_path = *path;
  const std::string message = write_vocabulary(voc_file_path);
  if (!message.empty()) {
    voc_file_path = remembered;
    show_error(message);
    return false;
  }
  lblEditorFileName->set_text(settings::base_name(voc_file_path));
  return true;
}

void Editor::on_btnEditorOpen_clicked(GtkButton*) {
  store_pairs();
  if (check_vocabulary_list_changed())
    ask_unsaved_changes(Pending::open);
  else
    open_existing_vocabulary_list();
}

void Editor::on_btnEditorNew_clicked(GtkButton*) {
  store_pairs();
  if (check_vocabulary_list_changed())
    ask_unsaved_changes(Pending::new_list);
  else
    reset_editor();
}

void Editor::on_btnEditorSave_clicked(GtkButton*) {
  store_pairs();
  if (voc_file_path.empty())
    save_new_vocabulary_list();
  else
    save_to_file();
}

void Editor::on_btnEditorSaveAs_clicked(GtkButton*) {
  store_pairs();
  save_new_vocabulary_list();
}

void Editor::ask_unsaved_changes(Pending action) {
  // A question that the program's end waits for gives way to a new one.
  if (quit_wait && action != Pending::quit) quit_wait->quit();
  pending = action;
  const char* text = nullptr;
  const char* no_save = nullptr;
  switch (action) {
    case Pending::open:
      text = N_("Do you want to save the current vocabulary list before opening a new one?");
      no_save = N_("Open");
      break;
    case Pending::new_list:
      text = N_("Do you want to save the current vocabulary list before creating a new one?");
      no_save = N_("New");
      break;
    case Pending::import:
      text = N_("Do you want to save the current vocabulary list before importing a spreadsheet?");
      no_save = N_("Import");
      break;
    case Pending::close:
      text = N_("Do you want to save the current vocabulary list before closing?");
      no_save = N_("Close without Saving");
      break;
    case Pending::quit:
      text = N_("Do you want to save the current vocabulary list before quitting?");
      no_save = N_("Quit without Saving");
      break;
  }
  dlgEditor->set_message(_(text), false);
  btnDialogEditorNoSave->set_label(_(no_save));
  btnDialogEditorSave->set_label(voc_file_path.empty() ? _("Save as …") : _("Save"));
  dlgEditor->present();
}

namespace {

// Ends the wait of the program's end for the question, with its answer.
void answer_quit(Editor& editor, bool allowed) {
  if (editor.pending != Editor::Pending::quit) return;
  editor.quit_allowed = allowed;
  if (editor.quit_wait) editor.quit_wait->quit();
}

}  // namespace

void Editor::on_btnDialogEditorCancel_clicked(GtkButton*) {
  dlgEditor->hide();
  answer_quit(*this, false);
}

void Editor::on_btnDialogEditorNoSave_clicked(GtkButton*) {
  dlgEditor->hide();
  switch (pending) {
    case Pending::open:
      open_existing_vocabulary_list();
      break;
    case Pending::new_list:
      reset_editor();
      break;
    case Pending::import:
      import_from_spreadsheet();
      break;
    case Pending::close:
      hide_editor();
      break;
    case Pending::quit:
      answer_quit(*this, true);
      break;
  }
}

void Editor::on_btnDialogEditorSave_clicked(GtkButton*) {
  store_pairs();
  if (voc_file_path.empty()) {
    // A new file: the editor stays open whatever was pending, so that the
    // user sees where the list went.
    if (!save_new_vocabulary_list()) return;
    dlgEditor->hide();
    answer_quit(*this, true);
    return;
  }
  if (!save_to_file()) return;
  dlgEditor->hide();
  if (pending == Pending::close) hide_editor();
  answer_quit(*this, true);
}

bool Editor::on_dlgEditor_delete_event(GtkWidget*, GdkEvent*) {
  dlgEditor->hide();
  answer_quit(*this, false);
  return true;
}

}  // namespace editor
