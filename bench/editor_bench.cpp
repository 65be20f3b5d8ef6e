// Costs of the editor on a large list: opening 200,000 records in 500 units
// against the reader alone, and moving between units of 400 pairs in that
// list against the same moves in a list of a tenth of its size (both long
// enough for the units table to scroll). Needs a display.
#include <glib.h>
#include <glib/gstdio.h>
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "lists.hpp"

#include "editor/editor.hpp"
#include "list/list.hpp"
#include "settings/paths.hpp"
#include "settings/text.hpp"

namespace {

constexpr int PAIRS_PER_UNIT = 400;

void pump() {
  while (gtk_events_pending()) gtk_main_iteration_do(false);
}

// The median of several runs, in milliseconds.
double median_ms(int runs, const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Moves through `moves` units of the open list, one after another.
double move_ms(editor::Editor& ed, int units, int moves) {
  int next = 0;
  return median_ms(moves, [&] {
    next = (next + 7) % units;
    ed.treeEditorUnits->set_cursor(Gtk::TreePath(std::to_string(next)), *ed.treecolEditorUnits, false);
    pump();
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "editor-bench needs a display\n");
    return 77;
  }
  Gtk::Main::init_gtkmm_internals();
  settings::init_paths();

  gchar* dir = g_dir_make_tmp("dravonel-editor-bench-XXXXXX", nullptr);
  const std::string folder = dir;
  g_free(dir);
  const std::string large = folder + "/large.csv";
  const std::string small = folder + "/small.csv";
  if (!settings::write_file_atomically(large, bench::make_list(500, PAIRS_PER_UNIT)).empty() ||
      !settings::write_file_atomically(small, bench::make_list(50, PAIRS_PER_UNIT)).empty())
    return 1;

  Gtk::Window main_window;
  editor::Editor* ed = editor::Editor::present(main_window);
  if (ed == nullptr) return 1;
  pump();

  Gtk::TreeModelColumnRecord columns;
  Gtk::TreeModelColumn<bool> checked;
  Gtk::TreeModelColumn<Glib::ustring> label;
  Gtk::TreeModelColumn<Glib::ustring> name;
  columns.add(checked);
  columns.add(label);
  columns.add(name);
  auto store = Gtk::ListStore::create(columns);

  // What the first change of the list costs, once: the reference copy that
  // tells later whether anything changed. Opening takes none.
  list::Units copy_source = list::get_vocabulary(*store.operator->(), large).second;
  const double copy = median_ms(9, [&] { list::Units copied = copy_source; });
  copy_source.clear();

  // Reader and editor take turns, after one warm-up each, so that both meet
  // the same state of the machine and of the memory allocator.
  std::vector<double> reader_times, open_times;
  for (int run = 0; run < 10; ++run) {
    const double reader_time = median_ms(1, [&] { list::get_vocabulary(*store.operator->(), large); });
    const double open_time = median_ms(1, [&] {
      ed->load_vocabulary_list(large);
      pump();
    });
    if (run == 0) continue;
    reader_times.push_back(reader_time);
    open_times.push_back(open_time);
  }
  std::sort(reader_times.begin(), reader_times.end());
  std::sort(open_times.begin(), open_times.end());
  const double reader = reader_times[reader_times.size() / 2];
  const double open = open_times[open_times.size() / 2];

  ed->load_vocabulary_list(large);
  pump();
  const double move_large = move_ms(*ed, 500, 51);
  ed->load_vocabulary_list(small);
  pump();
  const double move_small = move_ms(*ed, 50, 51);

  std::printf("reader alone, 200000 records in 500 units: %.1f ms\n", reader);
  std::printf("open in the editor:                        %.1f ms\n", open);
  std::printf("open / reader:                             %.2f (at most 1.3)\n", open / reader);
  std::printf("first change, the reference copy:          %.1f ms\n", copy);
  std::printf("move to a unit of %d pairs, 500 units:    %.2f ms\n", PAIRS_PER_UNIT, move_large);
  std::printf("move to a unit of %d pairs, 50 units:     %.2f ms\n", PAIRS_PER_UNIT, move_small);
  std::printf("large list / small list:                   %.2f (about 1)\n", move_large / move_small);

  form::close(*ed->winEditor);
  g_remove(large.c_str());
  g_remove(small.c_str());
  g_rmdir(folder.c_str());
  return open / reader <= 1.3 && move_large / move_small <= 2.0 ? 0 : 1;
}
