#ifndef VELMORA_APP_CLI_CHECK_H
#define VELMORA_APP_CLI_CHECK_H

// velmora-cli --check: each EDI log checked as robots and managers check it,
// everything found at once, in text or as JSON.

#include "conversion/check/edi_check.h"
#include "conversion/contests/contests.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velmora {

/// Checks each file; the report on out (JSON with json), failures to read
/// on standard error. Returns the exit status: 0 when every log passes
/// (nothing refused, the claimed score stands), 1 otherwise, 2 for a file
/// that cannot be read or is no EDI log.
/// Each file's options: with --contest, its own period.
using OptionsFor = std::function<CheckOptions(const std::string &file)>;

int CheckLogs(const OptionsFor &options, const std::vector<std::string> &files, bool json, std::ostream &out);

/// --check --mend: a mended copy of each log (at output, for one log; else
/// beside it as NAME_mended.edi), what it changed and could not mend said,
/// then the copy checked. The status is the copies' check's.
int MendLogs(const OptionsFor &options, const std::vector<std::string> &files, const std::string &output,
             std::ostream &out);

/// --check as the command line gives it.
struct CheckRequest {
  std::string scoring; ///< km, mgm or squares
  bool scoringGiven = false;
  int bandMultiplier = 1;
  bool multiplierGiven = false;
  std::string from, to; ///< as typed, or empty
  bool json = false, mend = false;
  std::string output; ///< the mended copy's path, or empty
  const Contest *contest = nullptr;
  std::optional<int> year;
};
/// Runs --check (or --check --mend): the status, or usage set for bad usage.
int CheckCommand(const CheckRequest &request, const std::vector<std::string> &files, std::string &usage);

/// The report of a file's logs as text, alike findings folded after ten.
std::string CheckText(const std::string &path, const CheckResult &result);
/// The same as JSON, every finding listed.
std::string CheckJson(const std::vector<std::pair<std::string, CheckResult>> &results);

} // namespace velmora

#endif
