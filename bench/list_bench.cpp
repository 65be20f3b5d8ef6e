// Costs of a large list: reading and splitting its lines, loading it, and
// writing it back from the editor.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtkmm.h>

#include <cstdlib>
#include <string>

#include "lists.hpp"

#include "editor/state.hpp"
#include "editor/writer.hpp"
#include "list/list.hpp"
#include "settings/paths.hpp"
#include "settings/text.hpp"

namespace {

constexpr int UNITS = 500;
constexpr int RECORDS = 200'000;

// The generated list, in a private temporary folder removed at exit.
struct LargeList {
  std::string folder;
  std::string path;
  std::string text;
  LargeList();
  ~LargeList() {
    g_remove(path.c_str());
    g_rmdir(folder.c_str());
  }
};

const LargeList& large_list() {
  static const LargeList list;
  return list;
}

LargeList::LargeList() {
  gchar* dir = g_dir_make_tmp("dravonel-bench-XXXXXX", nullptr);
  if (dir == nullptr) std::abort();
  folder = dir;
  g_free(dir);
  path = folder + "/large.csv";
  text = bench::make_list(UNITS, RECORDS / UNITS);
  if (!settings::write_file_atomically(path, text).empty()) std::abort();
}

// The toolkit needs a display; without one the model benchmark is left out.
bool gtk_ready() {
  static const bool ready = [] {
    if (!gtk_init_check(nullptr, nullptr)) return false;
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
  return ready;
}

void read_and_split(benchmark::State& state) {
  const std::string& list_path = large_list().path;
  for (auto _ : state) {
    std::string content;
    if (!settings::read_file(list_path, content)) state.SkipWithError("read failed");
    auto lines = settings::split_lines(content);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * RECORDS);
}

void parse(benchmark::State& state) {
  const std::string& list_text = large_list().text;
  for (auto _ : state) {
    auto result = list::parse_vocabulary(list_text);
    if (result.units.size() != UNITS) state.SkipWithError("wrong unit count");
    benchmark::DoNotOptimize(result.units);
  }
  state.SetItemsProcessed(state.iterations() * RECORDS);
}

void get_vocabulary(benchmark::State& state) {
  if (!gtk_ready()) {
    state.SkipWithError("no display");
    return;
  }
  const std::string& list_path = large_list().path;
  Gtk::TreeModelColumnRecord columns;
  Gtk::TreeModelColumn<bool> checked;
  Gtk::TreeModelColumn<Glib::ustring> label;
  Gtk::TreeModelColumn<Glib::ustring> name;
  columns.add(checked);
  columns.add(label);
  columns.add(name);
  auto store = Gtk::ListStore::create(columns);
  for (auto _ : state) {
    auto [message, units] = list::get_vocabulary(*store.operator->(), list_path);
    if (!message.empty() || units.size() != UNITS) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(units);
  }
  state.SetItemsProcessed(state.iterations() * RECORDS);
}

void write_vocabulary(benchmark::State& state) {
  auto read = list::parse_vocabulary(large_list().text);
  editor::voc_units.settle(read.units);
  editor::unit_names = read.unit_order;
  const std::string target = large_list().folder + "/written.csv";
  for (auto _ : state) {
    if (!editor::write_vocabulary(target).empty()) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations() * RECORDS);
  g_remove(target.c_str());
}

}  // namespace

BENCHMARK(read_and_split)->Name("ReadAndSplitLines")->Unit(benchmark::kMillisecond);
BENCHMARK(parse)->Name("ParseVocabulary")->Unit(benchmark::kMillisecond);
BENCHMARK(get_vocabulary)->Name("GetVocabularyIntoListStore")->Unit(benchmark::kMillisecond);
BENCHMARK(write_vocabulary)->Name("WriteVocabulary")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
