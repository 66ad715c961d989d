// SPDX-License-Identifier: MIT
// Files that cannot be read or written: a clear message, and nothing lost.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "apps/edit/document/document_files.hpp"
#include "apps/edit/document/file_store.hpp"
#include "edit_fixture.hpp"

namespace pcscreen::apps::edit {
namespace {

using testing::EditRun;
using testing::read_bytes;
using testing::run_editor;
using testing::TempFolder;
using testing::write_bytes;

// Files may grow only to a few bytes while it lives: a write past that fails with EFBIG, for
// root as for everyone (permissions do not stop root).
class FileSizeLimit {
 public:
  // The limit and the signal handler belong to the whole process, so every file written while this
  // lives is held to the limit. The tests therefore put it in a small block around the one call
  // they study.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error, so this
    // must come before the limit is lowered.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // The hard limit stays as it was: a process without privileges cannot raise it again, and the
    // destructor could not undo the change.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    // The handler goes back last, so that the default action is not in force while the small limit
    // still is.
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

TEST(FileFailure, AWriteThatFailsLeavesTheOldFileAndNoTemporaryFile) {
  TempFolder folder;
  const std::string file = folder.file("keep.txt");
  write_bytes(file, "the original\n");
  std::optional<std::string> failure;
  {
    // The 13 bytes of the original fit in 64, the 4096 new ones do not, so the write breaks off on
    // size and not at creation.
    const FileSizeLimit limit(64);
    failure = write_file_safely(file, std::string(4096, 'x'));
  }
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->find("unchanged"), std::string::npos) << *failure;
  EXPECT_EQ(read_bytes(file), "the original\n");
  // keep.txt is the one entry expected; a temporary file left behind would make the count 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
      << "the temporary file is removed";
}

TEST(FileFailure, TheEditorShowsTheFailureAndKeepsTheChanges) {
  TempFolder folder;
  const std::string file = folder.file("keep.txt");
  write_bytes(file, "the original\n");
  std::string typed = "text ";
  typed += std::string(200, 'y');
  EditRun run;
  {
    // The typed line alone has 5 + 200 = 205 characters, so the save passes 100 bytes whatever the
    // old text adds.
    const FileSizeLimit limit(100);
    run = run_editor(file, typed + "\nkey F2\n");
  }
  EXPECT_EQ(read_bytes(file), "the original\n");
  const std::string screen = run.text();
  EXPECT_NE(screen.find("cannot save"), std::string::npos) << screen;
  // The changes must still count as unsaved after the failed save, or the editor could later drop
  // them without asking.
  EXPECT_TRUE(run.app->document().modified);
}

TEST(FileFailure, SavingWhereNoFileCanBeMadeGivesAMessage) {
  TempFolder folder;
  const std::string plain = folder.file("plain");
  write_bytes(plain, "x");
  // A folder that is a regular file: no file can be made in it, whoever we are.
  const auto failure = write_file_safely(plain + "/inside.txt", "text\n");
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->find("cannot create a file in"), std::string::npos) << *failure;
}

TEST(FileFailure, AReadOnlyFolderGivesAMessage) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "running as root, for whom a folder's permissions do not stop writes; "
                    "SavingWhereNoFileCanBeMadeGivesAMessage covers the message";
  }
  TempFolder folder;
  const std::string file = folder.file("locked.txt");
  write_bytes(file, "old\n");
  // Read and search permission without write: the editor can still open the file, and only making
  // a new one beside it fails. The file's own mode is left alone.
  std::filesystem::permissions(
      folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const EditRun run = run_editor(file, "text new \nkey F2\n");
  // Removing a folder's entries needs write permission on it, so this comes before anything that
  // can end the test or clean up the folder.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(read_bytes(file), "old\n");
  EXPECT_NE(run.text().find("cannot create a file in"), std::string::npos) << run.text();
  EXPECT_NE(run.text().find("Permission"), std::string::npos) << run.text();
}

TEST(FileFailure, AFileThatCannotBeReadOpensNothingAndIsNeverSavedOver) {
  TempFolder folder;
  // A folder stands where the file should be.
  const std::string path = folder.file("a_folder");
  std::filesystem::create_directory(path);
  const EditRun shown = run_editor(path, "");
  const std::string screen = shown.text();
  EXPECT_NE(screen.find("it is a directory"), std::string::npos) << screen;
  // F2 then asks for a name instead of writing over what could not be read.
  const EditRun saved = run_editor(path, "key Enter\ntext typed\nkey F2\n");
  EXPECT_NE(saved.text().find("Save as"), std::string::npos) << saved.text();
  // With no path in the document a plain save has no target, so the folder's name cannot be
  // written to by F2.
  EXPECT_TRUE(saved.app->document().path.empty());
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(FileFailure, ABinaryFileIsOpenedWithAWarningAndSavedBackByteForByte) {
  TempFolder folder;
  const std::string file = folder.file("data.bin");
  std::string bytes;
  // 37 is odd, so its multiples modulo 256 run through every byte value once in 256 steps, and 512
  // steps give each value twice: 0, 37, 74 and so on, with zero, CR and LF among them.
  for (int i = 0; i < 512; ++i)
    bytes += static_cast<char>((i * 37) & 0xFF);
  write_bytes(file, bytes);
  const OpenedDocument opened = open_document(file);
  ASSERT_TRUE(opened.warning.has_value());
  EXPECT_NE(opened.warning->find("not look like a text file"), std::string::npos);
  const EditRun run = run_editor(file, "key Enter\nkey F2\n");  // the warning, then save
  EXPECT_EQ(read_bytes(file), bytes);
}

TEST(FileFailure, SavingKeepsTheFilesPermissionsAndFollowsLinks) {
  TempFolder folder;
  const std::string file = folder.file("target.txt");
  const std::string link = folder.file("link.txt");
  write_bytes(file, "a\n");
  // This is mode 0640. A new file under the common umask 022 would get 0644, so a save that
  // replaced the file without copying its mode would show.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  std::filesystem::create_symlink(file, link);
  ASSERT_FALSE(write_file_safely(link, "b\n").has_value());
  // Renaming a new file onto the link's own name would turn the link into a regular file and leave
  // the target with its old text.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read_bytes(file), "b\n");
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
}

}  // namespace
}  // namespace pcscreen::apps::edit
