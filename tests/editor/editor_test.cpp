// The vocabulary editor through its own widgets, in the running program:
// units, pairs, files and the questions before anything is lost.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor.hpp"
#include "editor/import_dialog.hpp"
#include "editor/import_fixtures.hpp"
#include "editor/kvtml.hpp"
#include "editor/state.hpp"
#include "editor/writer.hpp"
#include "list/list.hpp"
#include "settings/config.hpp"
#include "settings/paths.hpp"
#include "support/fixtures.hpp"

namespace fs = std::filesystem;
using editor::Editor;
using list::Pair;
using testing_support::DialogAnswer;
using testing_support::GameTest;
using testing_support::pump;
using testing_support::pump_until;
using testing_support::read_text;
using testing_support::write_text;

namespace {

// Acts once on a window as soon as it shows, from inside whatever loop runs
// then (a modal dialog's, or the wait before the program ends).
class WhenShown {
 public:
  WhenShown(std::function<bool()> shown, std::function<void()> act)
      : shown_(std::move(shown)), act_(std::move(act)) {
    source_ = g_timeout_add(20, &WhenShown::poll, this);
  }
  ~WhenShown() {
    if (source_) g_source_remove(source_);
  }
  bool done() const { return done_; }

 private:
  static gboolean poll(gpointer data) {
    auto* self = static_cast<WhenShown*>(data);
    if (!self->shown_()) return G_SOURCE_CONTINUE;
    self->done_ = true;
    self->source_ = 0;
    self->act_();
    return G_SOURCE_REMOVE;
  }
  std::function<bool()> shown_;
  std::function<void()> act_;
  guint source_ = 0;
  bool done_ = false;
};

// Answers the save dialog with a file name in a folder, or cancels it
// (an empty name), while it lives.
class SaveAnswer {
 public:
  SaveAnswer(const fs::path& folder, const std::string& name) {
    Editor* ed = Editor::find();
    ed->choose_save_path = [this, folder, name](Gtk::Window&) -> std::optional<std::string> {
      done_ = true;
      if (name.empty()) return std::nullopt;
      return editor::with_csv_extension((folder / name).string());
    };
  }
  ~SaveAnswer() {
    if (Editor* ed = Editor::find()) ed->choose_save_path = editor::run_save_dialog;
  }
  bool done() const { return done_; }

 private:
  bool done_ = false;
};

// The visible message dialog of a kind, other than the editor's question.
GtkMessageDialog* message_dialog(GtkMessageType type) {
  GtkMessageDialog* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next) {
    if (!GTK_IS_MESSAGE_DIALOG(item->data) || !gtk_widget_get_visible(GTK_WIDGET(item->data))) continue;
    const char* id = gtk_buildable_get_name(GTK_BUILDABLE(item->data));
    if (id && std::string(id) == "dlgEditor") continue;
    GtkMessageType shown;
    g_object_get(item->data, "message-type", &shown, nullptr);
    if (shown == type) found = GTK_MESSAGE_DIALOG(item->data);
  }
  g_list_free(toplevels);
  return found;
}

// Closes the next error message and remembers its text.
class ErrorAnswer : public WhenShown {
 public:
  ErrorAnswer()
      : WhenShown([] { return message_dialog(GTK_MESSAGE_ERROR) != nullptr; },
                  [this] {
                    GtkMessageDialog* dialog = message_dialog(GTK_MESSAGE_ERROR);
                    gchar* text = nullptr;
                    g_object_get(dialog, "text", &text, nullptr);
                    text_ = text ? text : "";
                    g_free(text);
                    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
                  }) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A key as the display sends it to the window that has the keyboard, through
// the toolkit's own event handling: grabs, accelerators, the focused widget
// and its parents.
void send_key(GtkWidget* window, GdkEventType type, guint keyval, guint state) {
  GdkEvent* event = gdk_event_new(type);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  event->key.time = GDK_CURRENT_TIME;
  event->key.keyval = keyval;
  event->key.state = state;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval, &keys,
                                        &count) &&
      count > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(event);
  gdk_event_free(event);
  pump();
}

// Brings the window to the front with the keyboard focus, as a click on it
// does: the toolkit hands the focus on within a window only while it is
// active.
bool take_keyboard(Gtk::Window& window) {
  window.present();
  if (!pump_until([&] { return window.get_mapped(); })) return false;
  // What the display sends when the window gets the focus; without a window
  // manager it may come late, or not at all after the window was hidden.
  GdkEvent* focus = gdk_event_new(GDK_FOCUS_CHANGE);
  focus->focus_change.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  focus->focus_change.in = TRUE;
  gdk_event_set_device(focus, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(focus);
  gdk_event_free(focus);
  pump();
  return window.is_active();
}

// A keystroke: the press, then the release.
void stroke(Gtk::Window& window, guint keyval, guint state = 0) {
  send_key(GTK_WIDGET(window.gobj()), GDK_KEY_PRESS, keyval, state);
  send_key(GTK_WIDGET(window.gobj()), GDK_KEY_RELEASE, keyval, state);
}

// Shift+Tab as a user types it: Shift down, Tab down and up, Shift up.
void shift_tab(Gtk::Window& window) {
  GtkWidget* widget = GTK_WIDGET(window.gobj());
  send_key(widget, GDK_KEY_PRESS, GDK_KEY_Shift_L, 0);
  stroke(window, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
  send_key(widget, GDK_KEY_RELEASE, GDK_KEY_Shift_L, GDK_SHIFT_MASK);
}

// Types a text key by key.
void type_keys(Gtk::Window& window, const std::string& text) {
  for (const char* c = text.c_str(); *c != '\0'; c = g_utf8_next_char(c))
    stroke(window, gdk_unicode_to_keyval(g_utf8_get_char(c)));
}

class EditorTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    reset_state();
    program().on_menuEditor_clicked(nullptr);
    pump();
    ed = Editor::find();
    ASSERT_NE(ed, nullptr);
  }
  void TearDown() override {
    if (Editor* open = Editor::find()) form::close(*open->winEditor);
    pump();
    reset_state();
    GameTest::TearDown();
  }
  static void reset_state() {
    editor::unit_names.clear();
    editor::voc_units.settle({});
  }

  void press_return_in_name() {
    GdkEventKey key{};
    key.type = GDK_KEY_PRESS;
    key.keyval = GDK_KEY_Return;
    ed->on_entUnitName_key_press_event(GTK_WIDGET(ed->entUnitName->gobj()), &key);
  }
  // Types a name into the entry and confirms it with Return.
  void name_unit(const std::string& name) {
    ed->entUnitName->set_text(name);
    press_return_in_name();
    pump();
  }
  // Starts editing a cell and types into it, as a user does.
  GtkEntry* type_into_cell(int row, int column, const std::string& text) {
    ed->start_cell_edit(Gtk::TreePath(std::to_string(row)), column);
    pump();
    EXPECT_TRUE(ed->cell_edit.has_value());
    if (!ed->cell_edit) return nullptr;
    GtkEntry* entry = ed->cell_edit->entry;
    gtk_editable_delete_text(GTK_EDITABLE(entry), 0, -1);
    int position = 0;
    gtk_editable_insert_text(GTK_EDITABLE(entry), text.c_str(), static_cast<int>(text.size()), &position);
    return entry;
  }
  // Types a cell and confirms it with Return.
  void enter_cell(int row, int column, const std::string& text) {
    GtkEntry* entry = type_into_cell(row, column, text);
    if (entry) gtk_widget_activate(GTK_WIDGET(entry));
    pump();
  }
  // The cell being edited as "row:column", or nothing.
  std::string editing() const {
    if (!ed->cell_edit) return "";
    return ed->cell_edit->path + ":" + std::to_string(ed->cell_edit->column);
  }
  std::vector<Pair> table() const {
    std::vector<Pair> rows;
    for (const Gtk::TreeRow& row : ed->listEditorVocabulary->children()) {
      Glib::ustring vocable, translation;
      row.get_value(0, vocable);
      row.get_value(1, translation);
      rows.push_back({vocable, translation});
    }
    return rows;
  }
  std::vector<std::string> unit_rows() const {
    std::vector<std::string> names;
    for (const Gtk::TreeRow& row : ed->listEditorUnits->children()) {
      Glib::ustring name;
      row.get_value(list::UNIT_NAME, name);
      names.push_back(name);
    }
    return names;
  }
  std::string selected() { return ed->get_selected_editor_unit().second; }
  void select_unit(int index) {
    ed->treeEditorUnits->set_cursor(Gtk::TreePath(std::to_string(index)), *ed->treecolEditorUnits, false);
    pump();
  }
  // A list of two units made in the editor: A with two pairs, B with one.
  void make_two_units() {
    name_unit("A");
    enter_cell(0, 0, "eins");
    enter_cell(0, 1, "one");
    enter_cell(1, 0, "zwei");
    enter_cell(1, 1, "two");
    ed->on_btnEditorUnitAdd_clicked(nullptr);
    name_unit("B");
    enter_cell(0, 0, "drei");
    enter_cell(0, 1, "three");
    ed->store_pairs();
  }
  fs::path list_file(const std::string& text, const std::string& name = "list.csv") {
    const fs::path path = home / name;
    write_text(path, text);
    return path;
  }
  bool question_shown() const { return ed->dlgEditor->get_visible(); }

  Editor* ed = nullptr;
};

TEST_F(EditorTest, NewEditorAsksForAUnitName) {
  EXPECT_TRUE(ed->winEditor->get_visible());
  EXPECT_EQ(ed->lblEditorFileName->get_text(), "Untitled List");
  EXPECT_EQ(unit_rows(), std::vector<std::string>{""});
  EXPECT_EQ(ed->winEditor->get_focus(), ed->entUnitName);
  EXPECT_EQ(ed->entUnitName->get_icon_name(Gtk::ENTRY_ICON_SECONDARY), "dialog-warning-symbolic");
  EXPECT_EQ(ed->entUnitName->get_icon_tooltip_text(Gtk::ENTRY_ICON_SECONDARY), "Unit name must not be empty");
  EXPECT_FALSE(ed->btnEditorUnitAdd->get_sensitive());
  EXPECT_FALSE(ed->btnEditorUnitRemove->get_sensitive());
  EXPECT_FALSE(ed->treeEditorUnits->get_sensitive());
  EXPECT_FALSE(ed->treeEditorVocabulary->get_sensitive());
  EXPECT_FALSE(ed->imgVocabularyWarning->get_visible());
  EXPECT_FALSE(ed->check_vocabulary_list_changed());
  EXPECT_TRUE(ed->form->unused_handlers.empty()) << ed->form->unused_handlers.front();
}

TEST_F(EditorTest, NameEntryShowsTheFourStates) {
  ed->entUnitName->set_text("Lektion 1");
  EXPECT_EQ(ed->entUnitName->get_icon_name(Gtk::ENTRY_ICON_SECONDARY), "go-next-symbolic");
  EXPECT_EQ(ed->entUnitName->get_icon_tooltip_text(Gtk::ENTRY_ICON_SECONDARY), "Name unit");
  EXPECT_TRUE(ed->entUnitName->get_icon_activatable(Gtk::ENTRY_ICON_SECONDARY));
  press_return_in_name();
  pump();
  EXPECT_EQ(unit_rows(), std::vector<std::string>{"Lektion 1"});
  EXPECT_TRUE(ed->treeEditorVocabulary->get_sensitive());
  EXPECT_TRUE(ed->btnEditorUnitAdd->get_sensitive());
  EXPECT_TRUE(ed->cell_edit.has_value()) << "Return leads into the first vocable";
  ed->on_btnEditorUnitAdd_clicked(nullptr);
  ed->entUnitName->set_text("Lektion 1");
  EXPECT_EQ(ed->entUnitName->get_icon_tooltip_text(Gtk::ENTRY_ICON_SECONDARY), "Unit already exists");
  press_return_in_name();
  ed->on_entUnitName_icon_press(ed->entUnitName->gobj(), GTK_ENTRY_ICON_SECONDARY, nullptr);
  EXPECT_EQ(unit_rows(), (std::vector<std::string>{"Lektion 1", ""}));
  EXPECT_FALSE(ed->treeEditorUnits->get_sensitive()) << "no other unit until this one has a name";
  ed->entUnitName->set_text("Lektion 2");
  press_return_in_name();
  ed->entUnitName->set_text("Lektion 2");
  EXPECT_FALSE(ed->entUnitName->get_icon_name(Gtk::ENTRY_ICON_SECONDARY).size());
  EXPECT_TRUE(ed->treeEditorUnits->get_sensitive());
}

TEST_F(EditorTest, SeparatorsNeverEnterANameOrACell) {
  ed->entUnitName->set_text("a,b;c\td\ne");
  EXPECT_EQ(ed->entUnitName->get_text(), "abcde");
  // Pasted text goes through the same filter.
  auto clipboard = Gtk::Clipboard::get();
  clipboard->set_text("x;y,z\tw");
  ed->entUnitName->set_text("");
  g_signal_emit_by_name(ed->entUnitName->gobj(), "paste-clipboard");
  EXPECT_TRUE(pump_until([&] { return !ed->entUnitName->get_text().empty(); }));
  EXPECT_EQ(ed->entUnitName->get_text(), "xyzw");
  name_unit("U");
  GtkEntry* cell = type_into_cell(0, 0, "Haus,\tHof;");
  ASSERT_NE(cell, nullptr);
  EXPECT_STREQ(gtk_entry_get_text(cell), "HausHof");
  g_signal_emit_by_name(cell, "paste-clipboard");
  EXPECT_TRUE(pump_until([&] { return std::string(gtk_entry_get_text(cell)).size() > 7; }));
  EXPECT_STREQ(gtk_entry_get_text(cell), "xyzwHausHof");
}

TEST_F(EditorTest, TypingIsCappedButALongLoadedTextIsKept) {
  const std::string long_text(30, 'v');
  ed->load_vocabulary_list(list_file("U," + long_text + ",kurz\n").string());
  GtkEntry* cell = type_into_cell(0, 0, "");
  ASSERT_NE(cell, nullptr);
  // Type into a fresh edit of the loaded cell: the text stays whole.
  ed->finish_cell_edit(false);
  ed->start_cell_edit(Gtk::TreePath("0"), 0);
  pump();
  ASSERT_TRUE(ed->cell_edit);
  cell = ed->cell_edit->entry;
  EXPECT_EQ(std::string(gtk_entry_get_text(cell)), long_text);
  int position = 30;
  gtk_editable_insert_text(GTK_EDITABLE(cell), "x", 1, &position);
  EXPECT_EQ(std::string(gtk_entry_get_text(cell)), long_text);
  gtk_widget_activate(GTK_WIDGET(cell));
  ed->store_pairs();
  EXPECT_EQ(editor::voc_units.units().at("U"), (std::vector<Pair>{{long_text, "kurz"}}));
  EXPECT_FALSE(ed->check_vocabulary_list_changed());
  // A new cell takes 25 characters at most.
  cell = type_into_cell(1, 0, std::string(40, 'n'));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(std::string(gtk_entry_get_text(cell)), std::string(25, 'n'));
}

TEST_F(EditorTest, ReturnAndTabMoveThroughTheCellsAndAddARow) {
  Gtk::Window& window = *ed->winEditor;
  ASSERT_TRUE(take_keyboard(window));
  type_keys(window, "U");
  stroke(window, GDK_KEY_Return);
  ASSERT_EQ(editing(), "0:0") << "naming a fresh unit leads into its first vocable";
  // In a table of a single row the keys do nothing more; Return on the
  // cell edits it again.
  stroke(window, GDK_KEY_Return);
  EXPECT_EQ(editing(), "");
  EXPECT_EQ(table().size(), 1u);
  stroke(window, GDK_KEY_Return);
  ASSERT_EQ(editing(), "0:0");

  // Each keystroke, press and release, moves one cell.
  type_keys(window, "Hund");
  stroke(window, GDK_KEY_Tab);
  EXPECT_EQ(editing(), "0:1");
  EXPECT_EQ(table(), (std::vector<Pair>{{"Hund", ""}, {"", ""}})) << "a new empty row";
  EXPECT_TRUE(ed->imgVocabularyWarning->get_visible());
  type_keys(window, "dog");
  stroke(window, GDK_KEY_Return);
  EXPECT_EQ(editing(), "1:0");
  EXPECT_FALSE(ed->imgVocabularyWarning->get_visible());
  stroke(window, GDK_KEY_Return);
  EXPECT_EQ(editing(), "1:1") << "Return in an empty vocable goes to its translation";
  EXPECT_EQ(table(), (std::vector<Pair>{{"Hund", "dog"}, {"", ""}})) << "an empty text adds no row";
  type_keys(window, "cat");
  shift_tab(window);
  EXPECT_EQ(editing(), "1:0");
  type_keys(window, "Katze");
  stroke(window, GDK_KEY_Tab);
  EXPECT_EQ(editing(), "1:1");
  stroke(window, GDK_KEY_Tab);
  EXPECT_EQ(editing(), "1:0") << "Tab goes between the two cells of a row";
  stroke(window, GDK_KEY_KP_Enter);
  EXPECT_EQ(editing(), "1:1");
  stroke(window, GDK_KEY_Return);
  EXPECT_EQ(editing(), "2:0") << "Return after a translation goes to the next row";
  shift_tab(window);
  EXPECT_EQ(editing(), "1:1") << "Shift+Tab from a vocable goes back to the row above";
  shift_tab(window);
  EXPECT_EQ(editing(), "1:0");
  shift_tab(window);
  EXPECT_EQ(editing(), "0:1");
  EXPECT_EQ(table(), (std::vector<Pair>{{"Hund", "dog"}, {"Katze", "cat"}, {"", ""}}));
  ed->store_pairs();
  EXPECT_EQ(editor::voc_units.units().at("U"), (std::vector<Pair>{{"Hund", "dog"}, {"Katze", "cat"}}));
}

TEST_F(EditorTest, EscapeEndsACellEditFirstAndThenClosesAsTheCloseButtonDoes) {
  Gtk::Window& window = *ed->winEditor;
  ASSERT_TRUE(take_keyboard(window));
  stroke(window, GDK_KEY_Escape);
  EXPECT_FALSE(window.get_visible()) << "nothing to ask about";

  program().on_menuEditor_clicked(nullptr);
  pump();
  ASSERT_TRUE(take_keyboard(window));
  type_keys(window, "U");
  stroke(window, GDK_KEY_Return);
  type_keys(window, "Hund");
  ASSERT_EQ(editing(), "0:0");
  stroke(window, GDK_KEY_Escape);
  EXPECT_EQ(editing(), "");
  EXPECT_TRUE(window.get_visible());
  EXPECT_FALSE(question_shown());
  EXPECT_EQ(table()[0], (Pair{"", ""})) << "the cancelled text is gone";
  // The named unit is a change: Escape asks, as the close button does.
  stroke(window, GDK_KEY_Escape);
  ASSERT_TRUE(question_shown());
  EXPECT_EQ(ed->dlgEditor->property_text().get_value(),
            "Do you want to save the current vocabulary list before closing?");
  EXPECT_TRUE(window.get_visible());
  ed->btnDialogEditorCancel->clicked();
  EXPECT_FALSE(question_shown());
  ASSERT_TRUE(take_keyboard(window));
  stroke(window, GDK_KEY_Escape);
  ASSERT_TRUE(question_shown());
  ed->btnDialogEditorNoSave->clicked();
  EXPECT_FALSE(window.get_visible());
}

TEST_F(EditorTest, PairsBeingTypedStayWithTheirUnit) {
  make_two_units();
  select_unit(0);
  EXPECT_EQ(table(), (std::vector<Pair>{{"eins", "one"}, {"zwei", "two"}, {"", ""}}));
  // Typing, then a click on unit B: the text is kept, and under A.
  type_into_cell(2, 0, "drei");
  select_unit(1);
  EXPECT_EQ(selected(), "B");
  EXPECT_EQ(table(), (std::vector<Pair>{{"drei", "three"}, {"", ""}}));
  EXPECT_EQ(editor::voc_units.units().at("A"), (std::vector<Pair>{{"eins", "one"}, {"zwei", "two"}, {"drei", ""}}));
  EXPECT_EQ(editor::voc_units.units().at("B"), (std::vector<Pair>{{"drei", "three"}}));
  // Typing, then Save: the file holds the typed text.
  type_into_cell(0, 1, "drei (3)");
  {
    SaveAnswer answer(home, "typed");
    ed->on_btnEditorSave_clicked(nullptr);
    EXPECT_TRUE(answer.done());
  }
  EXPECT_EQ(read_text(home / "typed.csv"),
            std::string("A,eins,one") + settings::LINE_END + "A,zwei,two" + settings::LINE_END +
                "B,drei,drei (3)" + settings::LINE_END);
  EXPECT_EQ(ed->lblEditorFileName->get_text(), "typed.csv");
  EXPECT_FALSE(ed->check_vocabulary_list_changed());
}

TEST_F(EditorTest, FocusLossOfACellKeepsItsText) {
  name_unit("U");
  GtkEntry* cell = type_into_cell(0, 0, "Baum");
  ASSERT_NE(cell, nullptr);
  GdkEventFocus focus{};
  focus.type = GDK_FOCUS_CHANGE;
  focus.in = FALSE;
  gboolean handled = FALSE;
  // What the toolkit does when the entry loses the focus: its own handler
  // then cancels the edit.
  g_signal_emit_by_name(cell, "focus-out-event", &focus, &handled);
  pump();
  EXPECT_EQ(table()[0].vocable, "Baum");
}

TEST_F(EditorTest, AddRenameRemoveKeepANeighbourSelected) {
  name_unit("1");
  ed->on_btnEditorUnitAdd_clicked(nullptr);
  name_unit("2");
  ed->on_btnEditorUnitAdd_clicked(nullptr);
  name_unit("3");
  select_unit(1);
  ed->on_btnEditorUnitAdd_clicked(nullptr);
  EXPECT_EQ(unit_rows(), (std::vector<std::string>{"1", "2", "", "3"}));
  EXPECT_EQ(selected(), "");
  EXPECT_FALSE(ed->btnEditorUnitAdd->get_sensitive());
  // Removed again before it has a name: no question, the list as it was.
  ed->on_btnEditorUnitRemove_clicked(nullptr);
  EXPECT_EQ(unit_rows(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(selected(), "3");
  enter_cell(0, 0, "x");
  enter_cell(0, 1, "y");
  // A unit with pairs asks; No keeps it.
  {
    DialogAnswer answer(Gtk::RESPONSE_NO);
    ed->on_btnEditorUnitRemove_clicked(nullptr);
    EXPECT_EQ(answer.text(), "Do you want to delete unit 3?");
  }
  EXPECT_EQ(unit_rows(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(table()[0], (Pair{"x", "y"}));
  {
    DialogAnswer answer(Gtk::RESPONSE_YES);
    ed->on_btnEditorUnitRemove_clicked(nullptr);
  }
  EXPECT_EQ(unit_rows(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(selected(), "2") << "the new last row";
  EXPECT_EQ(editor::voc_units.units().count("3"), 0u);
  select_unit(0);
  ed->on_btnEditorUnitRemove_clicked(nullptr);
  EXPECT_EQ(selected(), "2") << "the row that took its place";
  EXPECT_FALSE(ed->btnEditorUnitRemove->get_sensitive());
  // Renaming takes the pairs along; the same name keeps them.
  enter_cell(0, 0, "p");
  enter_cell(0, 1, "q");
  name_unit("zwei");
  EXPECT_EQ(unit_rows(), std::vector<std::string>{"zwei"});
  EXPECT_EQ(editor::voc_units.units().at("zwei"), (std::vector<Pair>{{"p", "q"}}));
  EXPECT_EQ(editor::voc_units.units().count("2"), 0u);
  name_unit("zwei");
  EXPECT_EQ(editor::voc_units.units().at("zwei"), (std::vector<Pair>{{"p", "q"}}));
}

TEST_F(EditorTest, ChangesAreNoticed) {
  const fs::path path = list_file("A,a,b\nB,c,d\n");
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a new unit", [&] { ed->on_btnEditorUnitAdd_clicked(nullptr); }},
      {"an added empty unit",
       [&] {
         ed->on_btnEditorUnitAdd_clicked(nullptr);
         name_unit("C");
       }},
      {"a renamed unit", [&] { name_unit("A2"); }},
      {"a changed pair", [&] { type_into_cell(0, 1, "x"); }},
      {"an added pair", [&] { type_into_cell(1, 0, "e"); }},
  };
  for (const Case& c : cases) {
    ed->load_vocabulary_list(path.string());
    ASSERT_EQ(selected(), "A");
    EXPECT_FALSE(ed->check_vocabulary_list_changed()) << c.what;
    c.change();
    ed->store_pairs();
    EXPECT_TRUE(ed->check_vocabulary_list_changed()) << c.what;
  }
  ed->load_vocabulary_list(path.string());
  type_into_cell(0, 1, "b");  // the same text again
  ed->store_pairs();
  EXPECT_FALSE(ed->check_vocabulary_list_changed());
}

// The list as loaded or saved is copied only when it first changes; the
// check stays exact.
TEST_F(EditorTest, ChangeCheckWithTheReferenceTakenAtTheFirstChange) {
  const fs::path path = list_file("A,a,b\nB,c,d\n");
  ed->load_vocabulary_list(path.string());
  const auto copied = [] { return &editor::voc_units.orig() != &editor::voc_units.units(); };
  select_unit(1);
  select_unit(0);
  ed->store_pairs();
  EXPECT_FALSE(ed->check_vocabulary_list_changed());
  EXPECT_FALSE(copied()) << "looking through a list copies nothing";
  struct Step {
    const char* what;
    std::function<void()> act;
    bool changed;
  } steps[] = {
      {"an edit", [&] { type_into_cell(0, 1, "x"); }, true},
      {"the loaded text typed again", [&] { type_into_cell(0, 1, "b"); }, false},
      {"a unit added", [&] { ed->on_btnEditorUnitAdd_clicked(nullptr); }, true},
      {"and removed again", [&] { ed->on_btnEditorUnitRemove_clicked(nullptr); }, false},
      {"a rename",
       [&] {
         select_unit(0);
         name_unit("A2");
       },
       true},
      {"the old name again", [&] { name_unit("A"); }, false},
      {"an edit saved",
       [&] {
         enter_cell(1, 0, "e");
         enter_cell(1, 1, "f");
         ed->on_btnEditorSave_clicked(nullptr);
       },
       false},
      {"then the saved pair emptied",
       [&] {
         enter_cell(1, 0, "");
         enter_cell(1, 1, "");
       },
       true},
      {"and typed again",
       [&] {
         enter_cell(1, 0, "e");
         enter_cell(1, 1, "f");
       },
       false},
  };
  for (const Step& step : steps) {
    step.act();
    ed->store_pairs();
    EXPECT_EQ(ed->check_vocabulary_list_changed(), step.changed) << step.what;
  }
  EXPECT_EQ(read_text(path), std::string("A,a,b") + settings::LINE_END + "A,e,f" + settings::LINE_END + "B,c,d" +
                                 settings::LINE_END);
  ed->on_btnEditorSave_clicked(nullptr);
  EXPECT_FALSE(copied()) << "a saved list is its own reference";
}

// Invisible and control characters that a list file holds stay in the
// list; only what is typed loses them.
TEST_F(EditorTest, ALoadedListWithInvisibleCharactersIsNoChange) {
  // A zero-width space, a soft hyphen, a control character and DEL.
  const std::string text =
      "Tiere\u200B,Hund\u200B,dog\nTiere\u200B,Fahr\u00ADrad,bi\x01"
      "cycle\nZahlen,eins,one\x7F\n";
  const fs::path path = list_file(text);
  ed->load_vocabulary_list(path.string());
  ASSERT_EQ(unit_rows(), (std::vector<std::string>{"Tiere\u200B", "Zahlen"}));
  EXPECT_EQ(table()[0], (Pair{"Hund\u200B", "dog"}));
  EXPECT_TRUE(ed->treeEditorVocabulary->get_sensitive()) << "the name entry shows the unit's own name";
  Gtk::Window& window = *ed->winEditor;
  ASSERT_TRUE(take_keyboard(window));
  // Looked at and its cells confirmed as they are: no change.
  ed->start_cell_edit(Gtk::TreePath("1"), 1);
  pump();
  ASSERT_EQ(editing(), "1:1");
  stroke(window, GDK_KEY_Return);
  stroke(window, GDK_KEY_Return);
  select_unit(1);
  select_unit(0);
  stroke(window, GDK_KEY_Escape);
  EXPECT_EQ(editing(), "");
  stroke(window, GDK_KEY_Escape);
  EXPECT_FALSE(question_shown());
  EXPECT_FALSE(window.get_visible());

  program().on_menuEditor_clicked(nullptr);
  pump();
  ed->load_vocabulary_list(path.string());
  type_into_cell(0, 1, "dog\u200B");
  ed->store_pairs();
  EXPECT_EQ(editor::voc_units.units().at("Tiere\u200B")[0], (Pair{"Hund\u200B", "dog"})) << "typed text loses them";
  EXPECT_FALSE(ed->check_vocabulary_list_changed());
  enter_cell(2, 0, "Rad");
  type_into_cell(2, 1, "wheel");
  ed->on_btnEditorSave_clicked(nullptr);
  EXPECT_EQ(read_text(path), "Tiere\u200B,Hund\u200B,dog" + std::string(settings::LINE_END) +
                                 "Tiere\u200B,Fahr\u00ADrad,bi\x01" "cycle" + settings::LINE_END +
                                 "Tiere\u200B,Rad,wheel" + settings::LINE_END + "Zahlen,eins,one\x7F" +
                                 settings::LINE_END);
}

TEST_F(EditorTest, ClosingAsksOnlyAboutChanges) {
  ed->on_winEditor_delete_event(nullptr, nullptr);
  EXPECT_FALSE(ed->winEditor->get_visible()) << "nothing to ask";
  program().on_menuEditor_clicked(nullptr);
  pump();
  name_unit("U");
  enter_cell(0, 0, "a");
  ed->on_winEditor_delete_event(nullptr, nullptr);
  ASSERT_TRUE(question_shown());
  EXPECT_EQ(ed->dlgEditor->property_text().get_value(),
            "Do you want to save the current vocabulary list before closing?");
  EXPECT_EQ(ed->btnDialogEditorNoSave->get_label(), "Close without Saving");
  EXPECT_EQ(ed->btnDialogEditorSave->get_label(), "Save as …");
  ed->on_btnDialogEditorCancel_clicked(nullptr);
  EXPECT_FALSE(question_shown());
  EXPECT_TRUE(ed->winEditor->get_visible());
  EXPECT_EQ(editor::voc_units.units().at("U"), (std::vector<Pair>{{"a", ""}}));
  ed->on_winEditor_delete_event(nullptr, nullptr);
  ed->on_btnDialogEditorNoSave_clicked(nullptr);
  EXPECT_FALSE(ed->winEditor->get_visible());
  // Shown again, the editor starts a new list.
  program().on_menuEditor_clicked(nullptr);
  pump();
  EXPECT_EQ(unit_rows(), std::vector<std::string>{""});
}

TEST_F(EditorTest, SaveInTheQuestionWithAFile) {
  const fs::path path = list_file("A,a,b\n");
  ed->load_vocabulary_list(path.string());
  type_into_cell(0, 1, "c");
  ed->on_winEditor_delete_event(nullptr, nullptr);
  ASSERT_TRUE(question_shown());
  EXPECT_EQ(ed->btnDialogEditorSave->get_label(), "Save");
  ed->on_btnDialogEditorSave_clicked(nullptr);
  EXPECT_FALSE(question_shown());
  EXPECT_FALSE(ed->winEditor->get_visible());
  EXPECT_EQ(read_text(path), std::string("A,a,c") + settings::LINE_END);
}

TEST_F(EditorTest, NewAndOpenAskFirst) {
  const fs::path path = list_file("A,a,b\n");
  ed->load_vocabulary_list(path.string());
  type_into_cell(1, 0, "neu");
  ed->on_btnEditorNew_clicked(nullptr);
  ASSERT_TRUE(question_shown());
  EXPECT_EQ(ed->btnDialogEditorNoSave->get_label(), "New");
  ed->on_btnDialogEditorCancel_clicked(nullptr);
  EXPECT_EQ(ed->lblEditorFileName->get_text(), "list.csv");
  ed->on_btnEditorNew_clicked(nullptr);
  ed->on_btnDialogEditorNoSave_clicked(nullptr);
  EXPECT_EQ(ed->lblEditorFileName->get_text(), "Untitled List");
  EXPECT_FALSE(ed->check_vocabulary_list_changed());

  // Open: Save writes the list and opens nothing; Open without saving runs
  // the open dialog, and cancelling it leaves the list and its changes.
  ed->load_vocabulary_list(path.string());
  type_into_cell(1, 0, "neu");
  ed->on_btnEditorOpen_clicked(nullptr);
  ASSERT_TRUE(question_shown());
  EXPECT_EQ(ed->dlgEditor->property_text().get_value(),
            "Do you want to save the current vocabulary list before opening a new one?");
  EXPECT_EQ(ed->btnDialogEditorNoSave->get_label(), "Open");
  {
    DialogAnswer cancel(Gtk::RESPONSE_CANCEL);
    ed->on_btnDialogEditorNoSave_clicked(nullptr);
    EXPECT_TRUE(cancel.answered());
  }
  EXPECT_TRUE(ed->check_vocabulary_list_changed());
  EXPECT_EQ(ed->lblEditorFileName->get_text(), "list.csv");
  type_into_cell(1, 1, "new");
  ed->on_btnEditorOpen_clicked(nullptr);
  ed->on_btnDialogEditorSave_clicked(nullptr);
  EXPECT_FALSE(question_shown());
  EXPECT_TRUE(ed->winEditor->get_visible());
  EXPECT_EQ(read_text(path), std::string("A,a,b") + settings::LINE_END + "A,neu,new" + settings::LINE_END);
  EXPECT_FALSE(ed->check_vocabulary_list_changed());
}

TEST_F(EditorTest, FailedSavesLeaveListAndFileAsTheyWere) {
  const fs::path path = list_file("A,a,b\n");
  ed->load_vocabulary_list(path.string());
  type_into_cell(0, 1, "c");
  // A full disk (a read-only folder would not stop the tests when they run
  // as root): no file may grow by a single byte during the save.
  {
    ErrorAnswer error;
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{0, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    ed->on_btnEditorSave_clicked(nullptr);
    setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_EQ(error.text(), "Could not save vocabulary list: The file could not be written.");
  }
  EXPECT_EQ(read_text(path), "A,a,b\n");
  EXPECT_EQ(editor::voc_units.units().at("A"), (std::vector<Pair>{{"a", "c"}}));
  EXPECT_TRUE(ed->check_vocabulary_list_changed());
  // Save as into a folder that is not there: the path returns to the list's file.
  const fs::path folder = home / "missing";
  {
    SaveAnswer answer(folder, "other");
    ErrorAnswer error;
    ed->on_btnEditorSaveAs_clicked(nullptr);
    EXPECT_TRUE(answer.done());
    EXPECT_EQ(error.text(), "Could not save vocabulary list: No write permissions.");
  }
  EXPECT_EQ(ed->voc_file_path, path.string());
  EXPECT_EQ(ed->lblEditorFileName->get_text(), "list.csv");
  EXPECT_FALSE(fs::exists(folder / "other.csv"));
  // An untitled list of incomplete pairs stays untitled.
  ed->on_btnEditorNew_clicked(nullptr);
  ed->on_btnDialogEditorNoSave_clicked(nullptr);
  name_unit("U");
  enter_cell(0, 0, "allein");
  {
    SaveAnswer answer(home, "empty");
    ErrorAnswer error;
    ed->on_btnEditorSave_clicked(nullptr);
    EXPECT_EQ(error.text(), "Could not save vocabulary list: List is empty.");
  }
  EXPECT_EQ(ed->voc_file_path, "");
  EXPECT_EQ(ed->lblEditorFileName->get_text(), "Untitled List");
}

TEST_F(EditorTest, ListThatFailsToLoadLeavesAnUntitledList) {
  DialogAnswer error(Gtk::RESPONSE_CLOSE);
  ed->load_vocabulary_list(list_file("no records here\n").string());
  EXPECT_EQ(error.secondary_text(), "The data has to be separated by comma, semicolon or tab.");
  EXPECT_EQ(ed->voc_file_path, "");
  EXPECT_EQ(unit_rows(), std::vector<std::string>{""});
}

TEST_F(EditorTest, SecondMenuClickPresentsTheSameEditor) {
  name_unit("U");
  enter_cell(0, 0, "a");
  program().on_menuEditor_clicked(nullptr);
  pump();
  EXPECT_EQ(Editor::find(), ed);
  EXPECT_EQ(unit_rows(), std::vector<std::string>{"U"});
  EXPECT_EQ(table()[0].vocable, "a");
  int editors = 0;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next)
    if (GTK_IS_BUILDABLE(item->data) && gtk_buildable_get_name(GTK_BUILDABLE(item->data)) &&
        std::string(gtk_buildable_get_name(GTK_BUILDABLE(item->data))) == "winEditor")
      ++editors;
  g_list_free(toplevels);
  EXPECT_EQ(editors, 1);
}

TEST_F(EditorTest, QuittingAsksAboutUnsavedChanges) {
  const fs::path path = list_file("A,a,b\n");
  ed->load_vocabulary_list(path.string());
  type_into_cell(0, 1, "c");
  {
    WhenShown cancel([&] { return question_shown(); }, [&] { gtk_button_clicked(ed->btnDialogEditorCancel->gobj()); });
    EXPECT_TRUE(program().on_winGame_delete_event(GTK_WIDGET(program().winGame->gobj()), nullptr));
    EXPECT_TRUE(cancel.done());
  }
  EXPECT_TRUE(ed->winEditor->get_visible());
  EXPECT_TRUE(ed->check_vocabulary_list_changed());
  {
    WhenShown save([&] { return question_shown(); }, [&] { gtk_button_clicked(ed->btnDialogEditorSave->gobj()); });
    EXPECT_FALSE(program().on_winGame_delete_event(GTK_WIDGET(program().winGame->gobj()), nullptr));
    EXPECT_TRUE(save.done());
  }
  EXPECT_EQ(read_text(path), std::string("A,a,c") + settings::LINE_END);
}

TEST_F(EditorTest, QuittingWithAFailedSaveGoesOn) {
  name_unit("U");
  enter_cell(0, 0, "nur eine Seite");
  bool answered_error = false;
  {
    // Save as … of a list without a complete pair fails: the error, and the
    // question stays until Don't Save.
    WhenShown save([&] { return question_shown(); }, [&] { gtk_button_clicked(ed->btnDialogEditorSave->gobj()); });
    SaveAnswer answer(home, "x");
    ErrorAnswer error;
    WhenShown no_save([&] { return error.done() && question_shown(); },
                      [&] { gtk_button_clicked(ed->btnDialogEditorNoSave->gobj()); });
    EXPECT_FALSE(program().on_winGame_delete_event(GTK_WIDGET(program().winGame->gobj()), nullptr));
    answered_error = error.done();
    EXPECT_EQ(error.text(), "Could not save vocabulary list: List is empty.");
  }
  EXPECT_TRUE(answered_error);
  EXPECT_FALSE(fs::exists(home / "x.csv"));
}

TEST_F(EditorTest, ListReadsBackAsWritten) {
  const std::vector<std::pair<std::string, std::vector<Pair>>> units = {
      {"Lektion 2", {{"\"Zitat\"", "'quote'"}, {"Grüße", "greetings"}, {"café", "Kaffee"}}},
      {"Lektion 10", {{"привет", "hallo"}, {"αβγ", "abc"}, {"漢字", "かな"}, {"🙂", "smile 🎉"}}},
      {" Blanks ", {{" vorn", "hinten "}, {"  ", "zwei Blanks"}}},
  };
  bool first = true;
  for (const auto& [name, pairs] : units) {
    if (!first) ed->on_btnEditorUnitAdd_clicked(nullptr);
    first = false;
    name_unit(name);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      enter_cell(static_cast<int>(i), 0, pairs[i].vocable);
      enter_cell(static_cast<int>(i), 1, pairs[i].translation);
    }
  }
  {
    SaveAnswer answer(home, "round.csv");
    ed->on_btnEditorSave_clicked(nullptr);
  }
  ASSERT_TRUE(program().load_options_form());
  Glib::RefPtr<Gtk::ListStore> store = Glib::RefPtr<Gtk::ListStore>::cast_dynamic(
      program().options_form->builder->get_object("listUnits"));
  auto [message, read] = list::get_vocabulary(*store.operator->(), (home / "round.csv").string());
  ASSERT_EQ(message, "");
  std::vector<std::string> order;
  for (const Gtk::TreeRow& row : store->children()) {
    Glib::ustring name;
    row.get_value(list::UNIT_NAME, name);
    order.push_back(name);
  }
  EXPECT_EQ(order, (std::vector<std::string>{" Blanks ", "Lektion 2", "Lektion 10"}));
  for (const auto& [name, pairs] : units) EXPECT_EQ(read[name], pairs) << name;
  // Opened again in the editor, the same list.
  ed->load_vocabulary_list((home / "round.csv").string());
  EXPECT_EQ(unit_rows(), order);
  EXPECT_FALSE(ed->check_vocabulary_list_changed());
}

// The shown preview of a spreadsheet import, if any.
GtkDialog* import_preview() {
  GtkDialog* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next) {
    if (!GTK_IS_DIALOG(item->data) || !gtk_widget_get_visible(GTK_WIDGET(item->data))) continue;
    const char* id = gtk_buildable_get_name(GTK_BUILDABLE(item->data));
    if (id && std::string(id) == "dlgImport") found = GTK_DIALOG(item->data);
  }
  g_list_free(toplevels);
  return found;
}

// Answers the preview of an import with a response as soon as it shows.
class PreviewAnswer : public WhenShown {
 public:
  explicit PreviewAnswer(int response)
      : WhenShown([] { return import_preview() != nullptr; },
                  [response] { gtk_dialog_response(import_preview(), response); }) {}
};

const fs::path FIXTURES = IMPORT_FIXTURE_DIR;

class ImportTest : public EditorTest {
 protected:
  // The import's file dialog answers with this file, or cancels (empty).
  void import_file(const fs::path& path, int preview_response) {
    bool asked = false;
    ed->choose_import_path = [&](Gtk::Window&) -> std::optional<std::string> {
      asked = true;
      if (path.empty()) return std::nullopt;
      return path.string();
    };
    PreviewAnswer answer(preview_response);
    ed->on_btnEditorImport_clicked(nullptr);
    pump();
    ed->choose_import_path = editor::run_import_file_dialog;
    EXPECT_TRUE(asked);
  }
};

TEST_F(ImportTest, PreviewShowsWhatWillBeReadAndRereadsOnEveryChange) {
  const std::string bytes = read_text(FIXTURES / "semicolon-1252-titel.csv");
  editor::ImportDialog preview(*ed->winEditor, (FIXTURES / "semicolon-1252-titel.csv").string(), bytes);
  EXPECT_TRUE(preview.form->unused_handlers.empty()) << preview.form->unused_handlers.front();
  EXPECT_EQ(preview.lblImportFileName->get_text(), "semicolon-1252-titel.csv");
  EXPECT_EQ(preview.cmbImportSeparator->get_active_id(), "semicolon");
  EXPECT_EQ(preview.cmbImportEncoding->get_active_id(), "windows1252");
  EXPECT_TRUE(preview.btnImportTitles->get_active());
  EXPECT_EQ(preview.lblImportDetected->get_text(), "Found in the file: Semicolon, Windows-1252 (Western Europe)");
  EXPECT_EQ(preview.lblImportCounts->get_text(), "Units: 3    Pairs: 10");
  EXPECT_EQ(preview.lblImportReplaced->get_text(), "Texts whose separators or line breaks were replaced: 4");
  EXPECT_EQ(preview.lblImportSkipped->get_text(),
            "Lines skipped for want of a unit, a vocable or a translation: 1");
  EXPECT_FALSE(preview.lblImportProblem->get_visible());
  EXPECT_TRUE(preview.btnImportApply->get_sensitive());
  auto row = [&](int index) {
    std::vector<std::string> texts;
    const Gtk::TreeRow r = preview.listImportPreview->children()[index];
    for (int column = 0; column < 3; ++column) {
      Glib::ustring text;
      r.get_value(column, text);
      texts.push_back(text);
    }
    return texts;
  };
  ASSERT_EQ(preview.listImportPreview->children().size(), 10u);
  EXPECT_EQ(row(0), (std::vector<std::string>{"Unit 1", "sagen", "say / said / said"}));
  EXPECT_EQ(row(2), (std::vector<std::string>{"Unit 1", "Mädchen", "girl"}));

  // The title line ticked off: it is read as a record.
  preview.btnImportTitles->set_active(false);
  EXPECT_EQ(preview.listImportPreview->children().size(), 11u);
  EXPECT_EQ(row(0), (std::vector<std::string>{"Lektion", "Deutsch", "Englisch"}));
  // Another encoding reads the bytes again; the user's title choice stays.
  preview.cmbImportEncoding->set_active_id("utf8");
  EXPECT_FALSE(preview.btnImportTitles->get_active());
  EXPECT_EQ(row(3), (std::vector<std::string>{"Unit 1", "M\xEF\xBF\xBD" "dchen", "girl"}));
  // A separator that finds no record: nothing to import, and why.
  preview.cmbImportSeparator->set_active_id("tab");
  EXPECT_EQ(preview.listImportPreview->children().size(), 0u);
  EXPECT_TRUE(preview.lblImportProblem->get_visible());
  EXPECT_EQ(preview.cmbImportUnit->get_active_id(), "none") << "lines of one field";
  EXPECT_EQ(preview.lblImportProblem->get_text(), "No line holds a vocable and a translation.");
  EXPECT_FALSE(preview.btnImportApply->get_sensitive());
  EXPECT_EQ(preview.lblImportDetected->get_text(), "Found in the file: Semicolon, Windows-1252 (Western Europe)");
  // Bytes that cannot be UTF-16.
  editor::ImportDialog odd(*ed->winEditor, "odd.txt", "abc");
  odd.cmbImportEncoding->set_active_id("utf16");
  EXPECT_EQ(odd.lblImportProblem->get_text(), "The file cannot be read as UTF-16.");
  EXPECT_FALSE(odd.btnImportApply->get_sensitive());
}

TEST_F(ImportTest, ImportedListIsUntitledAndUnsavedAndSavesInTheListFormat) {
  import_file(FIXTURES / "semicolon-1252-plain.csv", GTK_RESPONSE_OK);
  EXPECT_EQ(unit_rows(), (std::vector<std::string>{"Unit 1", "Unit 2", "3"}));
  EXPECT_EQ(ed->lblEditorFileName->get_text(), "Untitled List");
  EXPECT_EQ(ed->voc_file_path, "");
  EXPECT_TRUE(ed->check_vocabulary_list_changed());
  EXPECT_EQ(selected(), "Unit 1");
  EXPECT_EQ(table(), (std::vector<Pair>{{"sagen", "say / said / said"},
                                        {"laufen / rennen", "to run"},
                                        {"Mädchen", "girl"},
                                        {"schön", "beautiful"},
                                        {"", ""}}));
  EXPECT_TRUE(ed->treeEditorVocabulary->get_sensitive());
  EXPECT_TRUE(ed->btnEditorUnitRemove->get_sensitive());
  {
    SaveAnswer answer(home, "imported");
    ed->on_btnEditorSave_clicked(nullptr);
    EXPECT_TRUE(answer.done());
  }
  EXPECT_FALSE(ed->check_vocabulary_list_changed());
  EXPECT_EQ(ed->lblEditorFileName->get_text(), "imported.csv");
  const std::string end = settings::LINE_END;
  EXPECT_EQ(read_text(home / "imported.csv"),
            "3,gehen,go / went / gone" + end + "3,Übung,exercise" + end + "Unit 1,sagen,say / said / said" + end +
                "Unit 1,laufen / rennen,to run" + end + "Unit 1,Mädchen,girl" + end + "Unit 1,schön,beautiful" +
                end + "Unit 2,Straße,street" + end + "Unit 2,er sagte \"Hallo\",he said \"hello\"" + end +
                "Unit 2,Brötchen,bread roll (small)" + end + "Unit 2,zehn Euro,10 €" + end);
  // The game reads the saved list as it was imported.
  const list::ReadResult read = list::parse_vocabulary(read_text(home / "imported.csv"));
  EXPECT_EQ(read.secondary_text, "");
  EXPECT_EQ(read.units, editor::voc_units.units());
}

TEST_F(ImportTest, ImportAsksBeforeUnsavedChangesAreLostAndCancelKeepsTheList) {
  const fs::path path = list_file("A,a,b\n");
  ed->load_vocabulary_list(path.string());
  // Cancelled in the preview: the list stays as it was.
  import_file(FIXTURES / "comma-utf8-titles.csv", GTK_RESPONSE_CANCEL);
  EXPECT_EQ(unit_rows(), std::vector<std::string>{"A"});
  EXPECT_EQ(ed->voc_file_path, path.string());
  type_into_cell(0, 1, "c");
  ed->store_pairs();
  bool asked = false;
  ed->choose_import_path = [&](Gtk::Window&) -> std::optional<std::string> {
    asked = true;
    return std::nullopt;
  };
  ed->on_btnEditorImport_clicked(nullptr);
  ASSERT_TRUE(question_shown());
  EXPECT_FALSE(asked);
  EXPECT_EQ(ed->dlgEditor->property_text().get_value(),
            "Do you want to save the current vocabulary list before importing a spreadsheet?");
  EXPECT_EQ(ed->btnDialogEditorNoSave->get_label(), "Import");
  ed->on_btnDialogEditorNoSave_clicked(nullptr);
  EXPECT_TRUE(asked) << "Import without saving goes on to the file dialog";
  EXPECT_EQ(editor::voc_units.units().at("A"), (std::vector<Pair>{{"a", "c"}}))
      << "a cancelled file dialog changes nothing";
  ed->choose_import_path = editor::run_import_file_dialog;
  // Without saving, the import replaces the changed list.
  ed->on_btnEditorImport_clicked(nullptr);
  ASSERT_TRUE(question_shown());
  {
    ed->choose_import_path = [&](Gtk::Window&) -> std::optional<std::string> {
      return (FIXTURES / "tab-utf16-titles.txt").string();
    };
    PreviewAnswer answer(GTK_RESPONSE_OK);
    ed->on_btnDialogEditorNoSave_clicked(nullptr);
    EXPECT_TRUE(answer.done());
    ed->choose_import_path = editor::run_import_file_dialog;
  }
  EXPECT_EQ(unit_rows(), (std::vector<std::string>{"Unit 1", "Unit 2", "3"}));
  EXPECT_EQ(editor::voc_units.units().at("Unit 2")[2], (Pair{"Brötchen", "bread roll (small)"}));
  EXPECT_EQ(ed->voc_file_path, "");
  EXPECT_EQ(read_text(path), "A,a,b\n");
}

TEST_F(ImportTest, AFileThatCannotBeOpenedIsReported) {
  DialogAnswer error(Gtk::RESPONSE_CLOSE);
  import_file(home / "missing.csv", GTK_RESPONSE_OK);
  EXPECT_EQ(error.secondary_text(), "The file could not be opened.");
  EXPECT_EQ(unit_rows(), std::vector<std::string>{""});
}

}  // namespace

namespace {

std::vector<std::string> preview_row(editor::ImportDialog& preview, int index) {
  std::vector<std::string> texts;
  const Gtk::TreeRow r = preview.listImportPreview->children()[index];
  for (int column = 0; column < 3; ++column) {
    Glib::ustring text;
    r.get_value(column, text);
    texts.push_back(text);
  }
  return texts;
}

TEST_F(ImportTest, TwoColumnFilesGoToOneUnitNamedAfterTheFile) {
  const fs::path path = home / "Englisch 7b.txt";
  write_text(path, "Hund\tdog\nKatze\tcat\n");
  editor::ImportDialog preview(*ed->winEditor, path.string(), read_text(path));
  EXPECT_TRUE(preview.form->unused_handlers.empty()) << preview.form->unused_handlers.front();
  EXPECT_EQ(preview.cmbImportUnit->get_active_id(), "none");
  EXPECT_EQ(preview.cmbImportVocable->get_active_id(), "0");
  EXPECT_EQ(preview.cmbImportTranslation->get_active_id(), "1");
  EXPECT_EQ(preview.entImportUnitName->get_text(), "Englisch 7b");
  EXPECT_TRUE(preview.entImportUnitName->get_sensitive());
  EXPECT_EQ(preview_row(preview, 0), (std::vector<std::string>{"Englisch 7b", "Hund", "dog"}));
  // One click swaps the sides.
  gtk_button_clicked(preview.btnImportSwap->gobj());
  EXPECT_EQ(preview_row(preview, 1), (std::vector<std::string>{"Englisch 7b", "cat", "Katze"}));
  EXPECT_EQ(preview.cmbImportVocable->get_active_id(), "1");
  // The unit is renamed; separators typed into its name go nowhere.
  preview.entImportUnitName->set_text("");
  EXPECT_EQ(preview.lblImportProblem->get_text(), "The unit needs a name.");
  EXPECT_FALSE(preview.btnImportApply->get_sensitive());
  int position = 0;
  preview.entImportUnitName->insert_text("Tiere, Teil 1", -1, position);
  EXPECT_EQ(preview.entImportUnitName->get_text(), "Tiere Teil 1");
  EXPECT_EQ(preview_row(preview, 0)[0], "Tiere Teil 1");
  EXPECT_TRUE(preview.btnImportApply->get_sensitive());
  // The first column as units gives units of their own, which keep their names.
  preview.cmbImportUnit->set_active_id("0");
  EXPECT_EQ(preview.result.unit_order, (std::vector<std::string>{"Hund", "Katze"}));
  EXPECT_FALSE(preview.entImportUnitName->get_sensitive());
  EXPECT_EQ(preview.lblImportCounts->get_text(), "Units: 2    Pairs: 2");
}

TEST_F(ImportTest, AnAnkiExportImportsItsFieldsAsPlainText) {
  const fs::path path = home / "Deck.txt";
  write_text(path, "#separator:tab\n#html:true\n#tags column:3\nder&nbsp;Hund<br>Bello\t<b>dog</b>\tanimals\n");
  editor::ImportDialog preview(*ed->winEditor, path.string(), read_text(path));
  EXPECT_EQ(preview.cmbImportSeparator->get_active_id(), "tab");
  EXPECT_TRUE(preview.btnImportHtml->get_active());
  EXPECT_EQ(preview_row(preview, 0), (std::vector<std::string>{"Deck", "der Hund Bello", "dog"}));
  preview.btnImportHtml->set_active(false);
  EXPECT_EQ(preview_row(preview, 0), (std::vector<std::string>{"Deck", "der&nbsp / Hund<br>Bello", "<b>dog</b>"}))
      << "the semicolon of the reference is a separator in plain text";
}

TEST_F(ImportTest, KvtmlShowsItsLanguagesForTheChoice) {
  const fs::path path = FIXTURES / "kvtml" / "three-languages.kvtml";
  editor::KvtmlRead read = editor::read_kvtml(read_text(path));
  ASSERT_TRUE(read.document);
  editor::ImportDialog preview(*ed->winEditor, path.string(), std::move(*read.document));
  EXPECT_FALSE(preview.gridImportReading->get_visible());
  EXPECT_FALSE(preview.cmbImportUnit->get_visible());
  EXPECT_TRUE(preview.cmbImportVocable->get_visible());
  EXPECT_EQ(preview.lblImportDetected->get_text(), "Found in the file: KVTML");
  EXPECT_EQ(preview_row(preview, 0), (std::vector<std::string>{"Farben", "rot", "red"}));
  preview.cmbImportTranslation->set_active_id("2");
  EXPECT_EQ(preview_row(preview, 0), (std::vector<std::string>{"Farben", "rot", "rouge"}));
  EXPECT_EQ(preview.lblImportSkipped->get_text(), "Entries skipped for want of a vocable or a translation: 1");
  EXPECT_FALSE(preview.entImportUnitName->get_sensitive()) << "two lessons";
}

TEST_F(ImportTest, KvtmlFilesImportThroughTheEditorAndDamagedOnesAreTold) {
  import_file(FIXTURES / "kvtml" / "nested-lessons.kvtml", GTK_RESPONSE_OK);
  EXPECT_EQ(unit_rows(), (std::vector<std::string>{"Unit 1", "Unit 1 / Wörter & Sätze",
                                                   "Unit 1 / Wörter & Sätze / Verben", "Unit 2", "Englisch 7b"}));
  EXPECT_EQ(editor::voc_units.units().at("Unit 2"), (std::vector<Pair>{{"Straße", "street"}, {"Übung", "exercise"}}));
  EXPECT_EQ(ed->lblEditorFileName->get_text(), "Untitled List");
  const fs::path damaged = home / "damaged.kvtml";
  write_text(damaged, read_text(FIXTURES / "kvtml" / "nested-lessons.kvtml").substr(0, 900));
  editor::voc_units.settle();  // nothing to ask about
  DialogAnswer error(Gtk::RESPONSE_CLOSE);
  import_file(damaged, GTK_RESPONSE_OK);
  EXPECT_EQ(error.text(), "Vocabulary list 'damaged.kvtml' could not be loaded!");
  EXPECT_NE(error.secondary_text().find("The KVTML file is damaged near line"), std::string::npos)
      << error.secondary_text();
  EXPECT_EQ(unit_rows().size(), 5u) << "the list stays";
}

TEST_F(ImportTest, ExportWritesACopyThatImportsAsTheList) {
  const fs::path path = list_file("Tiere,Hund,dog\nTiere,\"Katze\",cat\nFarben,rot,red\n");
  ed->load_vocabulary_list(path.string());
  const list::Units loaded = editor::voc_units.units();
  for (const auto& [format, separator] : {std::pair{editor::ExportFormat::csv, editor::Separator::semicolon},
                                          std::pair{editor::ExportFormat::kvtml, editor::Separator::comma}}) {
    std::string offered;
    const fs::path target = home / (format == editor::ExportFormat::csv ? "copy.csv" : "copy.kvtml");
    ed->choose_export_target = [&](Gtk::Window&, const std::string& name) -> std::optional<editor::ExportTarget> {
      offered = name;
      return editor::ExportTarget{target.string(), format, separator};
    };
    ed->on_btnEditorExport_clicked(nullptr);
    EXPECT_EQ(offered, path.stem().string());
    ASSERT_TRUE(fs::exists(target));
    if (format == editor::ExportFormat::csv) {
      EXPECT_EQ(read_text(target), *editor::write_csv(editor::unit_names, loaded, separator));
    }
    EXPECT_EQ(ed->voc_file_path, path.string()) << "an export is a copy";
    EXPECT_FALSE(ed->check_vocabulary_list_changed());
    import_file(target, GTK_RESPONSE_OK);
    EXPECT_EQ(editor::voc_units.units(), loaded);
    EXPECT_EQ(unit_rows(), (std::vector<std::string>{"Tiere", "Farben"}));
    ed->load_vocabulary_list(path.string());
  }
  ed->choose_export_target = editor::run_export_dialog;
}

}  // namespace
