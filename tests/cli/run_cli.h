/*
 * Forks a child that sends its standard output and error into two files in the test's folder,
 * enters that folder and becomes the program. The parent waits for it to end, reads both files
 * back and removes them, so that a test listing the folder doesn't meet them.
 */
#ifndef VELMORA_TESTS_CLI_RUN_CLI_H
#define VELMORA_TESTS_CLI_RUN_CLI_H

// The real velmora-cli run in a test's folder, its output and status kept.

#include "tests/support/test_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmora {

struct Result {
  // The exit code; -1 when a signal ended the program, 127 when the child could not be set up or
  // started.
  int status;
  std::string out;
  std::string err;
};

// Runs the real binary in folder with the given arguments.
inline Result RunCli(const test::TempDir &folder, const std::vector<std::string> &args) {
  const std::string outPath = folder / ".stdout", errPath = folder / ".stderr";
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The files are opened before the change of folder, so a relative folder path still leads to
    // them. A failing child leaves by _exit, which neither flushes buffers copied from the test
    // nor runs its exit handlers.
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::chdir(folder.path().c_str()) != 0)
      ::_exit(127);
    std::vector<char *> argv{const_cast<char *>(VELMORA_CLI_PATH)};
    for (const auto &arg : args)
      argv.push_back(const_cast<char *>(arg.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ::execv(VELMORA_CLI_PATH, argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  Result result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadFile(outPath), test::ReadFile(errPath)};
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return result;
}

} // namespace velmora

#endif
