#include "game/options.hpp"

#include <algorithm>
#include <filesystem>

#include "editor/editor.hpp"
#include "game/app.hpp"
#include "game/board.hpp"
#include "game/fit.hpp"
#include "game/drops.hpp"
#include "game/names.hpp"
#include "game/state.hpp"
#include "list/list.hpp"
#include "settings/config.hpp"
#include "settings/paths.hpp"
#include "settings/text.hpp"

namespace game {

namespace {

enum Page { TEAM_PAGE = 0, DUEL_PAGE = 1, CLASSIC_PAGE = 2 };

struct PageTexts {
  const char* label_a;
  const char* label_b;
  const char* placeholder_a;
  const char* placeholder_b;
};

const PageTexts TEAM_TEXTS{N_("Team A"), N_("Team B"), N_("Name of first team"),
                           N_("Name of second team")};
const PageTexts PLAYER_TEXTS{N_("Player A"), N_("Player B"), N_("Name of first player"),
                             N_("Name of second player")};

bool is_file(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(std::filesystem::u8path(path), error);
}

void set_all_checked(Gtk::ListStore& store, bool checked) {
  for (Gtk::TreeRow row : store.children()) row.set_value(list::UNIT_CHECKED, checked);
}

void place_grids(Game& app, Gtk::Box* page_box, const PageTexts& texts, bool player_count) {
  for (Gtk::Widget* grid : {static_cast<Gtk::Widget*>(app.gridVocabularyList),
                            static_cast<Gtk::Widget*>(app.gridTeams)}) {
    if (Gtk::Container* holder = grid->get_parent()) holder->remove(*grid);
  }
  if (page_box != app.boxClassicMode) page_box->pack_start(*app.gridVocabularyList, true, true);
  page_box->pack_start(*app.gridTeams, false, false);
  app.lblTeamA->set_text(_(texts.label_a));
  app.lblTeamB->set_text(_(texts.label_b));
  app.entTeamA->set_placeholder_text(_(texts.placeholder_a));
  app.entTeamB->set_placeholder_text(_(texts.placeholder_b));
  app.lblPlayerNo->set_visible(player_count);
  app.cmbPlayerNo->set_visible(player_count);
}

void scroll_units_by_page(Game& app, int direction) {
  Gdk::Rectangle visible;
  app.treeUnits->get_visible_rect(visible);
  // -1 would mean "do not scroll"; the top of the list is 0.
  app.treeUnits->scroll_to_point(0, std::max(0, visible.get_y() + direction * visible.get_height()));
}

// A first lesson: the teacher has played with no list of their own yet.
bool offers_only_sample_lists() {
  return !voc_lists.empty() && std::all_of(voc_lists.begin(), voc_lists.end(), settings::is_sample_list);
}

// The first recent sample list, with its first unit checked: Apply starts a
// quiz at once.
void load_first_lesson(Game& app) {
  load_vocabulary_list(app, voc_lists.front());
  if (auto rows = app.listUnits->children(); !rows.empty())
    rows.begin()->set_value(list::UNIT_CHECKED, true);
}

}  // namespace

bool Game::load_options_form() {
  if (options_form) return true;
  try {
    options_form = std::make_unique<form::Form>("options.ui", handlers, this);
    const form::Form& f = *options_form;
    FORM_EXPOSE(f, popOptions);
    FORM_EXPOSE(f, noteOptions);
    FORM_EXPOSE(f, boxTeamMode);
    FORM_EXPOSE(f, boxDuelMode);
    FORM_EXPOSE(f, boxClassicMode);
    FORM_EXPOSE(f, gridVocabularyList);
    FORM_EXPOSE(f, gridTeams);
    FORM_EXPOSE(f, lblListName);
    FORM_EXPOSE(f, boxUnits);
    FORM_EXPOSE(f, boxNoList);
    FORM_EXPOSE(f, btnNoListSamples);
    FORM_EXPOSE(f, btnVocabularyRecent);
    FORM_EXPOSE(f, treeUnits);
    FORM_EXPOSE(f, listUnits);
    FORM_EXPOSE(f, btnListSelectAll);
    FORM_EXPOSE(f, btnListDeselectAll);
    FORM_EXPOSE(f, btnListTop);
    FORM_EXPOSE(f, btnListUp);
    FORM_EXPOSE(f, btnListDown);
    FORM_EXPOSE(f, btnListBottom);
    FORM_EXPOSE(f, lblTeamA);
    FORM_EXPOSE(f, lblTeamB);
    FORM_EXPOSE(f, entTeamA);
    FORM_EXPOSE(f, entTeamB);
    FORM_EXPOSE(f, listTeamA);
    FORM_EXPOSE(f, listTeamB);
    FORM_EXPOSE(f, lblPlayerNo);
    FORM_EXPOSE(f, cmbPlayerNo);
    for (int entry = 1; entry <= 4; ++entry)
      recent_entries[entry - 1] = f.get<Gtk::ModelButton>(("menuRecent" + std::to_string(entry)).c_str());
  } catch (const form::FormError& error) {
    options_form.reset();
    show_warning_dialog(*winGame, _("The game options cannot be shown.") + std::string("\n") +
                                      error.what());
    return false;
  }
  popOptions->set_relative_to(*btnNewGame);
  // Return in a name entry applies the options; a default needs a window.
  options_form->get<Gtk::Button>("btnOptionsApply")->grab_default();
  show_unit_list(*this);
  harmonize_size_of_options_window(*this);
  return true;
}

void harmonize_size_of_options_window(Game& app) {
  int minimum = 0;
  int natural = 0;
  app.gridTeams->get_preferred_height(minimum, natural);
  app.boxDuelMode->set_size_request(-1, minimum);
  app.boxClassicMode->set_size_request(-1, minimum);
  int label_width = 0;
  int combo_width = 0;
  app.lblPlayerNo->get_preferred_width(label_width, natural);
  app.cmbPlayerNo->get_preferred_width(combo_width, natural);
  app.gridTeams->set_size_request(label_width + combo_width, -1);
}

void pick_vocabulary_list(Game& app, const std::string& folder) {
  auto dialog = list::show_vocabulary_dialog(*app.winGame);
  if (!folder.empty()) dialog->set_current_folder(folder);
  if (dialog->run() != Gtk::RESPONSE_ACCEPT) return;
  voc_list_current.reset();
  voc_file_path = dialog->get_filename();
  dialog.reset();
  load_vocabulary_list(app, voc_file_path);
}

void show_unit_list(Game& app) {
  const bool loaded = !app.listUnits->children().empty();
  app.boxUnits->set_visible(loaded);
  app.boxNoList->set_visible(!loaded);
  app.btnNoListSamples->set_visible(!settings::sample_lists().empty());
}

void show_game_options(Game& app) {
  if (!app.load_options_form()) return;
  show_team_names(app);
  show_voc_lists(app);
  if (voc_list_current)
    load_vocabulary_list(app, voc_list_current->path);
  else if (is_file(settings::default_file))
    load_vocabulary_list(app, settings::default_file);
  else if (app.listUnits->children().empty() && offers_only_sample_lists())
    load_first_lesson(app);
  open_popover(*app.popOptions);
}

void load_vocabulary_list(Game& app, const std::string& file_path) {
  if (!app.load_options_form()) return;
  auto [error, units] = list::get_vocabulary(*app.listUnits, file_path);
  voc_units = std::move(units);
  show_unit_list(app);
  if (!error.empty()) {
    app.lblListName->set_text(_("No list loaded."));
    change_voc_buttons_sensitivity(app, false);
    list::get_vocabulary_error(file_path, *app.winGame, error);
    return;
  }
  voc_file_path = file_path;
  app.lblListName->set_text(settings::base_name(file_path));
  change_voc_buttons_sensitivity(app, true);
  if (!voc_list_current) return;
  const auto& labels = voc_list_current->units_active;
  for (Gtk::TreeRow row : app.listUnits->children()) {
    Glib::ustring label;
    row.get_value(list::UNIT_LABEL, label);
    if (std::find(labels.begin(), labels.end(), label.raw()) != labels.end())
      row.set_value(list::UNIT_CHECKED, true);
  }
}

void change_voc_buttons_sensitivity(Game& app, bool sensitive) {
  for (Gtk::Button* button : {app.btnListSelectAll, app.btnListDeselectAll, app.btnListTop,
                              app.btnListUp, app.btnListDown, app.btnListBottom})
    button->set_sensitive(sensitive);
}

void show_warning_dialog(Gtk::Window& parent_window, const std::string& message_text) {
  Gtk::MessageDialog dialog(parent_window, message_text, false, Gtk::MESSAGE_WARNING,
                            Gtk::BUTTONS_OK, true);
  dialog.run();
}

bool create_teams(Game& app) {
  const std::string name_a = team_name_text(app.entTeamA->get_text());
  const std::string name_b = team_name_text(app.entTeamB->get_text());
  if (name_a.empty() || name_b.empty() || name_a == name_b) {
    show_warning_dialog(*app.winGame, _("Please type in two different names!"));
    return false;
  }
  teamA.emplace(name_a, COLOR_A);
  teamB.emplace(name_b, COLOR_B);
  for (const std::string& name : {name_a, name_b})
    if (std::find(team_names.begin(), team_names.end(), name) == team_names.end())
      team_names.push_back(name);
  return true;
}

bool choose_unit(Game& app) {
  for (Gtk::TreeRow row : app.listUnits->children()) {
    bool checked = false;
    row.get_value(list::UNIT_CHECKED, checked);
    if (checked) return true;
  }
  show_warning_dialog(*app.winGame, _("You have to choose one unit at least."));
  return false;
}

void set_player_number(Game& app, bool duel_mode) {
  player_number = duel_mode ? 2 : app.cmbPlayerNo->get_active_row_number() + 4;
  app.btnPlayer->set_visible(!duel_mode);
  app.lblTopPlayer->set_visible(!duel_mode);
  app.btnVocable->set_sensitive(duel_mode);
  app.lblVocable->set_text(duel_mode ? "?" : "");
  players.clear();
}

void setup_game(Game& app, bool classic_mode) {
  app.countdown.stop();
  if (!classic_mode) {
    std::vector<std::string> labels;
    voc_active.clear();
    for (Gtk::TreeRow row : app.listUnits->children()) {
      bool checked = false;
      Glib::ustring label, name;
      row.get_value(list::UNIT_CHECKED, checked);
      if (!checked) continue;
      row.get_value(list::UNIT_LABEL, label);
      row.get_value(list::UNIT_NAME, name);
      labels.push_back(label);
      if (auto unit = voc_units.find(name); unit != voc_units.end())
        voc_active.insert(voc_active.end(), unit->second.begin(), unit->second.end());
    }
    voc_list_current = VocList{voc_file_path, labels};
    std::erase(voc_lists, voc_file_path);
    // A path with a line break cannot be one line of the recent lists' file.
    if (voc_file_path.find_first_of("\r\n") == std::string::npos)
      voc_lists.insert(voc_lists.begin(), voc_file_path);
  }
  play_sound("start.wav");
  change_position_buttons_visibility(true);
  int minimum = 0;
  int natural = 0;
  app.headGame->get_preferred_height(minimum, natural);
  app.headGame->set_size_request(-1, minimum);
  app.btnNewGame->hide();
  app.btnPlayer->set_sensitive(true);
  column_full.fill(false);
  change_position_buttons_sensitivity(classic_mode);
  color_position_buttons(classic_mode, false);
  app.boxGameControl->set_visible(!classic_mode);
  describe_quiz_controls(app);
  fit_window(app);
}

void Game::on_noteOptions_switch_page(GtkNotebook*, GtkWidget*, guint index) {
  if (index == TEAM_PAGE)
    place_grids(*this, boxTeamMode, TEAM_TEXTS, true);
  else if (index == DUEL_PAGE)
    place_grids(*this, boxDuelMode, PLAYER_TEXTS, false);
  else
    place_grids(*this, boxClassicMode, PLAYER_TEXTS, false);
}

void Game::on_btnVocabularyNew_clicked(GtkButton*) { pick_vocabulary_list(*this, ""); }

void Game::on_btnNoListSamples_clicked(GtkButton*) { pick_vocabulary_list(*this, settings::LISTS_DIR); }

void Game::on_btnNoListEditor_clicked(GtkButton*) {
  close_popover(*popOptions);
  editor::Editor::present(*winGame);
}

void Game::on_btnNoListImport_clicked(GtkButton*) {
  close_popover(*popOptions);
  editor::Editor* editor = editor::Editor::present(*winGame);
  if (editor == nullptr) return;
  // Once the editor is on screen, so that the file dialog stands over it.
  Glib::signal_idle().connect_once([] {
    if (editor::Editor* shown = editor::Editor::find()) shown->btnEditorImport->clicked();
  });
}

void Game::on_menuRecent_clicked(GtkButton* entry) {
  const std::size_t index = column_of(entry) - 1;
  if (index >= voc_lists.size()) return;
  voc_list_current.reset();
  voc_file_path = voc_lists[index];
  load_vocabulary_list(*this, voc_file_path);
}

void Game::on_btnListSelectAll_clicked(GtkButton*) { set_all_checked(*listUnits, true); }

void Game::on_btnListDeselectAll_clicked(GtkButton*) { set_all_checked(*listUnits, false); }

void Game::on_btnListTop_clicked(GtkButton*) {
  if (listUnits->children().empty()) return;
  treeUnits->scroll_to_row(Gtk::TreePath("0"));
}

void Game::on_btnListBottom_clicked(GtkButton*) {
  const auto rows = listUnits->children().size();
  if (rows == 0) return;
  treeUnits->scroll_to_row(Gtk::TreePath(std::to_string(rows - 1)));
}

void Game::on_btnListUp_clicked(GtkButton*) { scroll_units_by_page(*this, -1); }

void Game::on_btnListDown_clicked(GtkButton*) { scroll_units_by_page(*this, 1); }

void Game::on_treeUnits_row_activated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*) {
  Gtk::TreeRow row = *listUnits->get_iter(Gtk::TreePath(path, true));
  bool checked = false;
  row.get_value(list::UNIT_CHECKED, checked);
  row.set_value(list::UNIT_CHECKED, !checked);
}

void Game::on_entTeam_icon_press(GtkEntry* entry, GtkEntryIconPosition, GdkEvent*) {
  gtk_entry_set_text(entry, "");
}

void Game::on_btnOptionsApply_clicked(GtkButton*) {
  if (!create_teams(*this)) return;
  const int page = noteOptions->get_current_page();
  const bool classic = page != TEAM_PAGE && page != DUEL_PAGE;
  if (!classic) {
    if (!choose_unit(*this)) return;
    set_player_number(*this, page == DUEL_PAGE);
  }
  score.meet(teamA->name, teamB->name);
  setup_game(*this, classic);
  show_score(*this);
  close_popover(*popOptions);
}

}  // namespace game
