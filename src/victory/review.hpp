// The review after a game: the pairs nobody knew, listed to read out and
// saved as a list to practise in the next lesson.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form/form.hpp"
#include "list/vocabulary.hpp"

namespace victory {

// Today's date in ISO form, "2026-12-15".
std::string today();

// The name the save dialog offers for a review of that date.
std::string review_file_name(const std::string& date);

// Writes the pairs as one unit named by the date. Answers the writer's
// message, empty on success.
std::string write_review(const std::string& path, const std::vector<list::Pair>& pairs,
                         const std::string& date);

class Review {
 public:
  // Opens a new review window over `transient_window`. The window owns its
  // controller: closing the window destroys both. Answers nothing when the
  // form cannot be loaded.
  static Review* open(Gtk::Window& transient_window, const std::vector<list::Pair>& pairs,
                      const std::string& date);

  std::unique_ptr<form::Form> form;
  Gtk::Window* winReview = nullptr;
  Gtk::HeaderBar* headReview = nullptr;
  Gtk::TreeView* treeReview = nullptr;
  Gtk::ListStore* listReview = nullptr;
  Gtk::Button* btnReviewSave = nullptr;

  const std::vector<list::Pair> pairs;
  // The day of the review: names the unit and the offered file.
  const std::string date;

  // Asks where to save, offering a file name; nothing when the user cancels.
  // Tests answer in place of the dialog.
  std::function<std::optional<std::string>(Gtk::Window&, const std::string&)> choose_save_path;

  void on_btnReviewSave_clicked(GtkButton* button);
  bool on_winReview_delete_event(GtkWidget* window, GdkEvent* event);

  static const std::vector<form::Handler> handlers;

 private:
  Review(Gtk::Window& transient_window, const std::vector<list::Pair>& pairs, const std::string& date);
  void show_error(const std::string& message);
};

}  // namespace victory
