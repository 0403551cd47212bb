/*
 * Gives the tests a temporary folder, whole-file reading and writing, a count of open descriptors,
 * a small sample log and a host that writes down what a conversion asks of it. ReadFile and
 * WriteFile throw on failure, so a test cannot take a missing file for an empty one. RecordingHost
 * checks the progress calls as they arrive, expecting values between show and hide, and puts its
 * calls in one list in the order they came; Boxes picks the message boxes out of that list.
 */
#include "tests/support/test_support.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#endif
#include <fstream>
#include <iterator>

namespace velmora::test {

TempDir::TempDir() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() /
                     ("velmora-test-" + std::to_string(random() % 100000000));
    // Returns false if the folder is there already, so a name taken by another process leads to a
    // new attempt and not to a shared folder. Other failures throw at once.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  // The overloads that take an error code do not throw, which a destructor must not do; a folder
  // that cannot be removed is left behind.
  std::error_code ignored;
  // Tests may have taken write permission away to provoke failures.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string &name, const std::string &bytes) const {
  const std::string full = *this / name;
  WriteFile(full, bytes);
  return full;
}

std::string ReadFile(const std::string &path) {
  // Binary, so that the \r\n of a log arrives unchanged on Windows too.
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FilesIn(const std::filesystem::path &folder) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // The iterator's order is unspecified; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

void WriteFile(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // The bytes may still sit in the stream's buffer after <<, so a full disk can show up as late as
  // here. A file that could not be opened ends here as well.
  if (!out.flush())
    throw std::runtime_error("cannot write " + path);
}

#ifdef _WIN32
int OpenDescriptorCount() {
  // Handles of all kinds count, not files alone, so the number is of use for comparing before and
  // after.
  DWORD handles = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &handles);
  return static_cast<int>(handles);
}
#else
int OpenDescriptorCount() {
  // Plain readdir: it works with a single free descriptor, as under a tight limit.
  DIR *folder = ::opendir("/proc/self/fd");
  if (folder == nullptr)
    throw std::runtime_error("cannot list /proc/self/fd");
  int count = 0;
  while (const dirent *entry = ::readdir(folder)) {
    // Skips the entries . and .. since descriptors are listed as plain numbers.
    if (entry->d_name[0] != '.')
      ++count;
  }
  ::closedir(folder);
  return count - 1; // the listing's own descriptor
}
#endif

void RecordingHost::ShowProgress() {
  EXPECT_FALSE(progressVisible) << "progress shown twice";
  progressVisible = true;
  calls.push_back("ShowProgress");
  // Called last, so the hook already finds the progress visible and the call recorded. An empty
  // std::function would throw if called, hence the test.
  if (onShowProgress)
    onShowProgress();
}
void RecordingHost::SetProgressMax(std::int32_t maximum) {
  EXPECT_TRUE(progressVisible);
  calls.push_back("SetProgressMax " + std::to_string(maximum));
}
void RecordingHost::SetProgressPosition(std::int32_t position) {
  EXPECT_TRUE(progressVisible);
  calls.push_back("SetProgressPosition " + std::to_string(position));
}
void RecordingHost::HideProgress() {
  EXPECT_TRUE(progressVisible) << "progress hidden but not shown";
  progressVisible = false;
  calls.push_back("HideProgress");
}
void RecordingHost::ProcessPendingEvents() { calls.push_back("ProcessPendingEvents"); }
void RecordingHost::ShowErrorBox(const std::string &text) {
  calls.push_back("Error: " + text);
  // The box is in calls before the hook runs, so a hook can tell from the last entry which box is
  // open.
  if (onBox)
    onBox();
}
void RecordingHost::ShowInformationBox(const std::string &text) {
  calls.push_back("Information: " + text);
  if (onBox)
    onBox();
}
void RecordingHost::ShowPlainBox(const std::string &text) {
  calls.push_back("Plain: " + text);
  if (onBox)
    onBox();
}

void RecordingHost::ShowNote(const std::string &text) { calls.push_back("Note: " + text); }

std::vector<std::string> Boxes(const RecordingHost &host) {
  std::vector<std::string> boxes;
  // Notes are left out: ShowNote records them under a prefix of its own.
  for (const auto &call : host.calls) {
    if (call.starts_with("Error: ") || call.starts_with("Information: ") ||
        call.starts_with("Plain: "))
      boxes.push_back(call);
  }
  return boxes;
}

std::string SampleLog(const std::string &band, const std::string &recordsLine,
                      const std::vector<std::string> &qsoLines) {
  // The band goes in as given, with or without a unit, and recordsLine stands where the QSO
  // section begins, so a test can spoil either one. Lines end in \r\n.
  std::string log = "[REG1TEST;1]\r\nTName=Test contest\r\nPCall=QY2XYZ\r\nPWWLo=JO91AB\r\n"
                    "PBand=" +
                    band + "\r\nPAdr1=Home\r\n[Remarks]\r\n" + recordsLine + "\r\n";
  for (const auto &line : qsoLines)
    log += line + "\r\n";
  return log;
}

} // namespace velmora::test
