// Costs of a large list: reading and splitting its lines, loading it, and
// writing it back from the editor.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtkmm.h>

#include <cstdio>
#include <string>

#include "editor/state.hpp"
#include "editor/writer.hpp"
#include "list/list.hpp"
#include "settings/paths.hpp"
#include "settings/text.hpp"

namespace {

constexpr int UNITS = 500;
constexpr int RECORDS = 200'000;

std::string folder;
std::string list_path;
std::string list_text;

// A list as the editor writes it: units one after another, in natural order.
std::string make_list() {
  std::string text;
  text.reserve(RECORDS * 40);
  const int per_unit = RECORDS / UNITS;
  for (int unit = 1; unit <= UNITS; ++unit)
    for (int pair = 0; pair < per_unit; ++pair)
      text += "Lektion " + std::to_string(unit) + ",Vokabel Nummer " + std::to_string(pair) + ";Übersetzung " +
              std::to_string(unit * pair) + settings::LINE_END;
  return text;
}

void read_and_split(benchmark::State& state) {
  for (auto _ : state) {
    std::string content;
    if (!settings::read_file(list_path, content)) state.SkipWithError("read failed");
    auto lines = settings::split_lines(content);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * RECORDS);
}

void parse(benchmark::State& state) {
  for (auto _ : state) {
    auto result = list::parse_vocabulary(list_text);
    if (result.units.size() != UNITS) state.SkipWithError("wrong unit count");
    benchmark::DoNotOptimize(result.units);
  }
  state.SetItemsProcessed(state.iterations() * RECORDS);
}

void get_vocabulary(benchmark::State& state) {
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
  auto read = list::parse_vocabulary(list_text);
  editor::voc_units = read.units;
  editor::unit_names = read.unit_order;
  const std::string target = folder + "/written.csv";
  for (auto _ : state) {
    if (!editor::write_vocabulary(target).empty()) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations() * RECORDS);
  g_remove(target.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const bool have_display = gtk_init_check(&argc, &argv);
  if (have_display) Gtk::Main::init_gtkmm_internals();

  gchar* dir = g_dir_make_tmp("dravonel-bench-XXXXXX", nullptr);
  if (dir == nullptr) return 1;
  folder = dir;
  g_free(dir);
  list_path = folder + "/large.csv";
  list_text = make_list();
  if (!settings::write_file_atomically(list_path, list_text).empty()) return 1;

  benchmark::RegisterBenchmark("ReadAndSplitLines", read_and_split)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ParseVocabulary", parse)->Unit(benchmark::kMillisecond);
  if (have_display)
    benchmark::RegisterBenchmark("GetVocabularyIntoListStore", get_vocabulary)->Unit(benchmark::kMillisecond);
  else
    std::fputs("No display: GetVocabularyIntoListStore left out.\n", stderr);
  benchmark::RegisterBenchmark("WriteVocabulary", write_vocabulary)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  g_remove(list_path.c_str());
  g_rmdir(folder.c_str());
  return 0;
}
