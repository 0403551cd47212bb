// A mended copy of an EDI log: what robots refuse in its form put right, and
// every computed field written as the rule gives it; what a user or a QSO
// gave stays as it is.

#include "conversion/check/check_parts.h"

#include "conversion/conversion_error.h"
#include "conversion/edi/edi_header.h"
#include "conversion/edi/line_reader.h"
#include "conversion/platform/line_writer.h"
#include "conversion/platform/output_path.h"
#include "conversion/text/byte_text.h"

#include <algorithm>
#include <map>
#include <set>

namespace velmora {
namespace {

// The text before the first '=' decides, trimmed. A line with no '=' or with a key EdiHeader does
// not know cannot start a log by itself.
bool IsHeaderLine(std::string_view text) {
  const std::size_t equals = text.find('=');
  return equals != std::string_view::npos && EdiHeader::KeyIndex(Trim(text.substr(0, equals)));
}

// A value that is missing is written as 0, so a claim line is complete even where nothing was
// computed.
std::string Value(const std::optional<std::int64_t> &value) { return std::to_string(value.value_or(0)); }

// The claims as the rule gives them, by key.
std::map<std::string, std::string> Claims(const CheckedLog &log) {
  // A copy, so the DXCC values put in below leave the log's own totals as they were.
  CheckTotals again = log.Recomputed;
  if (log.UnknownEntities) { // what the country file cannot tell stays as claimed
    // value_or evaluates its argument in either case, so Recomputed must hold both DXCC values
    // even when the log claims its own.
    again.Dxccs = log.Claimed.Dxccs.value_or(*again.Dxccs);
    again.DxccBonus = log.Claimed.DxccBonus.value_or(*again.DxccBonus);
  }
  return {{"CQSOs", Value(again.Qsos) + ";" + Value(again.BandMultiplier)},
          {"CQSOP", Value(again.Points)},
          {"CWWLs", Value(again.Squares) + ";" + std::to_string(log.SquareBonusEach) + ";1"},
          {"CWWLB", Value(again.SquareBonus)},
          {"CExcs", Value(again.Exchanges) + ";" + std::to_string(log.ExchangeBonusEach) + ";1"},
          {"CExcB", Value(again.ExchangeBonus)},
          {"CDXCs", Value(again.Dxccs) + ";" + std::to_string(log.DxccBonusEach) + ";1"},
          {"CDXCB", Value(again.DxccBonus)},
          {"CToSc", Value(again.Total)},
          {"CODXC", log.OdxRecomputed}};
}

// Copies a file line by line, as a state machine fed by Line in the file's order and closed by one
// call of Finish. Begin moves on to the next log and its header, the header's claims are replaced
// or added, and QSO lines are matched to the check's scores by line number. It keeps references
// only, so the logs, the writer and the result must outlive it.
class Mender {
public:
  // Sorts the caller's scores in place by line number, since Qso finds a line's score by binary
  // search.
  Mender(std::vector<CheckedLog> &logs, LineWriter &out, MendResult &said) : logs_(logs), out_(out), said_(said) {
    for (CheckedLog &log : logs_)
      std::sort(log.Scores.begin(), log.Scores.end(),
                [](const LineScore &a, const LineScore &b) { return a.Line < b.Line; });
  }

  // Sends one line to the handler of the current state. An identifier is tested first and in every
  // state, so a second log in the file starts afresh even after the first one's end.
  void Line(std::int64_t number, std::string_view raw) {
    const std::string_view text = Trim(raw);
    // Only the start is put in capitals; 16 bytes cover the longest marker tested below, and the
    // markers match in either case.
    const std::string upper = check::Upper(text.substr(0, 16));
    // A log begins where the check's reading began one, so that the logs match.
    if (upper.starts_with("[REG1TEST") || (state_ == State::Before && check::IsMisspeltIdentifier(upper))) {
      Begin(text);
    } else if (state_ == State::Before && IsHeaderLine(text)) { // the header without its identifier
      // The identifier is added first, and then the line itself is still handled, as it may be a
      // claim to rewrite.
      Begin({});
      HeaderLine(raw, text);
    } else if (state_ == State::Before) {
      ++dropped_;
    } else if (state_ == State::Header && (upper.starts_with("[REMARKS") || upper.starts_with("[QSORECORDS"))) {
      // The claims must go out before the section's marker, or they would land outside the header.
      WriteMissingClaims();
      // For [QSORecords the state stays Header only until Records, called next, sets it to
      // Records.
      state_ = upper.starts_with("[REMARKS") ? State::Remarks : State::Header;
      Records(text, upper);
    } else if (state_ == State::Header) {
      HeaderLine(raw, text);
    } else if (state_ == State::Remarks) {
      Records(text, upper);
    } else if (state_ == State::Records && !upper.starts_with("[END")) {
      // Empty lines among the QSOs are left out; the others are mended or copied by Qso.
      if (!text.empty())
        Qso(number, raw);
    } else {
      // Reached by the [END line of the records and by whatever follows it, all copied unchanged.
      if (upper.starts_with("[END"))
        state_ = State::After;
      out_.WriteLine(raw);
    }
  }

  // Adds the counts gathered over the whole file, all its logs together, so it must come after the
  // last line.
  void Finish() {
    if (dropped_ > 0)
      said_.Changed.push_back(std::to_string(dropped_) + (dropped_ == 1 ? " line" : " lines") +
                              " before [REG1TEST;1] left out");
    const struct {
      std::int64_t count;
      const char *what;
    } changes[] = {{points_, "QSO lines' points"}, {flags_, "QSO lines' N and D flags"},
                   {sixteenth_, "empty 16th fields left out"}};
    for (const auto &change : changes) {
      if (change.count > 0)
        said_.Changed.push_back(std::to_string(change.count) + " " + change.what);
    }
  }

private:
  // In the order a log goes through them; Remarks is passed over when [QSORecords follows the
  // header directly.
  enum class State { Before, Header, Remarks, Records, After };

  // Starts the next log. An empty text means that the identifier was missing and is added. The
  // claims written are forgotten, so that each log gets a full set of its own. A difference in
  // capitals alone is put right without being reported.
  void Begin(std::string_view text) {
    ++log_;
    written_.clear();
    state_ = State::Header;
    if (text.empty())
      said_.Changed.push_back("[REG1TEST;1] added");
    else if (check::Upper(text) != "[REG1TEST;1]")
      said_.Changed.push_back(check::Quoted(text) + " written [REG1TEST;1]");
    out_.WriteLine("[REG1TEST;1]");
  }

  // log_ is -1 until the first Begin, and the clamp keeps the cast from turning that into a huge
  // index. The index fits only while Begin is called where the check began a log.
  const CheckedLog &Log() const { return logs_[static_cast<std::size_t>(std::max(log_, 0))]; }

  // Rewrites a line whose key is one of the claims and copies any other as it came. A line without
  // a known key gets an empty key, which no claim has.
  void HeaderLine(std::string_view raw, std::string_view text) {
    const std::size_t equals = text.find('=');
    const auto index = equals == std::string_view::npos ? std::nullopt : EdiHeader::KeyIndex(Trim(text.substr(0, equals)));
    const std::string key = index ? std::string(kEdiHeaderKeys[*index]) : std::string();
    const auto claims = Claims(Log());
    const auto claim = claims.find(key);
    if (claim == claims.end()) {
      out_.WriteLine(raw);
      return;
    }
    const std::string line = key + "=" + claim->second;
    // The insert runs only when the texts differ. A key that comes twice is written both times
    // with the rule's value, but only its first line can be reported.
    if (line != text && written_.insert(key).second)
      said_.Changed.push_back(std::string(text) + " written " + line);
    written_.insert(key);
    out_.WriteLine(line);
  }

  void WriteMissingClaims() {
    for (const auto &[key, value] : Claims(Log())) {
      // The insert is also the test: it succeeds only for a claim that no header line has written
      // yet.
      if (written_.insert(key).second) {
        said_.Changed.push_back(key + "=" + value + " added");
        out_.WriteLine(key + "=" + value);
      }
    }
  }

  void Records(std::string_view text, const std::string &upper) {
    if (!upper.starts_with("[QSORECORDS")) {
      out_.WriteLine(text);
      return;
    }
    // The number comes from the check's count of the log's QSO lines, whatever the marker said.
    const std::string line = "[QSORecords;" + std::to_string(Log().QsoLines) + "]";
    if (line != text)
      said_.Changed.push_back(std::string(text) + " written " + line);
    out_.WriteLine(line);
    state_ = State::Records;
  }

  // Writes a QSO line with its points and flags as scored. Counted from 0, field 10 holds the
  // points and 11 to 14 the flags for a new exchange, square, DXCC and a duplicate. The other
  // fields keep their bytes.
  void Qso(std::int64_t number, std::string_view raw) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
      const std::size_t end = raw.find(';', start);
      // Empty fields are kept, so that positions hold; for the last field the length runs past the
      // end and substr cuts it there.
      fields.emplace_back(raw.substr(start, end - start));
      if (end == std::string_view::npos)
        break;
      start = end + 1;
    }
    // Fifteen fields closed by a ';' split into 16, the last of them empty.
    if (fields.size() == 16 && Trim(fields.back()).empty()) {
      fields.pop_back();
      ++sixteenth_;
    }
    const auto &scores = Log().Scores;
    // This finds the first score not before the line, which may belong to a later one, so the
    // number is compared again below.
    const auto score = std::lower_bound(scores.begin(), scores.end(), number,
                                        [](const LineScore &each, std::int64_t line) { return each.Line < line; });
    if (fields.size() != 15 || score == scores.end() || score->Line != number) {
      said_.NotMended.push_back("line " + std::to_string(number) + ": " +
                                (fields.size() != 15 ? std::to_string(fields.size()) + " fields" : "not scored") +
                                ", written as it is");
      out_.WriteLine(raw);
      return;
    }
    const std::string points = std::to_string(score->Points);
    // Where the DXCC could not be told, the N the log gave is kept.
    const bool newDxcc = score->DxccKnown ? score->NewDxcc : check::IsFlag(Trim(fields[13]), 'N');
    const std::string flags[] = {score->NewExchange ? "N" : "", score->NewWwl ? "N" : "", newDxcc ? "N" : "",
                                 score->Duplicate ? "D" : ""};
    // The texts are compared, so "045" against 45 counts as a change; the comparison adds 0 or 1.
    points_ += Trim(fields[10]) != points;
    bool changed = false;
    for (std::size_t i = 0; i < 4; ++i)
      changed = changed || Trim(fields[11 + i]) != flags[i];
    // One a line, however many of its flags differ.
    flags_ += changed;
    fields[10] = points;
    for (std::size_t i = 0; i < 4; ++i)
      fields[11 + i] = flags[i];
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
      line.append(i == 0 ? "" : ";").append(fields[i]);
    out_.WriteLine(line);
  }

  std::vector<CheckedLog> &logs_;
  LineWriter &out_;
  MendResult &said_;
  State state_ = State::Before;
  int log_ = -1;
  std::set<std::string> written_; // the claim keys written in this log
  std::int64_t dropped_ = 0, points_ = 0, flags_ = 0, sixteenth_ = 0;
};

} // namespace

// A dot before the file's name belongs to a directory and is no extension: "a.b/log" gives
// "a.b/log_mended.edi", and "a/log.edi" gives "a/log_mended.edi".
std::string MendedPath(const std::string &path) {
  const std::size_t name = FileNameStart(path);
  const std::size_t dot = path.rfind('.');
  const std::size_t stem = dot == std::string::npos || dot < name ? path.size() : dot;
  return path.substr(0, stem) + "_mended.edi";
}

// Goes through the file twice: first the whole check, since the header's claims depend on QSOs
// that come after them, then the copy. KeepScores is set whatever the caller chose, because the
// Mender needs each line's score.
MendResult MendEdiFile(const std::string &path, const std::string &output, const CheckOptions &options) {
  CheckOptions keeping = options;
  keeping.KeepScores = true;
  CheckResult checked = CheckEdiFile(path, keeping);
  // Thrown before the output is created, so a file that is no log leaves none behind.
  if (!checked.NotALog.empty())
    throw ConversionError(checked.NotALog);
  MendResult said;
  said.Path = output;
  for (const CheckedLog &log : checked.Logs) {
    for (const CheckFinding &finding : log.Findings) {
      // These refusals concern what the user or a QSO gave, which the copy does not alter, so they
      // are passed on as not mended. A finding without a line number gets no line prefix.
      if (finding.Level == Severity::Refused && (finding.Key == "PCall" || finding.Key == "PWWLo" ||
                                                 finding.Key == "PBand" || finding.Key == "date" ||
                                                 finding.Key == "time" || finding.Key == "mode" ||
                                                 finding.Key == "call"))
        said.NotMended.push_back((finding.Line > 0 ? "line " + std::to_string(finding.Line) + ": " : "") +
                                 finding.Key + ": " + finding.Text);
    }
  }
  LineWriter out;
  out.Create(output);
  Mender mender(checked.Logs, out, said);
  LineReader reader;
  reader.Open(path);
  while (!reader.AtEnd()) {
    const std::string_view line = reader.ReadLine();
    // The number is asked for after ReadLine, as it must be that of the line just read, the one
    // its score was kept under.
    mender.Line(reader.LineNumber(), line);
  }
  mender.Finish();
  out.Close();
  return said;
}

} // namespace velmora
