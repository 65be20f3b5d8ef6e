#include "editor/editor.hpp"

#include "editor/import_dialog.hpp"
#include "editor/writer.hpp"
#include "settings/language.hpp"

namespace editor {

using settings::_;

const std::vector<form::Handler> Editor::handlers = {
    FORM_HANDLER(Editor, on_winEditor_show),
    FORM_HANDLER(Editor, on_winEditor_delete_event),
    FORM_HANDLER(Editor, on_btnEditorOpen_clicked),
    FORM_HANDLER(Editor, on_btnEditorNew_clicked),
    FORM_HANDLER(Editor, on_btnEditorImport_clicked),
    FORM_HANDLER(Editor, on_btnEditorExport_clicked),
    FORM_HANDLER(Editor, on_btnEditorSave_clicked),
    FORM_HANDLER(Editor, on_btnEditorSaveAs_clicked),
    FORM_HANDLER(Editor, on_entUnitName_changed),
    FORM_HANDLER(Editor, on_entUnitName_key_press_event),
    FORM_HANDLER(Editor, on_entUnitName_icon_press),
    FORM_HANDLER(Editor, on_btnEditorUnitAdd_clicked),
    FORM_HANDLER(Editor, on_btnEditorUnitRemove_clicked),
    FORM_HANDLER(Editor, on_treeEditorUnits_row_activated),
    FORM_HANDLER(Editor, on_selEditorUnits_changed),
    FORM_HANDLER(Editor, on_listEditorUnits_row_changed),
    FORM_HANDLER(Editor, on_celltxtEditorVocable_editing_started),
    FORM_HANDLER(Editor, on_celltxtEditorTranslation_editing_started),
    FORM_HANDLER(Editor, on_celltxtEditorVocable_edited),
    FORM_HANDLER(Editor, on_celltxtEditorTranslation_edited),
    FORM_HANDLER(Editor, on_treeEditorVocabulary_key_press_event),
    FORM_HANDLER(Editor, on_treeEditorVocabulary_key_release_event),
    FORM_HANDLER(Editor, on_treeEditorVocabulary_focus_out_event),
    FORM_HANDLER(Editor, on_btnDialogEditorCancel_clicked),
    FORM_HANDLER(Editor, on_btnDialogEditorNoSave_clicked),
    FORM_HANDLER(Editor, on_btnDialogEditorSave_clicked),
    FORM_HANDLER(Editor, on_dlgEditor_delete_event),
};

Editor* Editor::find() {
  Editor* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    if (!GTK_IS_BUILDABLE(item->data)) continue;
    const gchar* id = gtk_buildable_get_name(GTK_BUILDABLE(item->data));
    if (id == nullptr || std::string(id) != "winEditor") continue;
    if (gpointer controller = form::tied_controller(GTK_WINDOW(item->data)))
      found = static_cast<Editor*>(controller);
  }
  g_list_free(toplevels);
  return found;
}

Editor* Editor::present(Gtk::Window& transient_window) {
  Editor* editor = find();
  if (editor == nullptr) {
    try {
      editor = new Editor(transient_window);
    } catch (const form::FormError& error) {
      g_printerr("%s\n", error.what());
      return nullptr;
    }
  }
  // A hidden editor starts a new list as it is shown; an open one stays as
  // it is and comes to the front.
  editor->winEditor->present();
  return editor;
}

Editor::Editor(Gtk::Window& transient_window)
    : form(std::make_unique<form::Form>("editor.ui", handlers, this)) {
  choose_save_path = run_save_dialog;
  choose_import_path = run_import_file_dialog;
  choose_export_target = run_export_dialog;
  const form::Form& f = *form;
  FORM_EXPOSE(f, winEditor);
  FORM_EXPOSE(f, btnEditorOpen);
  FORM_EXPOSE(f, btnEditorNew);
  FORM_EXPOSE(f, btnEditorImport);
  FORM_EXPOSE(f, btnEditorExport);
  FORM_EXPOSE(f, btnEditorSave);
  FORM_EXPOSE(f, btnEditorSaveAs);
  FORM_EXPOSE(f, lblEditorFileName);
  FORM_EXPOSE(f, entUnitName);
  FORM_EXPOSE(f, btnEditorUnitAdd);
  FORM_EXPOSE(f, btnEditorUnitRemove);
  FORM_EXPOSE(f, treeEditorUnits);
  FORM_EXPOSE(f, treecolEditorUnits);
  FORM_EXPOSE(f, listEditorUnits);
  FORM_EXPOSE(f, treeEditorVocabulary);
  FORM_EXPOSE(f, treecolEditorVocable);
  FORM_EXPOSE(f, treecolEditorTranslation);
  FORM_EXPOSE(f, celltxtEditorVocable);
  FORM_EXPOSE(f, celltxtEditorTranslation);
  FORM_EXPOSE(f, listEditorVocabulary);
  FORM_EXPOSE(f, imgVocabularyWarning);
  FORM_EXPOSE(f, dlgEditor);
  FORM_EXPOSE(f, btnDialogEditorCancel);
  FORM_EXPOSE(f, btnDialogEditorNoSave);
  FORM_EXPOSE(f, btnDialogEditorSave);
  form::tie_to(*winEditor, this);
  // Separators and line breaks never enter a unit name, however they come:
  // typed, pasted, dropped or from an input method.
  g_signal_connect(entUnitName->gobj(), "insert-text", G_CALLBACK(+[](GtkEditable* editable, const gchar* text,
                                                                     gint length, gint* position, gpointer) {
                     filter_entry_insertion(editable, text, length, position, 0);
                   }),
                   nullptr);
  winEditor->set_transient_for(transient_window);
  // Escape first ends the edit of a cell, throwing its text away as the
  // toolkit does; otherwise it closes as the close button does.
  form::close_on_escape(*winEditor, [this] {
    if (cell_edit)
      finish_cell_edit(false);
    else
      winEditor->close();
  });
}

Editor::~Editor() {
  release_cell_entry();
  GSList* objects = gtk_builder_get_objects(form->builder->gobj());
  for (GSList* item = objects; item != nullptr; item = item->next)
    g_signal_handlers_disconnect_matched(item->data, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  g_slist_free(objects);
  if (quit_wait) quit_wait->quit();
}

void Editor::on_winEditor_show(GtkWidget*) { reset_editor(); }

bool Editor::on_winEditor_delete_event(GtkWidget*, GdkEvent*) {
  store_pairs();
  if (check_vocabulary_list_changed())
    ask_unsaved_changes(Pending::close);
  else
    hide_editor();
  // The editor is hidden, never destroyed: the menu shows it again.
  return true;
}

void Editor::hide_editor() {
  finish_cell_edit(false);
  dlgEditor->hide();
  winEditor->hide();
}

bool Editor::settle_before_quit() {
  if (!winEditor->get_visible()) return true;
  store_pairs();
  if (!check_vocabulary_list_changed()) return true;
  winEditor->present();
  quit_allowed = false;
  ask_unsaved_changes(Pending::quit);
  // The question's buttons answer later; the program waits for them here.
  quit_wait = Glib::MainLoop::create();
  quit_wait->run();
  quit_wait.reset();
  return quit_allowed;
}

}  // namespace editor
