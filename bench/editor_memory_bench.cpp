// SPDX-License-Identifier: MIT
// The editor on a large file: open it, change one character, save it, in a child process of
// its own, whose peak resident memory the kernel reports when it ends. Goals for a 200 MB
// file: a peak of at most 1.5 times the file's size, and open and save in at most 3 s each.
//
// The file is plain UTF-8 text with some characters of the code page and some it lacks, in
// lines of 20 to 100 characters, written to the temporary folder and removed afterwards.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "apps/edit/document/document_files.hpp"

namespace {

using namespace pcscreen::apps::edit;

std::filesystem::path write_large_file(std::size_t bytes) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("pcscreen-editor-memory-" + std::to_string(::getpid()) + ".txt");
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(42);
  const std::string words[] = {"the ",
                               "driver ",
                               "keeps ",
                               "a ",
                               "shadow ",
                               "caf\xC3\xA9 ",
                               "\xE2\x94\x80\xE2\x94\x80 ",
                               "\xE2\x82\xAC ",
                               "mirror, ",
                               "so "};
  std::string line;
  std::size_t written = 0;
  while (written < bytes) {
    line.clear();
    const std::size_t length = 20 + random() % 81;
    while (line.size() < length)
      line += words[random() % std::size(words)];
    line += '\n';
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    written += line.size();
  }
  return path;
}

struct Timings {
  double open_seconds = 0;
  double save_seconds = 0;
  bool ok = false;
};

// Runs in the child: what the parent process holds is no part of the editor's peak.
Timings open_edit_save(const std::string& path) {
  using Clock = std::chrono::steady_clock;
  Timings timings;
  const auto start = Clock::now();
  OpenedDocument opened = open_document(path);
  const auto opened_at = Clock::now();
  if (opened.error) return timings;
  Document& document = opened.document;
  document.text.insert({document.text.line_count() / 2, 3}, u'x');
  document.modified = true;
  const auto saving_at = Clock::now();
  const auto failure = save_document(document);
  const auto saved_at = Clock::now();
  timings.open_seconds = std::chrono::duration<double>(opened_at - start).count();
  timings.save_seconds = std::chrono::duration<double>(saved_at - saving_at).count();
  timings.ok = !failure.has_value();
  return timings;
}

void BM_EditorLargeFile(benchmark::State& state) {
  const auto file_bytes = static_cast<std::size_t>(state.range(0)) << 20;
  const std::filesystem::path path = write_large_file(file_bytes);
  const auto size = static_cast<double>(std::filesystem::file_size(path));
  double peak_bytes = 0;
  Timings timings;
  for (auto _ : state) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe_ends[0]);
      const Timings measured = open_edit_save(path.string());
      const bool sent = ::write(pipe_ends[1], &measured, sizeof measured) == sizeof measured;
      ::_exit(sent && measured.ok ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    const bool received = ::read(pipe_ends[0], &timings, sizeof timings) == sizeof timings;
    ::close(pipe_ends[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the editor could not open, edit and save the file");
      break;
    }
    peak_bytes = static_cast<double>(usage.ru_maxrss) * 1024.0;  // the kernel counts in KiB
  }
  std::filesystem::remove(path);
  state.counters["file_MB"] = size / 1e6;
  state.counters["peak_MB"] = peak_bytes / 1e6;
  state.counters["peak_per_file"] = peak_bytes / size;
  state.counters["open_s"] = timings.open_seconds;
  state.counters["save_s"] = timings.save_seconds;
}
BENCHMARK(BM_EditorLargeFile)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
