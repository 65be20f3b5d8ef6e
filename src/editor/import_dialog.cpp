#include "editor/import_dialog.hpp"

#include "editor/editor.hpp"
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
    case Separator::space:
      return "space";
    case Separator::pipe:
      return "pipe";
    case Separator::colon:
      return "colon";
    case Separator::comma:
      break;
  }
  return "comma";
}

Separator separator_of_id(const std::string& id) {
  for (Separator separator : {Separator::semicolon, Separator::tab, Separator::space, Separator::pipe,
                              Separator::colon})
    if (id == separator_id(separator)) return separator;
  return Separator::comma;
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
    case Separator::space:
      return _("Space");
    case Separator::pipe:
      return _("Vertical bar");
    case Separator::colon:
      return _("Colon");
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
  auto all = Gtk::FileFilter::create();
  all->set_name(_("Word lists"));
  for (const char* pattern : {"*.[Cc][Ss][Vv]", "*.[Tt][Xx][Tt]", "*.[Tt][Ss][Vv]", "*.[Kk][Vv][Tt][Mm][Ll]"})
    all->add_pattern(pattern);
  auto kvtml = Gtk::FileFilter::create();
  kvtml->set_name("KVTML");
  kvtml->add_pattern("*.[Kk][Vv][Tt][Mm][Ll]");
  dialog.add_filter(all);
  dialog.add_filter(list::csv_filter());
  dialog.add_filter(list::text_filter());
  dialog.add_filter(kvtml);
  dialog.set_filter(all);
  if (dialog.run() != Gtk::RESPONSE_ACCEPT) return std::nullopt;
  const std::string path = dialog.get_filename();
  if (path.empty()) return std::nullopt;
  return path;
}

const std::vector<form::Handler> ImportDialog::handlers = {
    FORM_HANDLER(ImportDialog, on_cmbImportSeparator_changed),
    FORM_HANDLER(ImportDialog, on_cmbImportEncoding_changed),
    FORM_HANDLER(ImportDialog, on_btnImportTitles_toggled),
    FORM_HANDLER(ImportDialog, on_btnImportHtml_toggled),
    FORM_HANDLER(ImportDialog, on_cmbImportUnit_changed),
    FORM_HANDLER(ImportDialog, on_cmbImportVocable_changed),
    FORM_HANDLER(ImportDialog, on_cmbImportTranslation_changed),
    FORM_HANDLER(ImportDialog, on_btnImportSwap_clicked),
    FORM_HANDLER(ImportDialog, on_entImportUnitName_changed),
};

ImportDialog::ImportDialog(Gtk::Window& parent, const std::string& path, ImportSource source)
    : form(std::make_unique<form::Form>("import.ui", handlers, this)) {
  const form::Form& f = *form;
  FORM_EXPOSE(f, dlgImport);
  FORM_EXPOSE(f, lblImportFileName);
  FORM_EXPOSE(f, gridImportReading);
  FORM_EXPOSE(f, cmbImportSeparator);
  FORM_EXPOSE(f, cmbImportEncoding);
  FORM_EXPOSE(f, btnImportTitles);
  FORM_EXPOSE(f, btnImportHtml);
  FORM_EXPOSE(f, gridImportColumns);
  FORM_EXPOSE(f, lblImportUnitColumn);
  FORM_EXPOSE(f, cmbImportUnit);
  FORM_EXPOSE(f, cmbImportVocable);
  FORM_EXPOSE(f, cmbImportTranslation);
  FORM_EXPOSE(f, btnImportSwap);
  FORM_EXPOSE(f, entImportUnitName);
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
  // Separators and line breaks never enter a unit name.
  g_signal_connect(entImportUnitName->gobj(), "insert-text",
                   G_CALLBACK(+[](GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer) {
                     filter_entry_insertion(editable, text, length, position, 0);
                   }),
                   nullptr);
  options.unit_name = unit_name_of_file(path);
  if (auto* document = std::get_if<KvtmlDocument>(&source)) {
    kvtml_ = std::move(*document);
    gridImportReading->hide();
    lblImportUnitColumn->hide();
    cmbImportUnit->hide();
    // A file of one language pairs its comments with its texts: no choice.
    gridImportColumns->set_visible(!uses_comments(*kvtml_));
  } else {
    bytes_ = std::move(std::get<std::string>(source));
  }
  read();
  // What was found before the user changed anything stays in view.
  lblImportDetected->set_text(settings::fill(
      _("Found in the file: {}"),
      kvtml_ ? std::string("KVTML") : separator_name(result.separator) + ", " + encoding_name(result.encoding)));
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
  if (response != Gtk::RESPONSE_OK || result.pairs == 0 || unit_name_missing()) return std::nullopt;
  return result;
}

bool ImportDialog::unit_name_missing() const {
  return result.unit_order.size() == 1 && unit_name && unit_name->empty();
}

void ImportDialog::read() {
  if (kvtml_)
    result = import_kvtml(*kvtml_, languages_, options.unit_name);
  else
    result = import_spreadsheet(bytes_, options);
  if (unit_name) rename_single_unit(result, *unit_name);
  show_result();
}

void ImportDialog::show_column_choice() {
  std::vector<std::string> labels;
  if (kvtml_) {
    labels = result.column_names;
  } else {
    const std::size_t chosen = std::max({result.columns.unit.value_or(0), result.columns.vocable,
                                         result.columns.translation}) + 1;
    const std::size_t count = std::max({std::min(result.column_count, CHOICE_COLUMNS), chosen, std::size_t{2}});
    for (std::size_t column = 0; column < count; ++column) {
      std::string number = std::to_string(column + 1);
      if (column < result.column_names.size() && !result.column_names[column].empty())
        number += " (" + result.column_names[column] + ")";
      labels.push_back(settings::fill(_("Column {}"), number));
    }
  }
  if (labels != choice_labels_) {
    choice_labels_ = labels;
    cmbImportUnit->remove_all();
    cmbImportVocable->remove_all();
    cmbImportTranslation->remove_all();
    cmbImportUnit->append("none", _("None: one unit"));
    for (std::size_t column = 0; column < labels.size(); ++column) {
      const std::string id = std::to_string(column);
      cmbImportUnit->append(id, labels[column]);
      cmbImportVocable->append(id, labels[column]);
      cmbImportTranslation->append(id, labels[column]);
    }
  }
  cmbImportUnit->set_active_id(result.columns.unit ? std::to_string(*result.columns.unit) : "none");
  cmbImportVocable->set_active_id(std::to_string(result.columns.vocable));
  cmbImportTranslation->set_active_id(std::to_string(result.columns.translation));
}

void ImportDialog::show_result() {
  showing_ = true;
  if (!kvtml_) {
    cmbImportSeparator->set_active_id(separator_id(result.separator));
    cmbImportEncoding->set_active_id(encoding_id(result.encoding));
    btnImportTitles->set_active(result.titles);
    btnImportHtml->set_active(result.html);
  }
  show_column_choice();
  // The name of a single unit can be changed; several keep the file's names.
  const bool single = result.unit_order.size() == 1;
  const std::string shown_name = !single ? std::string() : unit_name ? *unit_name : result.unit_order.front();
  if (entImportUnitName->get_text() != shown_name) entImportUnitName->set_text(shown_name);
  entImportUnitName->set_sensitive(single);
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
  lblImportSkipped->set_text(
      kvtml_ ? settings::fill(_("Entries skipped for want of a vocable or a translation: {}"),
                              std::to_string(result.skipped_lines))
             : settings::fill(_("Lines skipped for want of a unit, a vocable or a translation: {}"),
                              std::to_string(result.skipped_lines)));
  std::string problem;
  if (!result.decoded)
    problem = settings::fill(_("The file cannot be read as {}."), encoding_name(result.encoding));
  else if (result.pairs == 0 && kvtml_)
    problem = _("No entry holds a text in both chosen languages.");
  else if (result.pairs == 0 && result.columns.unit)
    problem = _("No line holds a unit, a vocable and a translation.");
  else if (result.pairs == 0)
    problem = _("No line holds a vocable and a translation.");
  else if (unit_name_missing())
    problem = _("The unit needs a name.");
  lblImportProblem->set_text(problem);
  lblImportProblem->set_visible(!problem.empty());
  btnImportApply->set_sensitive(problem.empty());
}

void ImportDialog::on_cmbImportSeparator_changed(GtkComboBox*) {
  if (showing_) return;
  options.separator = separator_of_id(cmbImportSeparator->get_active_id());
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

void ImportDialog::on_btnImportHtml_toggled(GtkToggleButton*) {
  if (showing_) return;
  options.html = btnImportHtml->get_active();
  read();
}

void ImportDialog::choose_columns(const Columns& columns) {
  if (kvtml_)
    languages_ = columns;
  else
    options.columns = columns;
  read();
}

namespace {

std::size_t column_of(const Gtk::ComboBoxText& combo) {
  const std::string id = combo.get_active_id();
  return id.empty() || id == "none" ? 0 : std::stoul(id);
}

}  // namespace

void ImportDialog::on_cmbImportUnit_changed(GtkComboBox*) {
  if (showing_ || cmbImportUnit->get_active_id().empty()) return;
  Columns columns = result.columns;
  if (cmbImportUnit->get_active_id() == "none")
    columns.unit.reset();
  else
    columns.unit = column_of(*cmbImportUnit);
  choose_columns(columns);
}

void ImportDialog::on_cmbImportVocable_changed(GtkComboBox*) {
  if (showing_ || cmbImportVocable->get_active_id().empty()) return;
  Columns columns = result.columns;
  columns.vocable = column_of(*cmbImportVocable);
  choose_columns(columns);
}

void ImportDialog::on_cmbImportTranslation_changed(GtkComboBox*) {
  if (showing_ || cmbImportTranslation->get_active_id().empty()) return;
  Columns columns = result.columns;
  columns.translation = column_of(*cmbImportTranslation);
  choose_columns(columns);
}

void ImportDialog::on_btnImportSwap_clicked(GtkButton*) {
  Columns columns = result.columns;
  std::swap(columns.vocable, columns.translation);
  choose_columns(columns);
}

void ImportDialog::on_entImportUnitName_changed(GtkEditable*) {
  if (showing_) return;
  unit_name = entImportUnitName->get_text();
  read();
}

}  // namespace editor
