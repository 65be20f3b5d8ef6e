// The pairs table: editing its cells, moving between them, and storing it
// into the list.
#include <cstring>

#include "editor/editor.hpp"
#include "editor/state.hpp"
#include "editor/text_rules.hpp"
#include "list/vocabulary.hpp"
#include "settings/language.hpp"

namespace editor {

using settings::_;

namespace {

// Set on an entry only while filter_entry_insertion puts its own text into it.
constexpr char FILTERING_KEY[] = "dravonel-filtering";

std::string cell_text(const Gtk::TreeRow& row, int column) {
  Glib::ustring text;
  row.get_value(column, text);
  return text;
}

// A cell's text as the unit keeps it. A cell that still holds the text the
// unit has at its row keeps it as it is, even with characters a typed text
// loses: the list file holds them, and a list only looked at is no change.
std::string stored_text(const std::string& cell, const std::string* stored) {
  if (stored != nullptr && cell == *stored) return cell;
  return field_text(cell);
}

}  // namespace

// Runs before the entry's own handling of insert-text, so the text can still be replaced. Text
// that passes the filter unchanged is left to the entry; otherwise the signal is stopped and only
// the allowed part goes in. With a cap of 25 and 23 characters present, "a,bcd" loses its comma
// and is then cut to the room of 2, giving "ab".
void filter_entry_insertion(GtkEditable* editable, const gchar* text, gint length, gint* position,
                            std::size_t cap) {
  // The filtered text goes in through the same signal: let it pass.
  if (g_object_get_data(G_OBJECT(editable), FILTERING_KEY) != nullptr) return;
  // GTK passes a negative length for text that runs to its null byte.
  const std::string_view inserted(text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
  const std::size_t current = gtk_entry_get_text_length(GTK_ENTRY(editable));
  const std::string allowed = filter_insertion(inserted, current, cap);
  if (allowed == inserted) return;
  g_signal_stop_emission_by_name(editable, "insert-text");
  if (allowed.empty()) return;
  g_object_set_data(G_OBJECT(editable), FILTERING_KEY, GINT_TO_POINTER(1));
  // Moves `position` behind the text that really went in, so the caller of the first insertion
  // places its cursor correctly.
  gtk_editable_insert_text(editable, allowed.data(), static_cast<gint>(allowed.size()), position);
  g_object_set_data(G_OBJECT(editable), FILTERING_KEY, nullptr);
}

void set_unfiltered_text(Gtk::Entry& entry, const std::string& text) {
  g_object_set_data(G_OBJECT(entry.gobj()), FILTERING_KEY, GINT_TO_POINTER(1));
  entry.set_text(text);
  g_object_set_data(G_OBJECT(entry.gobj()), FILTERING_KEY, nullptr);
}

// Warns while some row has exactly one side filled; a row with two empty sides does not count, so
// the blank last row raises no warning. It also keeps a blank row to type into: with 4 rows, text
// entered in row 3 appends another, text in row 1 does not. An empty text and path only refresh
// the warning.
void Editor::check_vocabulary_data(const std::string& text, const Gtk::TreePath& edited_row) {
  bool incomplete = false;
  for (const Gtk::TreeRow& row : listEditorVocabulary->children()) {
    if (cell_text(row, 0).empty() != cell_text(row, 1).empty()) {
      incomplete = true;
      break;
    }
  }
  if (incomplete) {
    imgVocabularyWarning->set_tooltip_text(
        _("There are incomplete vocable pairs in this unit. They will not be saved!"));
    imgVocabularyWarning->show();
  } else {
    imgVocabularyWarning->hide();
  }
  const auto rows = static_cast<int>(listEditorVocabulary->children().size());
  if (!text.empty() && !edited_row.empty() && edited_row[0] == rows - 1) listEditorVocabulary->append();
}

void Editor::store_table() {
  if (!shown_unit || shown_unit->empty()) return;
  static const std::vector<list::Pair> none;
  const std::vector<list::Pair>* found = voc_units.find(*shown_unit);
  const std::vector<list::Pair>& stored = found ? *found : none;
  std::vector<list::Pair> pairs;
  std::size_t index = 0;
  for (const Gtk::TreeRow& row : listEditorVocabulary->children()) {
    const list::Pair* shown = index < stored.size() ? &stored[index] : nullptr;
    ++index;
    list::Pair pair{stored_text(cell_text(row, 0), shown ? &shown->vocable : nullptr),
                    stored_text(cell_text(row, 1), shown ? &shown->translation : nullptr)};
    if (!pair.vocable.empty() || !pair.translation.empty()) pairs.push_back(std::move(pair));
  }
  // Only a real change counts: it makes the list keep its reference copy.
  if (found == nullptr || pairs != stored) voc_units.change()[*shown_unit] = std::move(pairs);
}

// The open cell must be finished first: store_table reads only the rows and would miss text still
// in the entry.
void Editor::store_pairs() {
  finish_cell_edit(true);
  store_table();
}

// Forgets the edit before changing the row, so that a focus-out or destroy signal raised by the
// change finds nothing left to store. `path` must not refer into cell_edit, because the reset
// would destroy it; callers pass a copy.
void Editor::apply_cell_text(const std::string& path, int column, const std::string& text) {
  cell_edit.reset();
  Gtk::TreeIter row = listEditorVocabulary->get_iter(path);
  if (!row) return;
  row->set_value(column, Glib::ustring(text));
  check_vocabulary_data(text, Gtk::TreePath(path));
}

void Editor::finish_cell_edit(bool keep) {
  if (!cell_edit) return;
  const CellEdit edit = *cell_edit;
  // Cleared before the cell closes, so the handlers on the entry do not store the text again, or
  // at all when `keep` is false.
  cell_edit.reset();
  // Held first: storing the text may make the toolkit close the cell and
  // free its entry.
  GtkCellEditable* editable = GTK_CELL_EDITABLE(g_object_ref(edit.entry));
  if (keep) apply_cell_text(edit.path, edit.column, gtk_entry_get_text(edit.entry));
  // The text is in the table already: the toolkit only has to close the cell.
  g_object_set(editable, "editing-canceled", TRUE, nullptr);
  gtk_cell_editable_editing_done(editable);
  // Ending the edit may already have taken the entry out of the table.
  if (gtk_widget_get_parent(GTK_WIDGET(editable)) != nullptr) gtk_cell_editable_remove_widget(editable);
  g_object_unref(editable);
}

// The table takes the focus before the cursor is set: grabbing it afterwards would pull it away
// from the new entry.
void Editor::start_cell_edit(const Gtk::TreePath& row, int column) {
  treeEditorVocabulary->grab_focus();
  treeEditorVocabulary->set_cursor(row, column == 0 ? *treecolEditorVocable : *treecolEditorTranslation, true);
}

void Editor::release_cell_entry() {
  if (handled_cell_entry == nullptr) return;
  g_signal_handlers_disconnect_matched(handled_cell_entry, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  g_object_remove_weak_pointer(G_OBJECT(handled_cell_entry), reinterpret_cast<gpointer*>(&handled_cell_entry));
  handled_cell_entry = nullptr;
}

void Editor::on_cell_editing_started(GtkCellEditable* editable, const gchar* path, int column) {
  if (!GTK_IS_ENTRY(editable)) return;
  release_cell_entry();
  handled_cell_entry = GTK_WIDGET(editable);
  g_object_add_weak_pointer(G_OBJECT(handled_cell_entry), reinterpret_cast<gpointer*>(&handled_cell_entry));
  cell_edit = CellEdit{GTK_ENTRY(editable), path, column};
  // The cap counts what the user types; a longer text from a file stays whole.
  g_signal_connect(editable, "insert-text", G_CALLBACK(+[](GtkEditable* entry, const gchar* text, gint length,
                                                           gint* position, gpointer) {
                     filter_entry_insertion(entry, text, length, position, PAIR_TEXT_CAP);
                   }),
                   nullptr);
  // The toolkit throws the text away when the entry loses the focus (a
  // click on another cell, another unit or a button): keep it instead.
  g_signal_connect(editable, "focus-out-event", G_CALLBACK(+[](GtkWidget* entry, GdkEvent*, Editor* self) {
                     if (self->cell_edit && GTK_WIDGET(self->cell_edit->entry) == entry) {
                       const CellEdit edit = *self->cell_edit;
                       self->apply_cell_text(edit.path, edit.column, gtk_entry_get_text(edit.entry));
                     }
                     return gboolean{FALSE};
                   }),
                   this);
  g_signal_connect(editable, "key-press-event", G_CALLBACK(+[](GtkWidget* entry, GdkEventKey* event, Editor* self) {
                     if (!self->cell_edit || GTK_WIDGET(self->cell_edit->entry) != entry) return gboolean{FALSE};
                     return gboolean{self->press_in_pairs(*event)};
                   }),
                   this);
  g_signal_connect(editable, "destroy", G_CALLBACK(+[](GtkWidget* entry, Editor* self) {
                     if (self->cell_edit && GTK_WIDGET(self->cell_edit->entry) == entry) self->cell_edit.reset();
                   }),
                   this);
}

void Editor::on_celltxtEditorVocable_editing_started(GtkCellRenderer*, GtkCellEditable* editable, gchar* path) {
  on_cell_editing_started(editable, path, 0);
}

void Editor::on_celltxtEditorTranslation_editing_started(GtkCellRenderer*, GtkCellEditable* editable,
                                                         gchar* path) {
  on_cell_editing_started(editable, path, 1);
}

void Editor::on_celltxtEditorVocable_edited(GtkCellRendererText*, gchar* path, gchar* text) {
  apply_cell_text(path, 0, text);
}

void Editor::on_celltxtEditorTranslation_edited(GtkCellRendererText*, gchar* path, gchar* text) {
  apply_cell_text(path, 1, text);
}

namespace {

// The key a press stands for in the pairs table: Return (keypad Enter too),
// Tab or Shift+Tab; 0 for any other key, and with Control or Alt held.
guint move_key(const GdkEventKey& event) {
  if ((event.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0) return 0;
  switch (event.keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      return GDK_KEY_Return;
    case GDK_KEY_Tab:
      return (event.state & GDK_SHIFT_MASK) != 0 ? GDK_KEY_ISO_Left_Tab : GDK_KEY_Tab;
    case GDK_KEY_ISO_Left_Tab:
      return GDK_KEY_ISO_Left_Tab;
    default:
      return 0;
  }
}

}  // namespace

bool Editor::press_in_pairs(const GdkEventKey& event) {
  // Escape is the window's: it ends a cell edit there.
  const guint key = move_key(event);
  if (key == 0) return false;
  if (!cell_edit) {
    // Return on a cell edits it, as the toolkit does. Tab leaves a table of
    // a single row, where it has no other cell to go to.
    if (key == GDK_KEY_Return || listEditorVocabulary->children().size() <= 1) return false;
    cell_move = CellMove{event.hardware_keycode, key};
    return true;
  }
  cell_move = CellMove{event.hardware_keycode, key};
  // Return confirms the cell through the entry itself; Tab keeps its text here.
  if (key == GDK_KEY_Return) return false;
  finish_cell_edit(true);
  return true;
}

bool Editor::on_treeEditorVocabulary_key_press_event(GtkWidget*, GdkEventKey* event) {
  // A press in the cell being edited has been seen there already.
  if (cell_edit) return false;
  return press_in_pairs(*event);
}

bool Editor::on_treeEditorVocabulary_key_release_event(GtkWidget*, GdkEventKey* event) {
  // Only the release of a key whose press the table saw moves: a press that
  // brought the focus here from elsewhere has done its part.
  if (!cell_move || cell_move->keycode != event->hardware_keycode) return false;
  const guint key = cell_move->key;
  cell_move.reset();
  if (listEditorVocabulary->children().size() <= 1) return false;
  Gtk::TreePath row;
  Gtk::TreeViewColumn* column = nullptr;
  treeEditorVocabulary->get_cursor(row, column);
  if (row.empty() || column == nullptr) return false;
  const bool in_vocable = column == treecolEditorVocable;
  if (key == GDK_KEY_ISO_Left_Tab) {
    // Back: from the translation to its vocable, from a vocable to the
    // translation of the row above.
    if (!in_vocable)
      start_cell_edit(row, 0);
    else if (row.prev())
      start_cell_edit(row, 1);
  } else if (in_vocable) {
    start_cell_edit(row, 1);
  } else if (key == GDK_KEY_Tab) {
    start_cell_edit(row, 0);
  } else {
    row.next();
    if (listEditorVocabulary->get_iter(row)) start_cell_edit(row, 0);
  }
  return false;
}

bool Editor::on_treeEditorVocabulary_focus_out_event(GtkWidget*, GdkEventFocus*) {
  // A key whose release comes after the focus went is no move any more.
  cell_move.reset();
  store_table();
  return false;
}

}  // namespace editor
