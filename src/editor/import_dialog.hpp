// The preview of an import: shows how the file will be read and lets the
// user change the separator, the encoding, the title line, the HTML
// reading, which columns (or, for KVTML, languages) hold what, and the name
// of a single unit, before anything reaches the editor.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "editor/import.hpp"
#include "editor/kvtml.hpp"
#include "form/form.hpp"

namespace editor {

// What is imported: the bytes of a text file, or a KVTML document read
// already.
using ImportSource = std::variant<std::string, KvtmlDocument>;

class ImportDialog {
 public:
  // Builds the preview over `parent` for a file, read at once with
  // everything found from the file. Throws form::FormError.
  ImportDialog(Gtk::Window& parent, const std::string& path, ImportSource source);
  // Destroys the dialog.
  ~ImportDialog();
  ImportDialog(const ImportDialog&) = delete;
  ImportDialog& operator=(const ImportDialog&) = delete;

  // Runs the dialog modally; answers the import when the user chose Import.
  std::optional<ImportResult> run();

  std::unique_ptr<form::Form> form;
  Gtk::Dialog* dlgImport = nullptr;
  Gtk::Label* lblImportFileName = nullptr;
  Gtk::Grid* gridImportReading = nullptr;
  Gtk::ComboBoxText* cmbImportSeparator = nullptr;
  Gtk::ComboBoxText* cmbImportEncoding = nullptr;
  Gtk::CheckButton* btnImportTitles = nullptr;
  Gtk::CheckButton* btnImportHtml = nullptr;
  Gtk::Grid* gridImportColumns = nullptr;
  Gtk::Label* lblImportUnitColumn = nullptr;
  Gtk::ComboBoxText* cmbImportUnit = nullptr;
  Gtk::ComboBoxText* cmbImportVocable = nullptr;
  Gtk::ComboBoxText* cmbImportTranslation = nullptr;
  Gtk::Button* btnImportSwap = nullptr;
  Gtk::Entry* entImportUnitName = nullptr;
  Gtk::Label* lblImportDetected = nullptr;
  Gtk::TreeView* treeImportPreview = nullptr;
  Gtk::ListStore* listImportPreview = nullptr;
  Gtk::Label* lblImportCounts = nullptr;
  Gtk::Label* lblImportReplaced = nullptr;
  Gtk::Label* lblImportSkipped = nullptr;
  Gtk::Label* lblImportProblem = nullptr;
  Gtk::Button* btnImportCancel = nullptr;
  Gtk::Button* btnImportApply = nullptr;

  // Handlers named in import.ui: each change reads the file again.
  void on_cmbImportSeparator_changed(GtkComboBox* combo);
  void on_cmbImportEncoding_changed(GtkComboBox* combo);
  void on_btnImportTitles_toggled(GtkToggleButton* button);
  void on_btnImportHtml_toggled(GtkToggleButton* button);
  void on_cmbImportUnit_changed(GtkComboBox* combo);
  void on_cmbImportVocable_changed(GtkComboBox* combo);
  void on_cmbImportTranslation_changed(GtkComboBox* combo);
  void on_btnImportSwap_clicked(GtkButton* button);
  void on_entImportUnitName_changed(GtkEditable* entry);

  static const std::vector<form::Handler> handlers;

  // What the user fixed; the rest is found from the file on every reading.
  ImportOptions options;
  // The name the user gave the only unit, once they typed one.
  std::optional<std::string> unit_name;
  // The file as last read.
  ImportResult result;

  // How many records the preview shows at most.
  static constexpr std::size_t PREVIEW_RECORDS = 100;
  // How many columns the column choice offers at most.
  static constexpr std::size_t CHOICE_COLUMNS = 30;

 private:
  void read();
  void show_result();
  void show_column_choice();
  // The choice of columns as the user changed it.
  void choose_columns(const Columns& columns);
  bool unit_name_missing() const;
  std::string bytes_;
  std::optional<KvtmlDocument> kvtml_;
  Columns languages_;
  // The column labels the choice shows now.
  std::vector<std::string> choice_labels_;
  // True while the dialog sets its own controls: their signals are not a
  // choice of the user.
  bool showing_ = false;
};

// Runs the dialog that picks a file to import; answers the chosen file, or
// nothing when the user cancelled.
std::optional<std::string> run_import_file_dialog(Gtk::Window& parent);

// The names shown for a separator and an encoding, translated.
std::string separator_name(Separator separator);
std::string encoding_name(Encoding encoding);

}  // namespace editor
