#ifndef VELMORA_TESTS_SUPPORT_TEST_SUPPORT_H
#define VELMORA_TESTS_SUPPORT_TEST_SUPPORT_H

#include "conversion/run/conversion_run.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velmora::test {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
  TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  ~TempDir();
  const std::filesystem::path &path() const { return path_; }
  /// Writes bytes to name inside the folder; returns the full path.
  std::string Write(const std::string &name, const std::string &bytes) const;
  std::string operator/(const std::string &name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::string &path);
void WriteFile(const std::string &path, const std::string &bytes);

/// The files in a folder, by name.
std::vector<std::string> FilesIn(const std::filesystem::path &folder);

/// How many file descriptors this process has open.
int OpenDescriptorCount();

/// Records every host call as a line of text, and whether the progress is visible.
class RecordingHost : public ConversionHost {
public:
  void ShowProgress() override;
  void SetProgressMax(std::int32_t maximum) override;
  void SetProgressPosition(std::int32_t position) override;
  void HideProgress() override;
  void ProcessPendingEvents() override;
  void ShowErrorBox(const std::string &text) override;
  void ShowInformationBox(const std::string &text) override;
  void ShowPlainBox(const std::string &text) override;
  void ShowNote(const std::string &text) override;

  std::vector<std::string> calls;
  bool progressVisible = false;
  /// Set to see what lies on disk while a box is open.
  std::function<void()> onBox;
  /// Set to change the file system at the moment the progress appears.
  std::function<void()> onShowProgress;
};

/// The calls that show a box, in order.
std::vector<std::string> Boxes(const RecordingHost &host);

/// Sets SOURCE_DATE_EPOCH for its lifetime; nullptr unsets it.
class SourceDateEpoch {
public:
  explicit SourceDateEpoch(const char *value) { Set(value); }
  ~SourceDateEpoch() { Set(nullptr); }

private:
  static void Set(const char *value) {
#ifdef _WIN32
    _putenv_s("SOURCE_DATE_EPOCH", value ? value : "");
#else
    if (value)
      ::setenv("SOURCE_DATE_EPOCH", value, 1);
    else
      ::unsetenv("SOURCE_DATE_EPOCH");
#endif
  }
};

/// A small but complete EDI log with the given band value and records section.
std::string SampleLog(const std::string &band, const std::string &recordsLine,
                      const std::vector<std::string> &qsoLines);

} // namespace velmora::test

#endif
