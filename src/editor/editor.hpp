// The vocabulary editor: one window in which teachers write, open and save
// their vocabulary lists.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/export.hpp"
#include "form/form.hpp"
#include "list/vocabulary.hpp"

namespace editor {

class Editor {
 public:
  // Shows the editor over the main window. There is one editor at a time:
  // when one exists already it is presented again, with its list and its
  // changes. Answers nothing when the form cannot be loaded.
  static Editor* present(Gtk::Window& transient_window);

  // The editor that exists for this main window, if any.
  static Editor* find();

  // Goes with its window. Signals that the window's parts send while they
  // are taken apart no longer reach it.
  ~Editor();

  // Asks before the program ends while the editor holds unsaved changes.
  // Answers true when the program may end: nothing to save, the user chose
  // not to save, or the save succeeded.
  bool settle_before_quit();

  std::unique_ptr<form::Form> form;
  Gtk::Window* winEditor = nullptr;
  Gtk::Button* btnEditorOpen = nullptr;
  Gtk::Button* btnEditorNew = nullptr;
  Gtk::Button* btnEditorImport = nullptr;
  Gtk::Button* btnEditorExport = nullptr;
  Gtk::Button* btnEditorSave = nullptr;
  Gtk::Button* btnEditorSaveAs = nullptr;
  Gtk::Label* lblEditorFileName = nullptr;
  Gtk::Entry* entUnitName = nullptr;
  Gtk::Button* btnEditorUnitAdd = nullptr;
  Gtk::Button* btnEditorUnitRemove = nullptr;
  Gtk::TreeView* treeEditorUnits = nullptr;
  Gtk::TreeViewColumn* treecolEditorUnits = nullptr;
  Gtk::ListStore* listEditorUnits = nullptr;
  Gtk::TreeView* treeEditorVocabulary = nullptr;
  Gtk::TreeViewColumn* treecolEditorVocable = nullptr;
  Gtk::TreeViewColumn* treecolEditorTranslation = nullptr;
  Gtk::CellRendererText* celltxtEditorVocable = nullptr;
  Gtk::CellRendererText* celltxtEditorTranslation = nullptr;
  Gtk::ListStore* listEditorVocabulary = nullptr;
  Gtk::Image* imgVocabularyWarning = nullptr;
  Gtk::MessageDialog* dlgEditor = nullptr;
  Gtk::Button* btnDialogEditorCancel = nullptr;
  Gtk::Button* btnDialogEditorNoSave = nullptr;
  Gtk::Button* btnDialogEditorSave = nullptr;

  // Handlers named in editor.ui.
  void on_winEditor_show(GtkWidget* window);
  bool on_winEditor_delete_event(GtkWidget* window, GdkEvent* event);
  void on_btnEditorOpen_clicked(GtkButton* button);
  void on_btnEditorNew_clicked(GtkButton* button);
  void on_btnEditorImport_clicked(GtkButton* button);
  void on_btnEditorExport_clicked(GtkButton* button);
  void on_btnEditorSave_clicked(GtkButton* button);
  void on_btnEditorSaveAs_clicked(GtkButton* button);
  void on_entUnitName_changed(GtkEditable* entry);
  bool on_entUnitName_key_press_event(GtkWidget* entry, GdkEventKey* event);
  void on_entUnitName_icon_press(GtkEntry* entry, GtkEntryIconPosition position, GdkEvent* event);
  void on_btnEditorUnitAdd_clicked(GtkButton* button);
  void on_btnEditorUnitRemove_clicked(GtkButton* button);
  void on_treeEditorUnits_row_activated(GtkTreeView* tree, GtkTreePath* path, GtkTreeViewColumn* column);
  void on_selEditorUnits_changed(GtkTreeSelection* selection);
  void on_listEditorUnits_row_changed(GtkTreeModel* model, GtkTreePath* path, GtkTreeIter* iter);
  void on_celltxtEditorVocable_editing_started(GtkCellRenderer* cell, GtkCellEditable* editable, gchar* path);
  void on_celltxtEditorTranslation_editing_started(GtkCellRenderer* cell, GtkCellEditable* editable,
                                                   gchar* path);
  void on_celltxtEditorVocable_edited(GtkCellRendererText* cell, gchar* path, gchar* text);
  void on_celltxtEditorTranslation_edited(GtkCellRendererText* cell, gchar* path, gchar* text);
  bool on_treeEditorVocabulary_key_press_event(GtkWidget* tree, GdkEventKey* event);
  bool on_treeEditorVocabulary_key_release_event(GtkWidget* tree, GdkEventKey* event);
  bool on_treeEditorVocabulary_focus_out_event(GtkWidget* tree, GdkEventFocus* event);
  void on_btnDialogEditorCancel_clicked(GtkButton* button);
  void on_btnDialogEditorNoSave_clicked(GtkButton* button);
  void on_btnDialogEditorSave_clicked(GtkButton* button);
  bool on_dlgEditor_delete_event(GtkWidget* dialog, GdkEvent* event);

  static const std::vector<form::Handler> handlers;

  // Asks for the file to save to; nothing when the user cancels. Tests
  // answer in its place.
  std::function<std::optional<std::string>(Gtk::Window&)> choose_save_path;
  // Asks for the spreadsheet export to import; nothing when the user
  // cancels. Tests answer in its place.
  std::function<std::optional<std::string>(Gtk::Window&)> choose_import_path;
  // Asks where and how to export the list, offering a file name; nothing
  // when the user cancels. Tests answer in its place.
  std::function<std::optional<ExportTarget>(Gtk::Window&, const std::string&)> choose_export_target;

  // The list's file; empty for an untitled list.
  std::string voc_file_path;
  // The unit whose pairs the pairs table shows: edits of the table belong to
  // it, whichever row the units table has selected meanwhile. Nothing while
  // no unit is shown (between a removal and the next unit shown).
  std::optional<std::string> shown_unit;

  // What the unsaved-changes question would do without saving.
  enum class Pending { open, new_list, import, close, quit };
  Pending pending = Pending::close;
  // While the program waits for the answer before it ends: the loop that
  // waits, and whether the program may end.
  Glib::RefPtr<Glib::MainLoop> quit_wait;
  bool quit_allowed = false;

  // A cell of the pairs table being edited: its entry, row and model column.
  struct CellEdit {
    GtkEntry* entry = nullptr;
    std::string path;
    int column = 0;
  };
  std::optional<CellEdit> cell_edit;
  // The last cell entry that got this editor's handlers, while it lives. The
  // toolkit may keep an entry whose edit it ended; its handlers go when the
  // next edit starts or the editor goes.
  GtkWidget* handled_cell_entry = nullptr;
  void release_cell_entry();
  // A move to another cell that a press of Return, Tab or Shift+Tab in the
  // pairs table asked for: the key's release makes it, so that press and
  // release together move one cell. The key, and the move it stands for.
  struct CellMove {
    guint16 keycode = 0;
    guint key = 0;  // GDK_KEY_Return, GDK_KEY_Tab or GDK_KEY_ISO_Left_Tab
  };
  std::optional<CellMove> cell_move;
  // True while a list is read into the units table: its rows change without
  // any unit being shown.
  bool loading = false;

  // Units (units.cpp).
  void reset_editor();
  // The selected row of the units table and its unit name.
  std::pair<Gtk::TreeIter, std::string> get_selected_editor_unit();
  void update_editor_values(const std::string& unit_name);
  void confirm_unit_name();
  void set_name_icon(const char* icon, bool activatable, const char* tooltip);
  void set_unit_editing_sensitive(bool sensitive);
  // Stores the shown pairs, then shows the selected unit.
  void show_selected_unit();

  // Pairs (pairs.cpp).
  void check_vocabulary_data(const std::string& text, const Gtk::TreePath& edited_row);
  // Puts the pairs table into the list under the unit it shows. A cell being
  // edited is committed first.
  void store_pairs();
  // The same without touching a cell being edited: the table's own focus
  // moves into the cell's entry when an edit starts.
  void store_table();
  // Ends the edit of a cell: keeps its text in the table, or throws it away.
  void finish_cell_edit(bool keep);
  void apply_cell_text(const std::string& path, int column, const std::string& text);
  void start_cell_edit(const Gtk::TreePath& row, int column);
  void on_cell_editing_started(GtkCellEditable* editable, const gchar* path, int column);
  // A key pressed in the pairs table or in the cell being edited. Answers
  // true when the press is taken.
  bool press_in_pairs(const GdkEventKey& event);

  // Files (files.cpp).
  bool check_vocabulary_list_changed();
  void open_existing_vocabulary_list();
  // Reads a list file into the editor; a list that fails to load is reported
  // and leaves an untitled list.
  void load_vocabulary_list(const std::string& path);
  // Answers true when the list was written.
  bool save_new_vocabulary_list();
  bool save_to_file();
  void ask_unsaved_changes(Pending action);
  void show_error(const std::string& message);
  void hide_editor();

  // Lists from and to other programs (other_programs.cpp).
  // Lets the user pick a spreadsheet or flashcard export or a KVTML file,
  // previews it and, when the user imports it, makes it the editor's list:
  // untitled and unsaved.
  void import_from_spreadsheet();
  void take_imported_list(list::Units units, const std::vector<std::string>& unit_order);

 private:
  explicit Editor(Gtk::Window& transient_window);
};

// Lets only what the rules allow into an entry: no separators or line
// breaks, and no more than `cap` characters in all (0: no cap). Connected to
// the entry's insert-text signal, so that typing, pasting, dropping and input
// methods all pass through it.
void filter_entry_insertion(GtkEditable* editable, const gchar* text, gint length, gint* position,
                            std::size_t cap);

// Shows a text in a filtered entry as it is: a unit name that a list file
// holds keeps the characters a typed name would lose.
void set_unfiltered_text(Gtk::Entry& entry, const std::string& text);

}  // namespace editor
