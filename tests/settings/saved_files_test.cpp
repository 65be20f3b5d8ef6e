// Every file the program writes, under every fault a classroom machine may
// have: the old file stays whole, no temporary file is left beside it, and
// the failure is reported the way each file reports it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "editor/state.hpp"
#include "editor/writer.hpp"
#include "game/names.hpp"
#include "game/state.hpp"
#include "settings/config.hpp"
#include "settings/paths.hpp"
#include "support/fixtures.hpp"

namespace fs = std::filesystem;
using testing_support::read_text;
using testing_support::snapshot;
using testing_support::write_text;

namespace {

const std::string OLD = "old text\n";

struct SavedFile {
  const char* name;
  std::function<fs::path(const fs::path& home)> target;
  // Saves the file as the program does; answers the message for the user,
  // if the file has one, as the others tell on standard error.
  std::function<std::string(const fs::path& target)> save;
  std::string failure;  // the start of what the user is told when it failed
};

const SavedFile SAVED_FILES[] = {
    {"Config", [](const fs::path&) { return fs::path(settings::CONFIG_FILE); },
     [](const fs::path&) { return settings::save_config_file(), std::string(); },
     "dravonel: Could not save configuration file"},
    {"TeamNames", [](const fs::path&) { return fs::path(settings::TEAMS_FILE); },
     [](const fs::path&) {
       game::team_names = {"Owls", "Foxes"};
       return game::save_team_names(), std::string();
     },
     "dravonel: Could not save the team names."},
    {"RecentLists", [](const fs::path&) { return fs::path(settings::VOC_LISTS_FILE); },
     [](const fs::path& target) {
       game::voc_lists = {(target.parent_path() / "list.csv").string()};
       return game::save_voc_lists(), std::string();
     },
     "dravonel: Could not save the recently used lists."},
    {"VocabularyList", [](const fs::path& home) { return home / "lists" / "list.csv"; },
     [](const fs::path& target) {
       editor::voc_units.change() = {{"Unit 1", {{"dog", "Hund"}}}};
       editor::unit_names = {"Unit 1"};
       return editor::write_vocabulary(target.string());
     },
     "Could not save vocabulary list: "},
};

struct Fault {
  const char* name;
  // Sets the fault up around the target; answers whether the target is a
  // file with the old text.
  std::function<bool(const fs::path& target)> prepare;
  bool full_disk = false;
};

const Fault FAULTS[] = {
    {"MissingFolder", [](const fs::path& target) { return fs::remove_all(target.parent_path()), false; }},
    {"TargetIsAFolder", [](const fs::path& target) { return write_text(target / "inside.txt", OLD), false; }},
    {"ReadOnlyFile",
     [](const fs::path& target) {
       write_text(target, OLD);
       fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       return true;
     }},
    {"FullDisk", [](const fs::path& target) { return write_text(target, OLD), true; }, true},
};

class SavedFiles : public testing_support::TempHome,
                   public ::testing::WithParamInterface<std::tuple<SavedFile, Fault>> {
 protected:
  void TearDown() override {
    editor::voc_units.settle({});
    editor::unit_names.clear();
    game::team_names.clear();
    game::voc_lists.clear();
    TempHome::TearDown();
  }
};

TEST_P(SavedFiles, AFailedSaveKeepsTheOldFileLeavesNothingAndSaysSo) {
  const auto& [file, fault] = GetParam();
  settings::default_settings();
  const fs::path target = file.target(home);
  fs::create_directories(target.parent_path());
  const bool old_file = fault.prepare(target);
  const auto before = snapshot(target.parent_path());

  std::string report;
  if (fault.full_disk) {
    // A disk with no room left: the child may not write a byte.
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(channel[0]);
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{0, 0};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
      dup2(channel[1], STDERR_FILENO);
      const std::string told = file.save(target);
      if (write(channel[1], told.data(), told.size()) < 0) _exit(11);
      _exit(0);
    }
    close(channel[1]);
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
    close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  } else {
    testing::internal::CaptureStderr();
    report = file.save(target);
    report += testing::internal::GetCapturedStderr();
  }

  EXPECT_TRUE(report.starts_with(file.failure)) << report;
  EXPECT_EQ(snapshot(target.parent_path()), before);
  if (old_file) {
    EXPECT_EQ(read_text(target), OLD);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, SavedFiles,
                         ::testing::Combine(::testing::ValuesIn(SAVED_FILES), ::testing::ValuesIn(FAULTS)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
