/*
 * Runs a conversion from ADIF log to EDI files by chaining steps that each report into one shared
 * EdiRunResult. The header base is read first, then the log, then the contest is chosen, the logs
 * are planned and only then written. A step that returns false ends the run with its reason
 * already in the result.
 */
#include "conversion/to_edi/edi_run.h"

#include "conversion/contests/contests.h"
#include "conversion/edi/edi_header.h"
#include "conversion/platform/line_writer.h"

#include <algorithm>
#include <memory>

namespace velmora {

void WriteEdiLogs(const std::vector<PlannedLog> &logs, const std::string &version, EdiRunResult &result) {
  // Holds each writer open past its own loop turn, since Close() must wait for the last log; an
  // exception before then destroys them unclosed.
  std::vector<std::unique_ptr<LineWriter>> writers;
  for (const PlannedLog &log : logs) {
    writers.push_back(std::make_unique<LineWriter>());
    LineWriter &out = *writers.back();
    out.Create(log.Figures.Path);
    WriteEdiHeader(out, log.Header, static_cast<std::int64_t>(log.Lines.size()));
    for (const auto &line : log.Lines)
      out.WriteLine(FormatQsoLine(line));
    WriteEdiEnd(out, version);
  }
  // Every log is ready: put them in place.
  for (auto &writer : writers)
    writer->Close();
  // Figures are copied after the last Close() returns, so a throw on the way lists no log as
  // written.
  for (const PlannedLog &log : logs)
    result.Logs.push_back(log.Figures);
}

std::string WithReasons(const EdiRunResult &result, const NoteWords &words) {
  if (result.Reasons.empty())
    return result.Message;
  std::string text = result.Message + ": ";
  for (std::size_t i = 0; i < result.Reasons.size(); ++i)
    text += (i == 0 ? "" : ", ") + words(result.Reasons[i]);
  return text + ".";
}

bool NameTheContest(EdiRunOptions &options) {
  const Contest *contest = options.ContestPreset.empty() ? nullptr : FindContest(options.ContestPreset);
  if (contest == nullptr || std::any_of(options.Settings.begin(), options.Settings.end(), [](const auto &setting) {
        return EdiHeader::KeyIndex(setting.first) == EdiHeader::KeyIndex("TName");
      }))
    return false;
  options.Settings.emplace(options.Settings.begin(), "TName", contest->name);
  return true;
}

EdiRunResult RunEdiConversion(EdiRunOptions options) {
  EdiRunResult result;
  HeaderBase base;
  if (!ReadHeaderBase(options, base, result))
    return result;
  const SelectionRead read = ReadForContest(options);
  std::vector<PlannedLog> logs;
  // The short circuit matters: planning needs a chosen contest, and a refusal by either step
  // leaves nothing to write.
  if (ChooseContest(read, options, result) && PlanEdiLogs(read, base, options, logs, result))
    WriteEdiLogs(logs, options.Version, result);
  return result;
}

} // namespace velmora
