#include "about/about.hpp"

#include <filesystem>

#include "settings/paths.hpp"

namespace about {

const std::vector<form::Handler> About::handlers = {
    FORM_HANDLER(About, on_abtdlg_response),
};

About* About::open(Gtk::Window& transient_window) {
  try {
    return new About(transient_window);
  } catch (const form::FormError& error) {
    g_printerr("%s\n", error.what());
    return nullptr;
  }
}

About::About(Gtk::Window& transient_window)
    : form(std::make_unique<form::Form>("about.ui", handlers, this)) {
  FORM_EXPOSE(*form, abtdlg);
  form::tie_to(*abtdlg, this);
  abtdlg->set_version(settings::VERSION);
  // Run from the build tree the icon theme does not know the program yet;
  // the copy beside the data stands in.
  if (!Gtk::IconTheme::get_default()->has_icon(abtdlg->get_logo_icon_name())) {
    const auto icon = std::filesystem::path(settings::DATA_DIR) / "icons" / (settings::APP_ID + ".svg");
    try {
      abtdlg->set_logo(Gdk::Pixbuf::create_from_file(icon.string(), 128, 128));
    } catch (const Glib::Error&) {
      abtdlg->set_logo_icon_name("help-about");
    }
  }
  abtdlg->set_transient_for(transient_window);
  abtdlg->show();
}

void About::on_abtdlg_response(GtkDialog*, gint response) {
  // Escape and the close button answer "delete event". A closed dialog is
  // destroyed: every opening builds a new one.
  if (response == GTK_RESPONSE_DELETE_EVENT) form::close(*abtdlg);
}

}  // namespace about
