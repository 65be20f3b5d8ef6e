// The menu's way into the vocabulary editor, and the editor's say before the
// program ends.
#include "editor/editor.hpp"
#include "game/app.hpp"

namespace game {

void Game::on_menuEditor_clicked(GtkButton*) { editor::Editor::present(*winGame); }

bool editor_lets_program_end() {
  editor::Editor* editor = editor::Editor::find();
  return editor == nullptr || editor->settle_before_quit();
}

}  // namespace game
