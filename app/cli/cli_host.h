#ifndef VELMORA_APP_CLI_CLI_HOST_H
#define VELMORA_APP_CLI_CLI_HOST_H

#include "conversion/run/conversion_run.h"

#include <cstdio>
#include <string>

namespace velmora {

/// Shows a run in a terminal: the summary on standard output, every other box
/// and failure on standard error. Progress is not shown.
class CliHost : public ConversionHost {
public:
  enum class Outcome { Summary, Box, Failure };

  /// Runs one conversion and says how it ended; a failure is reported, not
  /// thrown. With shared, the records go into that output.
  Outcome Convert(const ConversionOptions &options, SharedOutput *shared = nullptr);
  /// Summaries go to standard error (standard output carries the ADIF).
  void SummariesToStandardError() { summaries_ = stderr; }

  void ShowProgress() override {}
  void SetProgressMax(std::int32_t) override {}
  void SetProgressPosition(std::int32_t) override {}
  void HideProgress() override {}
  void ProcessPendingEvents() override {}
  void ShowErrorBox(const std::string &text) override;
  void ShowInformationBox(const std::string &text) override;
  void ShowPlainBox(const std::string &text) override;
  void ShowNote(const std::string &text) override;

private:
  void Complain(const std::string &text);
  bool boxShown_ = false;
  bool noBand_ = false;
  std::FILE *summaries_ = stdout;
  std::string prefix_ = "velmora-cli: "; // and the log's path during a run
};

} // namespace velmora

#endif
