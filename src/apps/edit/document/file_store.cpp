// SPDX-License-Identifier: MIT
#include "apps/edit/document/file_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace pcscreen::apps::edit {
namespace {

// Reads a file in pieces over one or more passes, and replaces a file by way of a temporary one in
// the same folder. A save resolves links, creates the temporary file, gives it its mode, writes,
// syncs, closes and finally renames it; that order keeps the old file intact until the new one is
// complete. TemporaryFile cleans up on each early return. Failures come back as messages built
// from errno, not as exceptions.
std::string reason(int error) {
  return std::strerror(error);
}

// Closes a descriptor and, unless kept, removes the file it was made for.
struct TemporaryFile {
  int fd = -1;
  std::string path;
  bool keep = false;
  ~TemporaryFile() {
    if (fd >= 0) ::close(fd);
    if (!keep && !path.empty()) ::unlink(path.c_str());
  }
};

// The file a name stands for: a symbolic link is followed, so that saving replaces the file it
// points to, not the link.
std::string target_of(const std::string& path) {
  std::error_code error;
  // Any error here falls back to the name as given, for instance when the link points to nothing
  // and canonical fails.
  if (std::filesystem::is_symlink(path, error)) {
    const auto target = std::filesystem::canonical(path, error);
    if (!error) return target.string();
  }
  return path;
}

// What a new file gets: read and write for all, less the process's umask.
mode_t new_file_mode() {
  // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
  // 022 the result is 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

FileRead read_file_in_passes(const std::string& path, int passes,
                             const std::function<void(int, std::string_view)>& take) {
  FileRead read;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only a name that does not exist counts as missing; a refused permission, for example, stays
    // kFailed, the default outcome.
    if (errno == ENOENT) {
      read.outcome = FileRead::Outcome::kMissing;
      return read;
    }
    read.message = "cannot read " + path + ": " + reason(errno);
    return read;
  }
  struct stat info {};
  // Opening a directory for reading succeeds, so it has to be caught here to get a clear message.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    read.message = "cannot open " + path + ": it is a directory";
    return read;
  }
  std::vector<char> chunk(std::size_t{1} << 20);
  for (int pass = 0; pass < passes; ++pass) {
    // Later passes use the same descriptor, so they must go back to the start first.
    if (pass > 0 && ::lseek(fd, 0, SEEK_SET) != 0) {
      read.message = "cannot read " + path + ": " + reason(errno);
      ::close(fd);
      return read;
    }
    for (;;) {
      const ssize_t n = ::read(fd, chunk.data(), chunk.size());
      // End of file ends this pass only. An empty file gets here at once, so `take` is never
      // called for it.
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        read.message = "cannot read " + path + ": " + reason(errno);
        ::close(fd);
        return read;
      }
      // The view points into the one shared chunk, which the next read overwrites: `take` must
      // copy what it wants to keep.
      take(pass, std::string_view(chunk.data(), static_cast<std::size_t>(n)));
    }
  }
  ::close(fd);
  read.outcome = FileRead::Outcome::kRead;
  return read;
}

std::optional<std::string> write_file_safely(const std::string& name, const std::string& bytes) {
  return write_file_safely(name, [&](const ByteWriter& write) { write(bytes); });
}

std::optional<std::string> write_file_safely(
    const std::string& name, const std::function<void(const ByteWriter&)>& produce) {
  const std::string path = target_of(name);
  const std::filesystem::path target(path);
  // The temporary file must be in the target's own folder, since rename cannot cross file systems.
  // A bare name such as "a.txt" has no parent, so "." is used.
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  struct stat old_info {};
  const bool had_file = ::stat(path.c_str(), &old_info) == 0;
  if (had_file && S_ISDIR(old_info.st_mode))
    return "cannot save as " + name + ": it is a directory";

  TemporaryFile temporary;
  std::string hidden = ".";
  hidden.append(target.filename().string()).append(".save-XXXXXX");
  std::string pattern = (folder / hidden).string();
  // mkstemp writes the name it chose over the X's in `pattern`, which is why the path is recorded
  // only after it succeeds.
  temporary.fd = ::mkstemp(pattern.data());
  if (temporary.fd < 0) {
    return "cannot save " + name + ": cannot create a file in " + folder.string() + ": " +
           reason(errno);
  }
  temporary.path = pattern;
  const mode_t mode = had_file ? (old_info.st_mode & 07777) : new_file_mode();
  // Set explicitly, because mkstemp creates the file for its owner alone.
  if (::fchmod(temporary.fd, mode) != 0) return "cannot save " + name + ": " + reason(errno);

  int write_error = 0;  // the first failure; what comes after it is not written
  produce([&](std::string_view bytes) {
    // A write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at byte
    // 4 with 6 to go. An interrupted write is tried again, and any other error ends this loop and
    // skips later pieces.
    for (std::size_t done = 0; write_error == 0 && done < bytes.size();) {
      const ssize_t n = ::write(temporary.fd, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno != EINTR) write_error = errno;
        continue;
      }
      done += static_cast<std::size_t>(n);
    }
  });
  if (write_error != 0) {
    return "cannot save " + name + ": " + reason(write_error) + " (the file on disk is unchanged)";
  }
  // The data must be on disk before the rename, or a crash could leave the name on a file without
  // its contents.
  if (::fsync(temporary.fd) != 0) {
    return "cannot save " + name + ": " + reason(errno) + " (the file on disk is unchanged)";
  }
  const int fd = temporary.fd;
  // Given up before the close, so that the destructor does not close the same descriptor again.
  temporary.fd = -1;
  if (::close(fd) != 0) {
    return "cannot save " + name + ": " + reason(errno) + " (the file on disk is unchanged)";
  }
  if (::rename(temporary.path.c_str(), path.c_str()) != 0) {
    return "cannot save " + name + ": " + reason(errno) + " (the file on disk is unchanged)";
  }
  // The temporary name is gone after the rename, so the destructor has nothing to remove.
  temporary.keep = true;
  return std::nullopt;
}

}  // namespace pcscreen::apps::edit
