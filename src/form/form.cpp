/*
 * Loads a form file through GtkBuilder, connects the signals it declares to a controller's handler
 * table, and ties up the ends when form or window goes. The constructor passes a Binding through
 * the builder's C callback, which notes the matched and missing names; only afterwards does the
 * constructor throw or list the unused ones. Windows find their controller through the data that
 * tie_to stores under TIED_KEY, and closing a window deletes that controller and its form with it.
 */
#include "form/form.hpp"

#include <atk/atk.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "settings/paths.hpp"

namespace form {

namespace {

// Lives on the constructor's stack for one connecting pass. It borrows the handler table, and a
// non-empty missing list makes the constructor throw.
struct Binding {
  const std::vector<Handler>* handlers;
  gpointer controller;
  std::set<std::string> used;
  std::vector<std::string> missing;
};

// GtkBuilder calls this once for each signal the form declares. An unknown name is only noted,
// because an exception must not travel through the toolkit's C frames; the constructor throws once
// the pass is over.
void connect_handler(GtkBuilder*, GObject* object, const gchar* signal_name,
                     const gchar* handler_name, GObject*, GConnectFlags flags, gpointer data) {
  auto* binding = static_cast<Binding*>(data);
  auto handler = std::find_if(binding->handlers->begin(), binding->handlers->end(),
                              [&](const Handler& h) { return std::string(h.name) == handler_name; });
  if (handler == binding->handlers->end()) {
    binding->missing.emplace_back(handler_name);
    return;
  }
  binding->used.insert(handler_name);
  // Of the declared flags only "after" is kept. A swapped connection would pass the controller
  // first and the object last, while a Trampoline takes the controller as its last argument.
  g_signal_connect_data(object, signal_name, handler->callback, binding->controller, nullptr,
                        static_cast<GConnectFlags>(flags & G_CONNECT_AFTER));
}

// Assistive tools and the end-to-end tests find widgets by these ids.
void set_accessible_ids(GtkBuilder* builder) {
  GSList* objects = gtk_builder_get_objects(builder);
  for (GSList* item = objects; item != nullptr; item = item->next) {
    if (!GTK_IS_WIDGET(item->data) || !GTK_IS_BUILDABLE(item->data)) continue;
    const gchar* id = gtk_buildable_get_name(GTK_BUILDABLE(item->data));
    // GtkBuilder names objects that have no id in the form "___object_" plus a number. Such names
    // shift as the form is edited, so they are not given out as ids.
    if (id == nullptr || g_str_has_prefix(id, "___object_")) continue;
    atk_object_set_accessible_id(gtk_widget_get_accessible(GTK_WIDGET(item->data)), id);
  }
  // The list belongs to the caller, the objects in it do not: free the list alone.
  g_slist_free(objects);
}

}  // namespace

Form::Form(const std::string& file, const std::vector<Handler>& handlers, gpointer controller)
    : builder(Gtk::Builder::create()),
      file_name((std::filesystem::path(settings::UI_DIR) / file).string()),
      controller_(controller) {
  GError* error = nullptr;
  if (!gtk_builder_add_from_file(builder->gobj(), file_name.c_str(), &error)) {
    // The message is copied before the error is cleared, since the throw leaves no later chance to
    // free it.
    std::string message = file_name + ": " + (error ? error->message : "cannot be loaded");
    g_clear_error(&error);
    throw FormError(message);
  }
  Binding binding{&handlers, controller, {}, {}};
  gtk_builder_connect_signals_full(builder->gobj(), connect_handler, &binding);
  // Only the first missing name is reported, even when several are missing. A table entry the form
  // never declares is no error and goes to unused_handlers.
  if (!binding.missing.empty())
    throw FormError(file_name + ": no handler '" + binding.missing.front() + "'");
  for (const Handler& handler : handlers)
    if (!binding.used.count(handler.name)) unused_handlers.emplace_back(handler.name);
  set_accessible_ids(builder->gobj());
}

// Handlers are matched by their data pointer alone, so this also drops the "destroy" handler that
// tie_to connected with the same controller.
Form::~Form() {
  // Without a controller there is nothing to match by: a null pointer would also match handlers
  // that others connected without data.
  if (controller_ == nullptr) return;
  GSList* objects = gtk_builder_get_objects(builder->gobj());
  for (GSList* item = objects; item != nullptr; item = item->next)
    g_signal_handlers_disconnect_matched(item->data, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                         controller_);
  g_slist_free(objects);
}

gpointer tied_controller(GtkWindow* window) {
  return g_object_get_data(G_OBJECT(window), TIED_KEY);
}

// Searches the open toplevel windows. One that has the id but no controller does not end the
// search, so a later window with the same id can still answer.
gpointer tied_controller(const char* window_id) {
  gpointer found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item != nullptr && found == nullptr; item = item->next) {
    auto* window = GTK_WINDOW(item->data);
    const gchar* id = gtk_buildable_get_name(GTK_BUILDABLE(window));
    if (id != nullptr && std::string(id) == window_id) found = tied_controller(window);
  }
  g_list_free(toplevels);
  return found;
}

// Destroying the window emits "destroy", on which tie_to's handler deletes the controller, all
// before this returns.
void close(Gtk::Window& window) {
  // gtkmm keeps a window with a C++ wrapper alive when the toolkit is asked
  // to destroy it; deleting the wrapper is what destroys it.
  delete &window;
}

void close_on_escape(Gtk::Window& window, std::function<void()> close) {
  using Close = std::function<void()>;
  GtkAccelGroup* accelerators = gtk_accel_group_new();
  // The swapped closure passes its data first, so the callback can take just the action. The
  // action lives on the heap and is deleted with the closure; GLib holds the closure while it
  // runs, so the action may close the window it belongs to.
  GClosure* closure = g_cclosure_new_swap(
      G_CALLBACK(+[](Close* action) {
        (*action)();
        // TRUE marks the key as handled.
        return TRUE;
      }),
      new Close(std::move(close)), +[](gpointer action, GClosure*) { delete static_cast<Close*>(action); });
  gtk_accel_group_connect(accelerators, GDK_KEY_Escape, static_cast<GdkModifierType>(0),
                          static_cast<GtkAccelFlags>(0), closure);
  gtk_window_add_accel_group(window.gobj(), accelerators);
  // The window holds its own reference to the group from here on, so the group and its closure go
  // with the window.
  g_object_unref(accelerators);
}

}  // namespace form
