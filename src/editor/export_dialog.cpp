// The dialog that asks where and how to export a list: a save dialog with
// the format and, for CSV, the separator below the file list.
#include "editor/export.hpp"
#include "editor/writer.hpp"
#include "settings/config.hpp"
#include "settings/language.hpp"

namespace editor {

using settings::_;

namespace {

Glib::RefPtr<Gtk::FileFilter> filter(ExportFormat format) {
  auto filter = Gtk::FileFilter::create();
  if (format == ExportFormat::kvtml) {
    filter->set_name("KVTML");
    filter->add_pattern("*.[Kk][Vv][Tt][Mm][Ll]");
  } else {
    filter->set_name("CSV");
    filter->add_mime_type("text/csv");
    filter->add_pattern("*.[Cc][Ss][Vv]");
  }
  return filter;
}

// The name without the extension of either format.
std::string stem(std::string name) {
  for (std::string_view extension : {std::string_view(".csv"), std::string_view(".kvtml")})
    if (name.size() > extension.size() &&
        g_ascii_strcasecmp(name.c_str() + name.size() - extension.size(), extension.data()) == 0)
      name.resize(name.size() - extension.size());
  return name;
}

}  // namespace

std::optional<ExportTarget> run_export_dialog(Gtk::Window& parent, const std::string& file_name) {
  Gtk::FileChooserDialog dialog(parent, _("Export Vocabulary List"), Gtk::FILE_CHOOSER_ACTION_SAVE);
  dialog.set_modal(true);
  dialog.add_button(_("Cancel"), Gtk::RESPONSE_CANCEL);
  dialog.add_button(_("Export"), Gtk::RESPONSE_ACCEPT);
  dialog.set_default_response(Gtk::RESPONSE_ACCEPT);
  if (!settings::default_folder.empty()) dialog.set_current_folder(settings::default_folder);
  dialog.set_do_overwrite_confirmation(true);
  const auto csv = filter(ExportFormat::csv);
  const auto kvtml = filter(ExportFormat::kvtml);
  dialog.add_filter(csv);
  dialog.add_filter(kvtml);
  dialog.set_filter(csv);
  dialog.set_current_name(with_export_extension(file_name, ExportFormat::csv));

  Gtk::Grid options;
  options.set_row_spacing(6);
  options.set_column_spacing(12);
  Gtk::Label format_label(_("Format"), Gtk::ALIGN_START);
  Gtk::ComboBoxText format;
  format.append("csv", _("CSV for spreadsheets"));
  format.append("kvtml", _("KVTML for vocabulary trainers"));
  format.set_active_id("csv");
  format_label.set_mnemonic_widget(format);
  Gtk::Label separator_label(_("Separator"), Gtk::ALIGN_START);
  Gtk::ComboBoxText separator;
  separator.append("semicolon", _("Semicolon"));
  separator.append("comma", _("Comma"));
  separator.set_active_id(default_csv_separator() == Separator::semicolon ? "semicolon" : "comma");
  separator_label.set_mnemonic_widget(separator);
  options.attach(format_label, 0, 0);
  options.attach(format, 1, 0);
  options.attach(separator_label, 0, 1);
  options.attach(separator, 1, 1);
  options.show_all();
  dialog.set_extra_widget(options);

  auto chosen_format = [&] { return format.get_active_id() == "kvtml" ? ExportFormat::kvtml : ExportFormat::csv; };
  format.signal_changed().connect([&] {
    const ExportFormat now = chosen_format();
    separator.set_visible(now == ExportFormat::csv);
    separator_label.set_visible(now == ExportFormat::csv);
    dialog.set_filter(now == ExportFormat::kvtml ? kvtml : csv);
    // The typed name keeps up with the format.
    dialog.set_current_name(with_export_extension(stem(dialog.get_current_name()), now));
  });

  if (dialog.run() != Gtk::RESPONSE_ACCEPT) return std::nullopt;
  const std::string chosen = dialog.get_filename();
  if (chosen.empty()) return std::nullopt;
  ExportTarget target;
  target.format = chosen_format();
  target.separator = separator.get_active_id() == "semicolon" ? Separator::semicolon : Separator::comma;
  target.path = with_export_extension(chosen, target.format);
  dialog.hide();
  // The dialog asked about the name the user typed; a name it made longer
  // may hit another file that nobody agreed to replace.
  if (target.path != chosen && g_file_test(target.path.c_str(), G_FILE_TEST_EXISTS) &&
      !confirm_replace(parent, target.path))
    return std::nullopt;
  return target;
}

}  // namespace editor
