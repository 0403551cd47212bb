/*
 * Turns --check into reports and an exit status. CheckCommand builds CheckOptions from the typed
 * words and a function that yields them for each file, then hands over to CheckLogs or, with
 * --mend, to MendLogs. CheckLogs writes text file by file but holds JSON results until the end,
 * since they form one document. MendLogs writes a copy and passes it back through CheckLogs.
 * Reports go to the given stream and failures to standard error, so the two never mix. The status
 * keeps the worst outcome, in the order 0, 1, 2.
 */
#include "check.h"

#include "contests.h"

#include "conversion/check/check_contest.h"
#include "conversion/conversion_error.h"
#include "conversion/to_edi/qso_selection.h"
#include "conversion/platform/file_system.h"
#include "conversion/text/json_text.h"
#include "ui/form/check_report.h"

#include <iostream>
#include <tuple>

namespace velmora {
namespace {

// The advice in the command line's words.
std::string AdviceWords(const CheckFinding &finding) {
  switch (finding.Advice) {
  case CheckAdvice::ScoringKm:
    return "--scoring km";
  case CheckAdvice::ScoringMgm:
    return "--scoring mgm";
  case CheckAdvice::ScoringSquares:
    return "--scoring squares";
  case CheckAdvice::BandMultiplier:
    return "--band-multiplier " + std::to_string(finding.AdviceValue);
  case CheckAdvice::ToEdi:
    return "--to-edi writes its EDI logs";
  case CheckAdvice::Contest:
    return "--contest " + finding.AdviceId;
  case CheckAdvice::None:
    break;
  }
  // CheckAdvice::None ends here; CheckText takes the empty string as a sign to leave the
  // parentheses out.
  return {};
}

// The summary, the totals side by side and the best DX, a line each.
void Summary(std::string &text, const std::string &name, const CheckedLog &log) {
  text += name + ": " + form::CheckSummary(log) + "\n";
  // The best DX is collected apart from the other totals, so it gets its own last line wherever
  // its row stands. Without such a row odx stays empty and adds nothing.
  std::string line, odx;
  for (const form::TotalRow &row : form::TotalRows(log)) {
    if (std::string_view(row.what) == "best DX")
      odx = name + ":   best DX " + row.claimed + " / " + row.recomputed + "\n";
    else
      line += (line.empty() ? "" : ", ") + std::string(row.what) + " " + row.claimed + " / " + row.recomputed;
  }
  text += name + ":   claimed / recomputed: " + line + "\n" + odx;
}

// Gives a complete JSON token: callers add no quotes of their own around keys or texts.
std::string Json(std::string_view text) { return JsonString(text); }

// Walks a table of member pointers, so the table's order is the order of the keys in the report. A
// total without a value becomes null, which keeps "not there" apart from 0.
std::string JsonTotals(const CheckTotals &totals) {
  const struct {
    const char *key;
    std::optional<std::int64_t> CheckTotals::*total;
  } keys[] = {{"qsos", &CheckTotals::Qsos},
              {"band-multiplier", &CheckTotals::BandMultiplier},
              {"points", &CheckTotals::Points},
              {"squares", &CheckTotals::Squares},
              {"square-bonus", &CheckTotals::SquareBonus},
              {"exchanges", &CheckTotals::Exchanges},
              {"exchange-bonus", &CheckTotals::ExchangeBonus},
              {"dxccs", &CheckTotals::Dxccs},
              {"dxcc-bonus", &CheckTotals::DxccBonus},
              {"total", &CheckTotals::Total}};
  std::string json = "{";
  // A size above 1 means something already follows the opening brace, so the first pair gets no
  // comma.
  for (const auto &[key, total] : keys)
    json += (json.size() > 1 ? ", " : "") + Json(key) + ": " +
            ((totals.*total) ? std::to_string(*(totals.*total)) : std::string("null"));
  return json + "}";
}

std::string JsonLog(const CheckedLog &log) {
  std::string json = "{\"file\": " + Json(log.File) + ", \"call\": " + Json(log.Call) + ", \"band\": " +
                     Json(log.Band) + ", \"rule\": " + Json(form::RuleWord(log.Rule)) +
                     ", \"qso-lines\": " + std::to_string(log.QsoLines) + ",\n   \"claimed\": " +
                     JsonTotals(log.Claimed) + ",\n   \"recomputed\": " + JsonTotals(log.Recomputed) +
                     ",\n   \"odx\": {\"claimed\": " + Json(log.OdxClaimed) + ", \"recomputed\": " +
                     Json(log.OdxRecomputed) + "},\n   \"findings\": [";
  // An empty list skips the loop and closes on the same line as "[]"; otherwise each finding
  // stands on its own line.
  for (std::size_t i = 0; i < log.Findings.size(); ++i) {
    const CheckFinding &finding = log.Findings[i];
    const char *advice = AdviceName(finding.Advice);
    // A line number of 0 or less means the finding belongs to no line and gives null. "value"
    // appears for two kinds of advice: a number for the band multiplier, a string for a contest's
    // id.
    json += std::string(i == 0 ? "\n" : ",\n") + "    {\"severity\": " + Json(SeverityName(finding.Level)) +
            ", \"line\": " + (finding.Line > 0 ? std::to_string(finding.Line) : "null") + ", \"key\": " +
            Json(finding.Key) + ", \"text\": " + Json(finding.Text) + ", \"advice\": " +
            (advice ? Json(advice) : "null") +
            (finding.Advice == CheckAdvice::BandMultiplier ? ", \"value\": " + std::to_string(finding.AdviceValue)
             : finding.Advice == CheckAdvice::Contest     ? ", \"value\": " + Json(finding.AdviceId)
                                                           : std::string()) +
            "}";
  }
  return json + (log.Findings.empty() ? "]}" : "\n   ]}");
}

} // namespace

std::string CheckText(const std::string &path, const CheckResult &result) {
  std::string text;
  for (const CheckedLog &log : result.Logs) {
    Summary(text, path, log);
    for (const form::ReportedFinding &reported : form::Folded(log.Findings)) {
      // A null finding marks an entry that stands for several folded ones; it must be handled
      // before the dereference below.
      if (reported.finding == nullptr) {
        text += path + ": " + form::FoldWords(reported) + " (" + reported.kind + ")\n";
        continue;
      }
      const CheckFinding &finding = *reported.finding;
      const std::string advice = AdviceWords(finding);
      text += path + ": " + (finding.Line > 0 ? "line " + std::to_string(finding.Line) + ": " : "") + finding.Key +
              ": " + form::SeverityWord(finding.Level) + ": " + finding.Text +
              (advice.empty() ? "" : " (" + advice + ")") + "\n";
    }
  }
  return text;
}

std::string CheckJson(const std::vector<std::pair<std::string, CheckResult>> &results) {
  std::string json = "{\"logs\": [";
  // The flag outlives the inner loop because the comma rule runs across files: the first log of
  // the second file still needs one. Files without logs add nothing.
  bool first = true;
  for (const auto &[path, result] : results) {
    for (const CheckedLog &log : result.Logs) {
      json += std::string(first ? "\n  " : ",\n  ") + JsonLog(log);
      first = false;
    }
  }
  return json + (first ? "]}\n" : "\n]}\n");
}

int CheckLogs(const OptionsFor &options, const std::vector<std::string> &files, bool json, std::ostream &out) {
  int status = 0;
  std::vector<std::pair<std::string, CheckResult>> results;
  for (const std::string &file : files) {
    // The try is inside the loop, so a file that fails is reported and the next ones are still
    // checked.
    try {
      CheckResult result = CheckEdiFile(file, options(file));
      // Such a file gets a message on standard error and no entry in the report, in JSON too.
      if (!result.NotALog.empty()) {
        const std::string advice = result.Advice == CheckAdvice::ToEdi ? ": --to-edi writes its EDI logs" : "";
        std::cerr << "velmora-cli: " << result.NotALog << advice << ".\n";
        status = 2;
        continue;
      }
      // The maximum keeps an earlier 1 or 2 when a later log passes.
      for (const CheckedLog &log : result.Logs)
        status = std::max(status, log.Passes() ? 0 : 1);
      if (!json)
        out << CheckText(file, result);
      results.emplace_back(file, std::move(result));
    } catch (const std::exception &error) {
      std::cerr << "velmora-cli: " << ApplicationErrorText(error) << "\n";
      status = 2;
    }
  }
  if (json)
    out << CheckJson(results);
  return status;
}

int CheckCommand(const CheckRequest &request, const std::vector<std::string> &files, std::string &usage) {
  CheckOptions checking;
  // Any word other than mgm and squares means km; main restricts the words before they get here.
  checking.Rule = request.scoring == "mgm"       ? ScoringRule::Mgm
                  : request.scoring == "squares" ? ScoringRule::Squares
                                                 : ScoringRule::Km;
  checking.RuleGiven = request.scoringGiven;
  checking.BandMultiplier = request.bandMultiplier;
  // Moments count in minutes. A --to that is a bare date gets 1440 added, so the period takes in
  // that whole day.
  for (const auto &[text, moment, end] : {std::tuple{&request.from, &checking.From, false},
                                           std::tuple{&request.to, &checking.To, true}}) {
    bool wholeDay = false;
    // An empty text leaves the moment unset and wholeDay false, so the addition below never
    // touches an empty optional.
    if (!text->empty() && !(*moment = ParseUtcMoment(*text, &wholeDay))) {
      usage = std::string(end ? "--to" : "--from") + ": " + *text + " is no YYYY-MM-DD or YYYY-MM-DDTHH:MM";
      // The 0 has no meaning here: the caller must look at usage before the status.
      return 0;
    }
    if (end && wholeDay)
      **moment += 1440;
  }
  // A contest's period is each log's own (its TDate's), read as the log is checked.
  const OptionsFor optionsFor = [&request, checking](const std::string &file) {
    // A fresh copy for each file keeps the period of one log's contest from carrying over to the
    // next.
    CheckOptions options = checking;
    if (request.contest)
      ApplyContestToCheck(*request.contest, request.year, file, request.scoringGiven,
                   !request.from.empty() || !request.to.empty(), request.multiplierGiven, options);
    return options;
  };
  if (request.mend)
    return MendLogs(optionsFor, files, request.output, std::cout);
  return CheckLogs(optionsFor, files, request.json, std::cout);
}

int MendLogs(const OptionsFor &options, const std::vector<std::string> &files, const std::string &output,
             std::ostream &out) {
  int status = 0;
  for (const std::string &file : files) {
    // A given output serves every file in the list, so the caller must pass it with one file; main
    // refuses more.
    const std::string copy = output.empty() ? MendedPath(file) : output;
    try {
      // Tested before MendEdiFile runs, because afterwards the log could already be overwritten.
      if (copy == file || SameFile(copy, file)) {
        std::cerr << "velmora-cli: \"" << copy << "\" is the log itself: a mended copy never replaces it\n";
        status = 2;
        continue;
      }
      // Worked out once, from the original log, and used again for the copy, so both are treated
      // under the same rule and period.
      const CheckOptions checking = options(file);
      const MendResult mended = MendEdiFile(file, copy, checking);
      out << file << ": mended into " << copy
          << (mended.Changed.empty() ? ": nothing to change" : "") << "\n";
      for (const std::string &change : mended.Changed)
        out << file << ":   " << change << "\n";
      for (const std::string &left : mended.NotMended)
        out << file << ":   not mended: " << left << "\n";
      // CheckLogs catches its own exceptions, so a copy that cannot be read comes back as status
      // 2.
      const int checked = CheckLogs([&checking](const std::string &) { return checking; }, {copy}, false, out);
      status = std::max(status, checked);
    } catch (const std::exception &error) {
      std::cerr << "velmora-cli: " << ApplicationErrorText(error) << "\n";
      status = 2;
    }
  }
  return status;
}

} // namespace velmora
