// Every window of the program is a form controller: it owns a builder loaded
// from one form file in UI_DIR, binds the handler names that the form declares
// to its own handlers of those names, and hands out the form's objects by
// identifier.
#pragma once

#include <glib-object.h>
#include <gtkmm/builder.h>
#include <gtkmm/window.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace form {

// A form file that is missing, broken, declares a handler the controller
// lacks, or lacks an object the controller needs.
class FormError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One row of a controller's handler table: the name used in the form and the
// C callback that calls the controller's member of that name.
struct Handler {
  const char* name;
  GCallback callback;
};

// Turns a member function into a signal callback whose last argument is the
// controller. Handlers take the toolkit's C types, as the signal passes them.
template <auto Method>
struct Trampoline;

template <class Controller, class Result, class... Args, Result (Controller::*Method)(Args...)>
struct Trampoline<Method> {
  using CResult = std::conditional_t<std::is_same_v<Result, bool>, gboolean, Result>;
  static CResult call(Args... args, gpointer controller) {
    return static_cast<CResult>((static_cast<Controller*>(controller)->*Method)(args...));
  }
};

#define FORM_HANDLER(Controller, name) \
  ::form::Handler { #name, G_CALLBACK(&::form::Trampoline<&Controller::name>::call) }

class Form {
 public:
  // Loads UI_DIR/file_name and connects every declared handler to the
  // controller through the table. Throws FormError.
  Form(const std::string& file_name, const std::vector<Handler>& handlers, gpointer controller);
  // Disconnects the controller's handlers: a window with a C++ wrapper
  // outlives its builder, and its late events must not reach a controller
  // that is gone.
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Glib::RefPtr<Gtk::Builder> builder;
  std::string file_name;

  // The object with this identifier, of this kind. Throws FormError.
  template <class T>
  T* get(const char* id) const {
    GObject* object = gtk_builder_get_object(builder->gobj(), id);
    if (object == nullptr) throw FormError(file_name + ": no object '" + id + "'");
    T* typed = dynamic_cast<T*>(Glib::wrap_auto(object, false));
    if (typed == nullptr)
      throw FormError(file_name + ": object '" + id + "' is a " + G_OBJECT_TYPE_NAME(object));
    return typed;
  }

  template <class T>
  void expose(T*& member, const char* id) const {
    member = get<T>(id);
  }

  // Handler names of the table that the form never declares.
  std::vector<std::string> unused_handlers;

 private:
  gpointer controller_;
};

// Gives a controller member the object of the same identifier.
#define FORM_EXPOSE(form, member) (form).expose(member, #member)

// Where a window keeps the controller tied to it.
inline constexpr char TIED_KEY[] = "form-tied-controller";

// Lets a controller live exactly as long as its window: the controller, and
// with it its form, is deleted when the window is destroyed. The form's
// builder holds the window, so waiting for the window's finalisation instead
// would keep both alive for ever.
template <class Controller>
void tie_to(Gtk::Window& window, Controller* controller) {
  g_object_set_data(G_OBJECT(window.gobj()), TIED_KEY, controller);
  g_signal_connect(window.gobj(), "destroy", G_CALLBACK(+[](GtkWidget* destroyed, gpointer tied) {
                     g_object_set_data(G_OBJECT(destroyed), TIED_KEY, nullptr);
                     delete static_cast<Controller*>(tied);
                   }),
                   controller);
}

// The controller tied to this window, or none.
gpointer tied_controller(GtkWindow* window);

// The controller tied to the open window of this identifier, or none.
gpointer tied_controller(const char* window_id);

// Closes a secondary window for good: destroys it, and so deletes the
// controller tied to it. The window and the controller are gone afterwards,
// so a handler of that controller calls this last.
void close(Gtk::Window& window);

// Escape, without modifiers, does what `close` does: a secondary window's
// controller passes what its close button does.
void close_on_escape(Gtk::Window& window, std::function<void()> close);

}  // namespace form
