#include "editor/import_dialog.hpp"

#include "list/list.hpp"
#include "settings/config.hpp"
#include "settings/language.hpp"
#include "settings/text.hpp"

namespace editor {

using settings::_;

namespace {

const char* separator_id(Separator separator) {
  switch (separator) {
    case Separator::semicolon:
      return "semicolon";
    case Separator::tab:
      return "tab";
    case Separator::comma:
      break;
  }
  return "comma";
}

const char* encoding_id(Encoding encoding) {
  switch (encoding) {
    case Encoding::utf16:
      return "utf16";
    case Encoding::windows1252:
      return "windows1252";
    case Encoding::utf8:
      break;
  }
  return "utf8";
}

}  // namespace

std::string separator_name(Separator separator) {
  switch (separator) {
    case Separator::semicolon:
      return _("Semicolon");
    case Separator::tab:
      return _("Tab");
    case Separator::comma:
      break;
  }
  return _("Comma");
}

std::string encoding_name(Encoding encoding) {
  switch (encoding) {
    case Encoding::utf16:
      return "UTF-16";
    case Encoding::windows1252:
      return _("Windows-1252 (Western Europe)");
    case Encoding::utf8:
      break;
  }
  return "UTF-8";
}

std::optional<std::string> run_import_file_dialog(Gtk::Window& parent) {
  Gtk::FileChooserDialog dialog(parent, _("Import Vocabulary List"), Gtk::FILE_CHOOSER_ACTION_OPEN);
  dialog.set_modal(true);
  dialog.add_button(_("Cancel"), Gtk::RESPONSE_CANCEL);
  dialog.add_button(_("Import"), Gtk::RESPONSE_ACCEPT);
  if (!settings::default_folder.empty()) dialog.set_current_folder(settings::default_folder);
  auto csv = list::csv_filter();
  dialog.add_filter(csv);
  dialog.add_filter(list::text_filter());
  dialog.set_filter(csv);
  if (dialog.run() != Gtk::RESPONSE_ACCEPT) return std::nullopt;
  const std::string path = dialog.get_filename();
  if (path.empty()) return std::nullopt;
  return path;
}

const std::vector<form::Handler> ImportDialog::handlers = {
    FORM_HANDLER(ImportDialog, on_cmbImportSeparator_changed),
    FORM_HANDLER(ImportDialog, on_cmbImportEncoding_changed),
    FORM_HANDLER(ImportDialog, on_btnImportTitles_toggled),
};

ImportDialog::ImportDialog(Gtk::Window& parent, const std::string& path, std::string bytes)
    : form(std::make_unique<form::Form>("import.ui", handlers, this)), bytes_(std::move(bytes)) {
  const form::Form& f = *form;
  FORM_EXPOSE(f, dlgImport);
  FORM_EXPOSE(f, lblImportFileName);
  FORM_EXPOSE(f, cmbImportSeparator);
  FORM_EXPOSE(f, cmbImportEncoding);
  FORM_EXPOSE(f, btnImportTitles);
  FORM_EXPOSE(f, lblImportDetected);
  FORM_EXPOSE(f, treeImportPreview);
  FORM_EXPOSE(f, listImportPreview);
  FORM_EXPOSE(f, lblImportCounts);
  FORM_EXPOSE(f, lblImportReplaced);
  FORM_EXPOSE(f, lblImportSkipped);
  FORM_EXPOSE(f, lblImportProblem);
  FORM_EXPOSE(f, btnImportCancel);
  FORM_EXPOSE(f, btnImportApply);
  dlgImport->set_transient_for(parent);
  lblImportFileName->set_text(settings::base_name(path));
  read();
  // What was found before the user changed anything stays in view.
  lblImportDetected->set_text(settings::fill(
      _("Found in the file: {}"), separator_name(result.separator) + ", " + encoding_name(result.encoding)));
}

ImportDialog::~ImportDialog() {
  GSList* objects = gtk_builder_get_objects(form->builder->gobj());
  for (GSList* item = objects; item != nullptr; item = item->next)
    g_signal_handlers_disconnect_matched(item->data, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  g_slist_free(objects);
  form::close(*dlgImport);
}

std::optional<ImportResult> ImportDialog::run() {
  const int response = dlgImport->run();
  dlgImport->hide();
  if (response != Gtk::RESPONSE_OK || result.pairs == 0) return std::nullopt;
  return result;
}

void ImportDialog::read() {
  result = import_spreadsheet(bytes_, options);
  show_result();
}

void ImportDialog::show_result() {
  showing_ = true;
  cmbImportSeparator->set_active_id(separator_id(result.separator));
  cmbImportEncoding->set_active_id(encoding_id(result.encoding));
  btnImportTitles->set_active(result.titles);
  showing_ = false;

  // Filled while detached, so that the table is not redrawn row by row.
  gtk_tree_view_set_model(treeImportPreview->gobj(), nullptr);
  listImportPreview->clear();
  std::size_t shown = 0;
  for (const auto& record : result.records) {
    if (shown++ == PREVIEW_RECORDS) break;
    GtkTreeIter iter;
    gtk_list_store_insert_with_values(listImportPreview->gobj(), &iter, -1, 0, record[0].c_str(), 1,
                                      record[1].c_str(), 2, record[2].c_str(), -1);
  }
  gtk_tree_view_set_model(treeImportPreview->gobj(), GTK_TREE_MODEL(listImportPreview->gobj()));

  lblImportCounts->set_text(settings::fill(_("Units: {}"), std::to_string(result.unit_order.size())) + "    " +
                            settings::fill(_("Pairs: {}"), std::to_string(result.pairs)));
  lblImportReplaced->set_text(
      settings::fill(_("Texts whose separators or line breaks were replaced: {}"),
                     std::to_string(result.replaced_texts)));
  lblImportSkipped->set_text(settings::fill(_("Lines skipped for want of a unit, a vocable or a translation: {}"),
                                            std::to_string(result.skipped_lines)));
  std::string problem;
  if (!result.decoded)
    problem = settings::fill(_("The file cannot be read as {}."), encoding_name(result.encoding));
  else if (result.pairs == 0)
    problem = _("No line holds a unit, a vocable and a translation.");
  lblImportProblem->set_text(problem);
  lblImportProblem->set_visible(!problem.empty());
  btnImportApply->set_sensitive(result.pairs > 0);
}

void ImportDialog::on_cmbImportSeparator_changed(GtkComboBox*) {
  if (showing_) return;
  const std::string id = cmbImportSeparator->get_active_id();
  options.separator = id == "semicolon" ? Separator::semicolon : id == "tab" ? Separator::tab : Separator::comma;
  read();
}

void ImportDialog::on_cmbImportEncoding_changed(GtkComboBox*) {
  if (showing_) return;
  const std::string id = cmbImportEncoding->get_active_id();
  options.encoding = id == "utf16" ? Encoding::utf16 : id == "windows1252" ? Encoding::windows1252 : Encoding::utf8;
  read();
}

void ImportDialog::on_btnImportTitles_toggled(GtkToggleButton*) {
  if (showing_) return;
  options.titles = btnImportTitles->get_active();
  read();
}

}  // namespace editor
