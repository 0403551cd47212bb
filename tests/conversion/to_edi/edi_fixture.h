#ifndef VELMORA_TESTS_CONVERSION_TO_EDI_EDI_FIXTURE_H
#define VELMORA_TESTS_CONVERSION_TO_EDI_EDI_FIXTURE_H

// ADIF logs made for the way back's tests, and what they read of the EDI
// logs written.

#include "cli_words.h"
#include "conversion/platform/output_path.h"
#include "conversion/run/conversion_run.h"
#include "conversion/to_edi/edi_run.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::test::edi {

using Fields = std::map<std::string, std::string>;

// One ADIF record; station fields every record of the fixture has, unless
// the record gives its own.
inline std::string Record(Fields fields) {
  const Fields station = {{"STATION_CALLSIGN", "QY2XYZ"}, {"MY_GRIDSQUARE", "JO62QM"},
                          {"BAND", "2m"},                 {"MODE", "SSB"},
                          {"QSO_DATE", "20260606"},       {"GRIDSQUARE", "JO73AA"}};
  for (const auto &[name, value] : station)
    fields.emplace(name, value);
  std::string text;
  for (const auto &[name, value] : fields) {
    if (!value.empty())
      text += "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
  }
  return text + "<EOR>\n";
}

inline std::string Adif(const std::vector<std::string> &records) {
  std::string file = "Test log\n<ADIF_VER:5>3.1.4 <EOH>\n";
  for (const auto &record : records)
    file += record;
  return file;
}

// The QSO lines of an EDI file.
inline std::vector<std::string> QsoLines(const std::string &edi) {
  std::vector<std::string> lines;
  std::istringstream in(edi);
  bool records = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.starts_with("[QSORecords")) {
      records = true;
      continue;
    }
    if (line.starts_with("["))
      records = false;
    else if (records)
      lines.push_back(line);
  }
  return lines;
}

inline std::string HeaderValue(const std::string &edi, const std::string &key) {
  const std::size_t at = edi.find("\r\n" + key + "=");
  if (at == std::string::npos)
    return "(none)";
  const std::size_t start = at + key.size() + 3;
  return edi.substr(start, edi.find("\r\n", start) - start);
}

// The notes as velmora-cli says them, each on a log after its file's name.
inline std::vector<std::string> CliNotes(const EdiRunResult &result) {
  std::vector<std::string> notes;
  for (const EdiNote &note : result.Notes) {
    const std::string &log = note.Log < result.Logs.size() ? result.Logs[note.Log].Path : std::string();
    notes.push_back((log.empty() ? "" : log.substr(FileNameStart(log)) + ": ") + CliNote(note));
  }
  return notes;
}

inline bool HasNote(const EdiRunResult &result, const std::string &part) {
  const std::vector<std::string> notes = CliNotes(result);
  return std::any_of(notes.begin(), notes.end(),
                     [&](const std::string &note) { return note.find(part) != std::string::npos; });
}

inline EdiRunOptions Options(const std::string &source) {
  EdiRunOptions options;
  options.SourceFile = source;
  options.Version = "9.9";
  return options;
}

// An EDI log to ADIF 3 by the forward run, then back with its own header.
inline EdiRunResult ThereAndBack(const std::string &log) {
  ConversionOptions forward;
  forward.SourceFile = log;
  forward.Format = OutputFormat::Adif3;
  test::RecordingHost host;
  RunConversion(forward, host);
  EdiRunOptions back = Options(OutputPathFor(log));
  back.HeaderFile = log;
  return RunEdiConversion(back);
}

} // namespace velmora::test::edi

#endif
