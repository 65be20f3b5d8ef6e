// The preview of a spreadsheet import: shows how the file will be read and
// lets the user change the separator, the encoding and the title line
// before anything reaches the editor.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/import.hpp"
#include "form/form.hpp"

namespace editor {

class ImportDialog {
 public:
  // Builds the preview over `parent` for a file's bytes, read at once with
  // everything found from the file. Throws form::FormError.
  ImportDialog(Gtk::Window& parent, const std::string& path, std::string bytes);
  // Destroys the dialog.
  ~ImportDialog();
  ImportDialog(const ImportDialog&) = delete;
  ImportDialog& operator=(const ImportDialog&) = delete;

  // Runs the dialog modally; answers the import when the user chose Import.
  std::optional<ImportResult> run();

  std::unique_ptr<form::Form> form;
  Gtk::Dialog* dlgImport = nullptr;
  Gtk::Label* lblImportFileName = nullptr;
  Gtk::ComboBoxText* cmbImportSeparator = nullptr;
  Gtk::ComboBoxText* cmbImportEncoding = nullptr;
  Gtk::CheckButton* btnImportTitles = nullptr;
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

  static const std::vector<form::Handler> handlers;

  // What the user fixed; the rest is found from the file on every reading.
  ImportOptions options;
  // The file as last read.
  ImportResult result;

  // How many records the preview shows at most.
  static constexpr std::size_t PREVIEW_RECORDS = 100;

 private:
  void read();
  void show_result();
  std::string bytes_;
  // True while the dialog sets its own controls: their signals are not a
  // choice of the user.
  bool showing_ = false;
};

// Runs the dialog that picks a spreadsheet export to import; answers the
// chosen file, or nothing when the user cancelled.
std::optional<std::string> run_import_file_dialog(Gtk::Window& parent);

// The names shown for a separator and an encoding, translated.
std::string separator_name(Separator separator);
std::string encoding_name(Encoding encoding);

}  // namespace editor
