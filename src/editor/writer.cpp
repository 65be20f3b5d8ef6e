#include "editor/writer.hpp"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <set>
#include <string_view>

#include "editor/natural_order.hpp"
#include "editor/state.hpp"
#include "list/list.hpp"
#include "settings/config.hpp"
#include "settings/language.hpp"
#include "settings/paths.hpp"
#include "settings/text.hpp"

namespace editor {

using settings::_;

namespace {

// Whether a new file can be made beside the target at all, so that a list
// that cannot be saved there is told so first. The probe is removed at once.
bool can_create_beside(const std::string& path) {
  gchar* folder = g_path_get_dirname(path.c_str());
  std::string probe = std::string(folder) + G_DIR_SEPARATOR_S + ".dravonel-probe.XXXXXX";
  g_free(folder);
  const int fd = g_mkstemp_full(probe.data(), O_WRONLY, 0600);
  if (fd < 0) return false;
  g_close(fd, nullptr);
  g_remove(probe.c_str());
  return true;
}

// A field that the reader would cut or skip cannot be written: the format
// knows no quoting.
bool writable_field(std::string_view field) { return field.find_first_of(",;\t\r\n") == std::string_view::npos; }

// Text that the reader refuses as a whole: it would make the file unreadable.
bool readable_text(std::string_view field) {
  return settings::is_utf8(field) && field.find('\0') == std::string_view::npos;
}

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace

std::string write_vocabulary(const std::string& voc_file_path) {
  if (!can_create_beside(voc_file_path)) return _("Could not save vocabulary list: No write permissions.");
  sort_natural(unit_names);
  std::string message = write_units(voc_file_path, unit_names, voc_units.units());
  if (message.empty()) voc_units.settle();
  return message;
}

std::string write_units(const std::string& voc_file_path, const std::vector<std::string>& names,
                        const list::Units& units) {
  if (!can_create_beside(voc_file_path)) return _("Could not save vocabulary list: No write permissions.");

  std::string text;
  bool unwritable = false;
  bool unreadable = false;
  std::set<std::string_view> written_units;
  for (const std::string& name : names) {
    // A name listed twice would give its pairs twice when read back.
    if (!written_units.insert(name).second) continue;
    const auto unit = units.find(name);
    if (unit == units.end()) continue;
    for (const list::Pair& pair : unit->second) {
      if (pair.vocable.empty() || pair.translation.empty()) continue;
      if (!readable_text(name) || !readable_text(pair.vocable) || !readable_text(pair.translation)) {
        unreadable = true;
        continue;
      }
      if (name.empty() || !writable_field(name) || !writable_field(pair.vocable) ||
          !writable_field(pair.translation)) {
        unwritable = true;
        continue;
      }
      text.append(name).append(",").append(pair.vocable).append(",").append(pair.translation);
      text.append(settings::LINE_END);
    }
  }

  if (unwritable)
    return _("Could not save vocabulary list: A unit name is empty, or a unit name, vocable or translation "
             "contains a comma, semicolon, tab or line break.");
  if (unreadable)
    return _("Could not save vocabulary list: A unit name, vocable or translation is not valid text.");
  if (text.empty()) return _("Could not save vocabulary list: List is empty.");
  // The reader takes a mark at the very start for the byte-order mark: a
  // first unit name that begins with one keeps it behind a real mark.
  if (text.starts_with(BYTE_ORDER_MARK)) text.insert(0, BYTE_ORDER_MARK);

  const std::string result = settings::write_file_atomically(voc_file_path, text);
  if (result == "create") return _("Could not save vocabulary list: No write permissions.");
  if (!result.empty()) return _("Could not save vocabulary list: The file could not be written.");
  return "";
}

std::unique_ptr<Gtk::FileChooserDialog> new_save_dialog(Gtk::Window& parent, const std::string& file_name) {
  auto dialog = std::make_unique<Gtk::FileChooserDialog>(parent, _("Save Vocabulary List"),
                                                         Gtk::FILE_CHOOSER_ACTION_SAVE);
  dialog->set_modal(true);
  dialog->add_button(_("Cancel"), Gtk::RESPONSE_CANCEL);
  dialog->add_button(_("Save"), Gtk::RESPONSE_ACCEPT);
  if (!settings::default_folder.empty()) dialog->set_current_folder(settings::default_folder);
  dialog->set_do_overwrite_confirmation(true);
  if (!file_name.empty()) dialog->set_current_name(file_name);
  auto csv = list::csv_filter();
  dialog->add_filter(csv);
  dialog->set_filter(csv);
  return dialog;
}

std::string with_csv_extension(const std::string& file_name) {
  if (file_name.size() >= 4) {
    const std::string_view tail = std::string_view(file_name).substr(file_name.size() - 4);
    if (g_ascii_strncasecmp(tail.data(), ".csv", 4) == 0) return file_name;
  }
  return file_name + ".csv";
}

bool confirm_replace(Gtk::Window& parent, const std::string& path) {
  const std::string question = settings::fill_isolated(
      _("A file named '{}' already exists. Do you want to replace it?"), settings::base_name(path));
  Gtk::MessageDialog dialog(parent, question, false, Gtk::MESSAGE_QUESTION, Gtk::BUTTONS_NONE, true);
  dialog.add_button(_("Cancel"), Gtk::RESPONSE_CANCEL);
  Gtk::Button* replace = dialog.add_button(_("Replace"), Gtk::RESPONSE_ACCEPT);
  replace->get_style_context()->add_class("destructive-action");
  dialog.set_default_response(Gtk::RESPONSE_CANCEL);
  const int response = dialog.run();
  dialog.hide();
  return response == Gtk::RESPONSE_ACCEPT;
}

std::optional<std::string> run_save_dialog(Gtk::Window& parent) { return run_save_dialog_with_name(parent, {}); }

std::optional<std::string> run_save_dialog_with_name(Gtk::Window& parent, const std::string& file_name) {
  auto dialog = new_save_dialog(parent, file_name);
  if (dialog->run() != Gtk::RESPONSE_ACCEPT) return std::nullopt;
  const std::string chosen = dialog->get_filename();
  dialog.reset();
  if (chosen.empty()) return std::nullopt;
  const std::string path = with_csv_extension(chosen);
  // The dialog asked about the name the user typed; a name it made longer
  // may hit another file that nobody agreed to replace.
  if (path != chosen && g_file_test(path.c_str(), G_FILE_TEST_EXISTS) && !confirm_replace(parent, path))
    return std::nullopt;
  return path;
}

}  // namespace editor
