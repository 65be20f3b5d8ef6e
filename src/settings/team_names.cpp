// Renaming and forgetting remembered team names in the settings window.
#include <algorithm>

#include "game/names.hpp"
#include "game/state.hpp"
#include "settings/window.hpp"

namespace settings {

namespace {

std::vector<std::string>::iterator find_name(const std::string& name) {
  return std::find(game::team_names.begin(), game::team_names.end(), name);
}

std::string row_name(const Gtk::TreeIter& row) {
  Glib::ustring name;
  row->get_value(0, name);
  return name;
}

}  // namespace

bool rename_team_name(const std::string& name, const std::string& new_name) {
  auto entry = find_name(name);
  if (entry == game::team_names.end()) return false;
  *entry = new_name;
  return true;
}

bool remove_team_name(const std::string& name) {
  auto entry = find_name(name);
  if (entry == game::team_names.end()) return false;
  game::team_names.erase(entry);
  return true;
}

void Settings::on_treeTeams_row_activated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn* column) {
  const gchar* title = gtk_tree_view_column_get_title(column);
  const Gtk::TreePath row_path(path, true);
  if (title != nullptr && *title != '\0') {
    treeTeams->set_cursor(row_path, *treecolTeamName, true);
    return;
  }
  // The activated row is the one a double click has just selected.
  Gtk::TreeIter row = listTeams->get_iter(row_path);
  if (!row) return;
  // A row without its name in the list is left alone: the list changed
  // behind the window's back.
  if (remove_team_name(row_name(row))) listTeams->erase(row);
}

void Settings::on_cellTeamName_editing_started(GtkCellRenderer*, GtkCellEditable* editable,
                                               const gchar*) {
  if (GTK_IS_ENTRY(editable)) gtk_entry_set_max_length(GTK_ENTRY(editable), TEAM_NAME_LIMIT);
}

void Settings::on_cellTeamName_edited(GtkCellRendererText*, const gchar* path, const gchar* text) {
  Gtk::TreeIter row = listTeams->get_iter(path);
  if (!row) return;
  // Taken as typed, but only its visible characters on one line: an empty
  // name or one that is already there is kept too.
  const std::string new_name = game::team_name_text(text);
  if (rename_team_name(row_name(row), new_name)) row->set_value(0, Glib::ustring(new_name));
}

}  // namespace settings
