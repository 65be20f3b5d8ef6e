// The about dialog: the program's name and version, what it is for, who made
// it and under which licence.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <vector>

#include "form/form.hpp"

namespace about {

class About {
 public:
  // Shows a new about dialog over the main window without waiting for it.
  // The dialog owns its controller: closing it destroys both. Answers
  // nothing when the form cannot be loaded.
  static About* open(Gtk::Window& transient_window);

  std::unique_ptr<form::Form> form;
  Gtk::AboutDialog* abtdlg = nullptr;

  void on_abtdlg_response(GtkDialog* dialog, gint response);

  static const std::vector<form::Handler> handlers;

 private:
  explicit About(Gtk::Window& transient_window);
};

}  // namespace about
