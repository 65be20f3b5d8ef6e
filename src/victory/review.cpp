#include "victory/review.hpp"

#include "editor/writer.hpp"

namespace victory {

namespace {

enum Column { VOCABLE = 0, TRANSLATION = 1 };

}  // namespace

const std::vector<form::Handler> Review::handlers = {
    FORM_HANDLER(Review, on_btnReviewSave_clicked),
    FORM_HANDLER(Review, on_winReview_delete_event),
};

std::string today() { return Glib::DateTime::create_now_local().format("%F"); }

Review* Review::open(Gtk::Window& transient_window, const std::vector<list::Pair>& pairs,
                     const std::string& date) {
  try {
    return new Review(transient_window, pairs, date);
  } catch (const form::FormError& error) {
    g_printerr("%s\n", error.what());
    return nullptr;
  }
}

Review::Review(Gtk::Window& transient_window, const std::vector<list::Pair>& pairs, const std::string& date)
    : form(std::make_unique<form::Form>("review.ui", handlers, this)),
      pairs(pairs),
      date(date),
      choose_save_path(editor::run_save_dialog_with_name) {
  FORM_EXPOSE(*form, winReview);
  FORM_EXPOSE(*form, headReview);
  FORM_EXPOSE(*form, treeReview);
  FORM_EXPOSE(*form, listReview);
  FORM_EXPOSE(*form, btnReviewSave);
  // Plain text cells: the words are the teacher's own.
  for (const list::Pair& pair : pairs) {
    Gtk::TreeRow row = *listReview->append();
    row.set_value(VOCABLE, Glib::ustring(pair.vocable));
    row.set_value(TRANSLATION, Glib::ustring(pair.translation));
  }
  form::tie_to(*winReview, this);
  // Escape closes the review as it closes the victory window.
  form::close_on_escape(*winReview, [this] {
    on_winReview_delete_event(GTK_WIDGET(winReview->gobj()), nullptr);
  });
  winReview->set_transient_for(transient_window);
  winReview->show();
}

bool Review::on_winReview_delete_event(GtkWidget*, GdkEvent*) {
  form::close(*winReview);
  return true;
}

void Review::show_error(const std::string& message) {
  Gtk::MessageDialog dialog(*winReview, message, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_CLOSE, true);
  dialog.run();
  dialog.hide();
}

}  // namespace victory
