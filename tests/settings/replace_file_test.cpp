// Replacing a file: whatever fails, and wherever the program is killed, the
// old file is intact or the new one complete, and nothing else is left.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "settings/text.hpp"
#include "support/fixtures.hpp"

namespace fs = std::filesystem;
using testing_support::read_text;
using testing_support::write_text;

namespace {

const std::string OLD = "old text\n";
// With 100001 bytes the new text differs in size from the old one and from any part of itself, so
// a half-written file cannot pass for either.
const std::string NEW = std::string(100000, 'n') + "\n";

// Gives each test an empty folder "files" and a target path in it that does not exist until the
// test writes it.
class ReplaceFile : public testing_support::TempHome {
 protected:
  void SetUp() override {
    TempHome::SetUp();
    folder = home / "files";
    fs::create_directories(folder);
    target = folder / "list.csv";
  }
  // Answers an empty string on success, otherwise the stage that failed, "create" or "write". The
  // target is read at the call, so a test may point it elsewhere first.
  std::string replace(const settings::FileCalls& calls = settings::system_file_calls()) {
    return settings::write_file_atomically(target.string(), NEW, calls);
  }
  // Every name in the folder, to show that no temporary file stays.
  std::map<std::string, std::string> contents() const {
    std::map<std::string, std::string> files;
    // Folders and links are listed with empty text instead of being read, and nothing below a
    // folder is listed.
    for (const auto& entry : fs::directory_iterator(folder))
      files[entry.path().filename().string()] =
          entry.is_directory() || entry.is_symlink() ? "" : read_text(entry.path());
    return files;
  }
  fs::path folder;
  fs::path target;
};

// Fault injection: the call that fails, each answering -1 as the system does.
settings::FileCalls failing(const char* step) {
  // Starts from the real calls and swaps a single one, so the steps before the failing one really
  // happen on disk.
  settings::FileCalls calls = settings::system_file_calls();
  const std::string failing_step = step;
  if (failing_step == "write")
    calls.write = [](int, const char*, std::size_t) -> long long { return errno = ENOSPC, -1; };
  if (failing_step == "short write")  // half a write, then the disk is full
    calls.write = [](int fd, const char* data, std::size_t size) -> long long {
      // The flag is static to last from one call to the next without a capture. If the whole text
      // comes in one call, 50000 of its 100001 bytes are written before the error.
      static bool first = true;
      if (!first) return errno = ENOSPC, -1;
      first = false;
      return ::write(fd, data, size / 2);
    };
  if (failing_step == "flush") calls.flush = [](int) { return errno = EIO, -1; };
  // The descriptor is really closed, so none leaks, and errno is set afterwards so that the real
  // close cannot change it.
  if (failing_step == "close") calls.close = [](int fd) { return ::close(fd), errno = EIO, -1; };
  if (failing_step == "rename")
    calls.rename = [](const char*, const char*) { return errno = EXDEV, -1; };
  return calls;
}

TEST_F(ReplaceFile, EveryFailingStepKeepsTheOldFileAndLeavesNothing) {
  for (const char* step : {"write", "short write", "flush", "close", "rename"}) {
    write_text(target, OLD);
    // Every step after the temporary file is created reports "write", even a failing flush, close
    // or rename.
    EXPECT_EQ(replace(failing(step)), "write") << step;
    EXPECT_EQ(contents(), (std::map<std::string, std::string>{{"list.csv", OLD}})) << step;
  }
}

// Defaults that the next start writes again go without the flushes, but
// through the same temporary file and rename.
TEST_F(ReplaceFile, UnflushedCallsReplaceTheTextAsWhole) {
  write_text(target, OLD);
  EXPECT_EQ(replace(settings::unflushed_file_calls()), "");
  const std::map<std::string, std::string> expected = {{"list.csv", NEW}};
  EXPECT_EQ(contents(), expected);
}

TEST_F(ReplaceFile, PlacesWhereNothingCanBeWritten) {
  struct Case {
    const char* name;
    fs::path target;
    std::string expected;
  };
  write_text(folder / "a folder" / "inside.txt", "inside\n");
  const Case cases[] = {
      {"missing folder", folder / "missing" / "list.csv", "create"},
      {"target is a folder", folder / "a folder", "write"},
  };
  for (const Case& c : cases) {
    // The listing taken before the call must come back unchanged, so a temporary file left in the
    // folder would show as an extra name.
    const auto before = contents();
    EXPECT_EQ(settings::write_file_atomically(c.target.string(), NEW), c.expected) << c.name;
    EXPECT_EQ(contents(), before) << c.name;
  }
  // contents() does not look into folders, so the file inside has to be checked by itself.
  EXPECT_EQ(read_text(folder / "a folder" / "inside.txt"), "inside\n");
}

// A file without write bits is kept even by a user whom the bits do not
// stop, as root.
TEST_F(ReplaceFile, ReadOnlyFileIsReportedAndLeftAlone) {
  write_text(target, OLD);
  // A rename needs write permission on the folder, not on the file it replaces, so the bits of the
  // file would not stop it by themselves.
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(replace(), "create");
  EXPECT_EQ(contents(), (std::map<std::string, std::string>{{"list.csv", OLD}}));
  // The same call succeeds once the write bit is back, which shows that the bit alone caused the
  // refusal.
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(replace(), "");
}

TEST_F(ReplaceFile, ReadOnlyFolderIsReportedAndLeftAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  write_text(target, OLD);
  // Reading and searching stay allowed, but no name can be added to the folder, so the temporary
  // file cannot be created.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(replace(), "create");
  // Without the write bit the folder's entries could not be removed later.
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(contents(), (std::map<std::string, std::string>{{"list.csv", OLD}}));
}

TEST_F(ReplaceFile, AnEditorsBackupBesideTheTargetIsLeftAlone) {
  write_text(target, OLD);
  write_text(folder / "list.csv~", "backup\n");
  EXPECT_EQ(replace(), "");
  EXPECT_EQ(contents(), (std::map<std::string, std::string>{{"list.csv", NEW}, {"list.csv~", "backup\n"}}));
}

TEST_F(ReplaceFile, ALinkStaysALinkToTheNewText) {
  write_text(folder / "real" / "list.csv", OLD);
  // The path goes through two relative links: files/list.csv leads to lists/list.csv, and lists
  // leads to real, so the text lives in real/list.csv.
  fs::create_directory_symlink("real", folder / "lists");
  fs::create_symlink("lists/list.csv", target);
  EXPECT_EQ(replace(), "");
  // symlink_status looks at the link itself, where status would follow it to the file.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target)));
  EXPECT_EQ(read_text(folder / "real" / "list.csv"), NEW);
  // A temporary file left beside the real file would make this count two.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "real"), fs::directory_iterator()), 1);
}

TEST_F(ReplaceFile, KeepsTheOldPermissionsAndGivesNewFilesTheUsualOnes) {
  write_text(target, OLD);
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(replace(), "");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  // The mask decides the bits of a new file, 0666 without 022 giving 0644. It belongs to the whole
  // process, so it is fixed for the call and put back after it.
  const mode_t mask = umask(022);
  target = folder / "new.csv";
  EXPECT_EQ(replace(), "");
  umask(mask);
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// A program killed between any two steps: the target holds either text whole.
TEST_F(ReplaceFile, AKillBetweenTheStepsLeavesTheOldOrTheNewTextWhole) {
  struct Step {
    const char* name;
    settings::FileCalls calls;
  };
  settings::FileCalls calls = settings::system_file_calls();
  settings::FileCalls after_write = calls;
  // Writes 33333 bytes if given the whole text at once, then ends the process. _exit runs no
  // destructors or exit handlers, so nothing gets the chance to tidy up, as with a kill.
  after_write.write = [](int fd, const char* data, std::size_t size) -> long long {
    ::write(fd, data, size / 3);
    _exit(0);
  };
  settings::FileCalls before_rename = calls;
  before_rename.rename = [](const char*, const char*) -> int { _exit(0); };
  settings::FileCalls after_rename = calls;
  after_rename.rename = [](const char* from, const char* to) -> int {
    ::rename(from, to);
    _exit(0);
  };
  for (const Step& step : {Step{"during the write", after_write}, Step{"before the rename", before_rename},
                           Step{"after the rename", after_rename}}) {
    write_text(target, OLD);
    // The replaced calls end their process, so each step runs in a child while the parent lives on
    // to inspect the folder.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      settings::write_file_atomically(target.string(), NEW, step.calls);
      // Reached only if the write returns, which means the step that should end the child never
      // ran. The status 1 then fails the check in the parent, and the child never goes on into the
      // test runner.
      _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << step.name;
    const std::string text = read_text(target);
    EXPECT_TRUE(text == OLD || text == NEW) << step.name << ": " << text.size() << " bytes";
    // A later write is not disturbed by what the killed one left.
    EXPECT_EQ(replace(), "") << step.name;
    EXPECT_EQ(read_text(target), NEW) << step.name;
    // A killed child may leave its temporary file behind, so the folder is cleared down to the
    // target before the next step.
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path() != target) fs::remove(entry.path());
  }
}

}  // namespace
