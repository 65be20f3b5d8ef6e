#include "support/fixtures.hpp"

#include <glib.h>

#include <fstream>
#include <sstream>

#include "form/form.hpp"
#include "game/board.hpp"
#include "game/state.hpp"
#include "settings/paths.hpp"

extern "C" int _nl_msg_cat_cntr;  // bumping it makes gettext look up again

namespace fs = std::filesystem;

namespace testing_support {

void pump() {
  while (gtk_events_pending()) gtk_main_iteration_do(false);
}

bool pump_until(const std::function<bool()>& condition) {
  const gint64 end = g_get_monotonic_time() + 2 * G_USEC_PER_SEC;
  while (!condition()) {
    if (g_get_monotonic_time() > end) return false;
    pump();
    g_usleep(5000);
  }
  return true;
}

namespace {

// The window that takes the widget's pointer events: its own input window
// (a button has one), or the window it draws on.
GdkWindow* input_window(GtkWidget* widget) {
  GdkWindow* window = gtk_widget_get_window(widget);
  for (GList* child = gdk_window_peek_children(window); child; child = child->next) {
    gpointer owner = nullptr;
    gdk_window_get_user_data(GDK_WINDOW(child->data), &owner);
    if (owner == widget && gdk_window_is_visible(GDK_WINDOW(child->data))) return GDK_WINDOW(child->data);
  }
  return window;
}

void send_button(GdkWindow* window, double x, double y, GdkEventType type) {
  GdkEvent* event = gdk_event_new(type);
  event->button.window = GDK_WINDOW(g_object_ref(window));
  event->button.send_event = TRUE;
  event->button.time = GDK_CURRENT_TIME;
  event->button.x = x;
  event->button.y = y;
  event->button.button = 1;
  event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
  gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(event);
  gdk_event_free(event);
}

}  // namespace

bool click(Gtk::Widget& widget) {
  pump();
  if (!widget.get_is_drawable()) return false;
  // A widget just shown gets its place with the next frame; a user clicks it
  // once it is drawn there.
  if (!pump_until([&widget] { return widget.get_allocated_width() > 1; })) return false;
  GtkWidget* target = widget.gobj();
  GdkWindow* window = input_window(target);
  GtkAllocation allocation;
  gtk_widget_get_allocation(target, &allocation);
  double x = allocation.width / 2.0;
  double y = allocation.height / 2.0;
  // Allocations are given in the coordinates of the window the widget draws on.
  if (window == gtk_widget_get_window(target) && !gtk_widget_get_has_window(target)) {
    x += allocation.x;
    y += allocation.y;
  }
  send_button(window, x, y, GDK_BUTTON_PRESS);
  send_button(window, x, y, GDK_BUTTON_RELEASE);
  pump();
  return true;
}

bool has_class(Gtk::Widget& widget, const char* name) {
  return widget.get_style_context()->has_class(name);
}

bool has_class(GtkWidget* widget, const char* name) {
  return gtk_style_context_has_class(gtk_widget_get_style_context(widget), name);
}

std::string accessible_name(GtkWidget* widget) {
  return atk_object_get_name(gtk_widget_get_accessible(widget));
}

void use_language(const char* language) {
  g_setenv("LANGUAGE", language, true);
  ++_nl_msg_cat_cntr;
  gtk_widget_set_default_direction(gtk_get_locale_direction());
}

int left_in_window(GtkWidget* widget) {
  int x = 0;
  int y = 0;
  gtk_widget_translate_coordinates(widget, gtk_widget_get_toplevel(widget), 0, 0, &x, &y);
  return x;
}

int left_in_window(Gtk::Widget& widget) { return left_in_window(widget.gobj()); }

game::Disk& cell(int x, int y) { return game::disks[(5 - y) * 7 + x]; }

std::vector<GtkWindow*> windows_shown(const char* window_id) {
  std::vector<GtkWindow*> found;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next) {
    const char* id = atk_object_get_accessible_id(gtk_widget_get_accessible(GTK_WIDGET(item->data)));
    if (id && std::string(id) == window_id && gtk_widget_get_visible(GTK_WIDGET(item->data)))
      found.push_back(GTK_WINDOW(item->data));
  }
  g_list_free(toplevels);
  return found;
}

void write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string read_text(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[entry.path().lexically_relative(folder).string()] =
        entry.is_directory() ? std::string("/") : read_text(entry.path());
  return files;
}

DialogAnswer::DialogAnswer(int response) : response_(response) {
  source_ = g_timeout_add(20, &DialogAnswer::poll, this);
}

DialogAnswer::~DialogAnswer() {
  if (source_) g_source_remove(source_);
}

gboolean DialogAnswer::poll(gpointer data) {
  auto* self = static_cast<DialogAnswer*>(data);
  GList* toplevels = gtk_window_list_toplevels();
  GtkDialog* dialog = nullptr;
  for (GList* item = toplevels; item; item = item->next) {
    if (GTK_IS_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)) &&
        gtk_window_get_modal(GTK_WINDOW(item->data)))
      dialog = GTK_DIALOG(item->data);
  }
  g_list_free(toplevels);
  if (dialog == nullptr) return G_SOURCE_CONTINUE;
  if (GTK_IS_MESSAGE_DIALOG(dialog)) {
    gchar* text = nullptr;
    gchar* secondary = nullptr;
    GtkMessageType type;
    g_object_get(dialog, "text", &text, "secondary-text", &secondary, "message-type", &type, nullptr);
    self->text_ = text ? text : "";
    self->secondary_ = secondary ? secondary : "";
    self->type_ = static_cast<Gtk::MessageType>(type);
    g_free(text);
    g_free(secondary);
  } else {
    self->text_ = gtk_window_get_title(GTK_WINDOW(dialog)) ?: "";
  }
  self->answered_ = true;
  self->source_ = 0;
  gtk_dialog_response(dialog, self->response_);
  return G_SOURCE_REMOVE;
}

void TempHome::SetUp() {
  gchar* dir = g_dir_make_tmp("dravonel-test-XXXXXX", nullptr);
  ASSERT_NE(dir, nullptr);
  home = dir;
  g_free(dir);
  g_setenv("HOME", home.c_str(), true);
  settings::init_paths();
}

void TempHome::TearDown() {
  std::error_code error;
  fs::permissions(home, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(home, error);
}

void GameTest::SetUp() {
  TempHome::SetUp();
  prepare_home();
  game::load();
  try {
    app = game::Game::create();
  } catch (const Glib::Error& error) {
    FAIL() << "start-up: " << error.what();
  }
  ASSERT_FALSE(app->is_remote()) << "another instance holds the application id";
  app->activate();
  pump();
}

void GameTest::run_with(const std::function<void()>& action) {
  ASSERT_FALSE(ran_) << "the application runs once";
  ran_ = true;
  Glib::signal_idle().connect_once([this, action] {
    action();
    app->quit();
  });
  app->run(0, nullptr);
}

void GameTest::TearDown() {
  if (app) {
    // A popover that went without giving up its grab swallows every later
    // click in the window.
    pump();
    if (GtkWidget* grab = gtk_window_group_get_current_grab(gtk_window_get_group(app->winGame->gobj())))
      EXPECT_TRUE(gtk_widget_get_visible(grab)) << "a hidden " << G_OBJECT_TYPE_NAME(grab) << " keeps its grab";
    // Running and quitting the application ends it as the program ends: it
    // shuts down and gives its name on the bus back for the next test.
    if (!ran_) run_with([] {});
    // The toolkit keeps a window with a C++ wrapper when asked to destroy
    // it; deleting the wrapper destroys it.
    form::close(*app->winGame);
    pump();
    app.reset();
  }
  // Windows that a test opened (victory windows) go with it; those with a
  // controller take it along.
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next)
    if (GTK_IS_WINDOW(item->data) && gtk_widget_is_toplevel(GTK_WIDGET(item->data)) &&
        gtk_window_get_window_type(GTK_WINDOW(item->data)) == GTK_WINDOW_TOPLEVEL) {
      if (form::tied_controller(GTK_WINDOW(item->data)))
        form::close(*Glib::wrap(GTK_WINDOW(item->data)));
      else
        gtk_widget_destroy(GTK_WIDGET(item->data));
    }
  g_list_free(toplevels);
  pump();
  game::teamA.reset();
  game::teamB.reset();
  game::disks.clear();
  TempHome::TearDown();
}

}  // namespace testing_support
