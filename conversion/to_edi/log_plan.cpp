#include "conversion/to_edi/log_plan.h"

#include "conversion/adif/adif3_band.h"
#include "conversion/locator/locator.h"
#include "conversion/platform/output_path.h"
#include "conversion/to_edi/edi_lines.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace velmora {
namespace {

struct Group {
  std::string band, call, locator;
  std::vector<std::size_t> qsos; // into the selection
};

using Groups = std::map<std::tuple<int, std::string, std::string>, Group>;

std::string Plural(std::int64_t n, const char *one, const char *many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

bool Refuse(EdiRunResult &result, EdiRunResult::Outcome what, std::string message) {
  result.What = what;
  result.Message = std::move(message);
  return false;
}

// One log per band, own call and own locator; a rover's is noted.
Groups GroupQsos(const SelectedQsos &qsos, std::vector<std::string> &notes) {
  Groups groups;
  for (std::size_t i = 0; i < qsos.size(); ++i) {
    Group &group = groups[{EdiBandOrder(qsos[i].Band), qsos[i].StationCall, qsos[i].OwnLocator}];
    group.band = qsos[i].Band;
    group.call = qsos[i].StationCall;
    group.locator = qsos[i].OwnLocator;
    group.qsos.push_back(i);
  }
  std::map<std::string, int> logsPerBand;
  for (const auto &[key, group] : groups)
    ++logsPerBand[group.band];
  for (const auto &[band, count] : logsPerBand) {
    if (count > 1)
      notes.push_back(std::string(EdiBandFor(band)) + ": the own call or locator changes (a rover): " +
                      std::to_string(count) + " logs, one for each");
  }
  return groups;
}

// Operators other than the own call: a multi-operator log.
void FillOperators(EdiHeader &header, const SelectedQsos &qsos, const Group &group,
                   bool &transliterated) {
  if (!header["MOpe1"].empty() || !header["MOpe2"].empty())
    return;
  std::set<std::string> operators;
  for (const std::size_t i : group.qsos) {
    if (!qsos[i].Operator.empty() && qsos[i].Operator != header["PCall"])
      operators.insert(EdiFieldText(qsos[i].Operator, &transliterated));
  }
  std::string first, second;
  std::size_t n = 0;
  for (const auto &op : operators) {
    std::string &line = n++ < (operators.size() + 1) / 2 ? first : second;
    line += (line.empty() ? "" : ";") + op;
  }
  header["MOpe1"] = first;
  header["MOpe2"] = second;
}

// What the template and settings leave empty, from the group and the log's
// station fields; false, with result saying why, without an own call or a
// 6-character own locator.
bool FillStation(EdiHeader &header, const Group &group, const QsoSelection &selection,
                 const std::string &source, bool &transliterated, EdiRunResult &result) {
  const auto fill = [&](const char *name, const std::string &value) {
    if (header[name].empty())
      header[name] = value;
  };
  fill("PCall", EdiFieldText(group.call, &transliterated));
  fill("PWWLo", group.locator);
  const auto &station = selection.StationFields();
  for (const auto &[key, field] : kStationKeys) {
    const auto found = station.find(field);
    const std::string value =
        found == station.end() ? std::string() : EdiFieldText(found->second, &transliterated);
    // The antenna's height is given above the sea only.
    const bool height = std::string_view(key) == "SAntH";
    fill(key, height && !value.empty() ? ";" + value : value);
  }
  using Outcome = EdiRunResult::Outcome;
  if (header["PCall"].empty())
    return Refuse(result, Outcome::MissingKey,
                  "\"" + source + "\" gives no own call (PCall): give STATION_CALLSIGN in "
                                  "the log, --header FILE or --set PCall=CALL");
  if (header["PWWLo"].empty())
    return Refuse(result, Outcome::MissingKey,
                  "\"" + source + "\" gives no own locator (PWWLo): give MY_GRIDSQUARE "
                                  "in the log, --header FILE or --set PWWLo=JO62QM");
  if (header["PWWLo"].size() != 6 || !IsLocator(header["PWWLo"]))
    return Refuse(result, Outcome::MissingKey,
                  "the own locator (PWWLo) " + header["PWWLo"] +
                      " is no 6-character locator: give one with --set PWWLo=JO62QM");
  FillOperators(header, selection.Qsos(), group, transliterated);
  return true;
}

// The days of the group's QSOs, first;last.
std::string QsoDays(const SelectedQsos &qsos, const Group &group) {
  const auto [first, last] = std::minmax_element(
      group.qsos.begin(), group.qsos.end(), [&](auto a, auto b) { return qsos[a].Minute < qsos[b].Minute; });
  return qsos[*first].Date.substr(0, 8) + ";" + qsos[*last].Date.substr(0, 8);
}

// The claimed score's keys.
void Claim(EdiHeader &header, const LogLines &log, int bandMultiplier) {
  const LogScore &score = log.Score;
  const std::string k = std::to_string(bandMultiplier);
  header["CQSOs"] = std::to_string(score.Qsos) + ";" + k;
  header["CQSOP"] = std::to_string(score.Points);
  header["CWWLs"] = std::to_string(score.Squares) + ";0;1";
  header["CWWLB"] = "0";
  header["CExcs"] = std::to_string(score.Exchanges) + ";0;1";
  header["CExcB"] = "0";
  header["CDXCs"] = std::to_string(score.Dxccs) + ";0;1";
  header["CDXCB"] = "0";
  header["CToSc"] = std::to_string(score.Total);
  header["CODXC"] = log.BestDx;
}

// Named as contest managers ask: call, band, first day; beside the source
// unless one output is given. A log of ours from another contest that began
// the same day keeps its file: this one takes the next free name. The same
// contest again replaces it.
std::string LogPath(const EdiHeader &header, const Group &group, const LogLines &log,
                    const EdiRunOptions &options, std::set<std::string> &names) {
  std::string call = header["PCall"];
  std::replace(call.begin(), call.end(), '/', '-');
  std::string band = header["PBand"];
  std::erase(band, ' ');
  std::string name = call + "_" + band + "_" + header["TDate"].substr(0, 8);
  if (!names.insert(name).second)
    name += "_" + group.locator;
  names.insert(name);
  if (!options.Output.empty())
    return options.Output;
  const std::string &source = options.SourceFile;
  const std::string stem = source.substr(0, FileNameStart(source)) + name;
  const std::string first =
      log.Lines.empty() ? std::string() : log.Lines.front().Date + ";" + log.Lines.front().Time;
  std::string path = stem + ".edi";
  for (int k = 2; IsOwnEdiLog(path) && !first.empty() && FirstQsoOf(path) != first; ++k)
    path = stem + "_" + std::to_string(k) + ".edi";
  return path;
}

void NoteLog(const std::string &path, const LogLines &log, std::vector<std::string> &notes) {
  const LogScore &score = log.Score;
  const std::string file = path.substr(FileNameStart(path)) + ": ";
  const auto say = [&](std::int64_t n, const std::string &text) {
    if (n > 0)
      notes.push_back(file + text);
  };
  say(log.Repeats, Plural(log.Repeats, "repeated record", "repeated records") +
                       " (same call, band, mode and minute) dropped");
  for (const auto &named : log.Named)
    notes.push_back(file + named);
  say(score.FourCharacterLocators,
      Plural(score.FourCharacterLocators, "QSO", "QSOs") +
          " with a 4-character locator score 0: a contact needs 6 (--scoring mgm scores them)");
  say(score.NoLocators, Plural(score.NoLocators, "QSO", "QSOs") + " without a locator score 0");
  say(log.BadLocator, Plural(log.BadLocator, "locator", "locators") + " that are none left empty");
  say(log.BadRst, Plural(log.BadRst, "report", "reports") + " not of 2 or 3 characters left empty");
  say(log.NoNumber, Plural(log.NoNumber, "QSO", "QSOs") +
                        " without a serial of at most 9999 sent or received: left empty");
  say(log.LongExchange, Plural(log.LongExchange, "exchange", "exchanges") + " cut to 6 characters");
  say(score.UnknownDxcc, Plural(score.UnknownDxcc, "call", "calls") +
                             " of no known DXCC entity: no New-DXCC flag");
}

} // namespace

HeaderBase ReadHeaderBase(const EdiRunOptions &options, std::vector<std::string> &notes) {
  HeaderBase base;
  EdiHeader &header = base.Header;
  if (!options.HeaderFile.empty()) {
    header = ReadEdiHeaderTemplate(options.HeaderFile);
    if (!header["TDate"].empty()) {
      notes.push_back("the template's TDate (" + header["TDate"] +
                      ") dropped: each log takes its QSOs' days");
      header["TDate"].clear();
    }
  }
  for (const std::string &remark : options.Remarks)
    header.AddRemark(remark);
  base.TemplateBand = header["PBand"];
  for (const auto &[key, value] : options.Settings) {
    header.Set(key, value);
    base.DateSet |= EdiHeader::KeyIndex(key) == EdiHeader::KeyIndex("TDate");
  }
  return base;
}

bool PlanEdiLogs(const SelectionRead &read, const HeaderBase &base, const EdiRunOptions &options,
                 std::vector<PlannedLog> &logs, EdiRunResult &result) {
  std::vector<std::string> &notes = result.Notes;
  notes.insert(notes.end(), read.ReaderNotes.begin(), read.ReaderNotes.end());
  const auto selectionNotes = read.Selection.Notes();
  notes.insert(notes.end(), selectionNotes.begin(), selectionNotes.end());

  const SelectedQsos &qsos = read.Selection.Qsos();
  const Groups groups = GroupQsos(qsos, notes);
  if (!options.Output.empty() && groups.size() > 1)
    return Refuse(result, EdiRunResult::Outcome::BadUsage,
                  "--output: the selection makes " + std::to_string(groups.size()) +
                      " logs; leave --output out to write each beside the ADIF log");
  bool transliterated = false;
  std::set<std::string> names;
  for (const auto &[key, group] : groups) {
    PlannedLog planned{base.Header, {}, {}};
    EdiHeader &header = planned.Header;
    if (!FillStation(header, group, read.Selection, options.SourceFile, transliterated, result))
      return false;
    const std::string edi(EdiBandFor(group.band));
    if (!base.TemplateBand.empty() && Adif3BandFor(base.TemplateBand) != group.band)
      notes.push_back("the template's PBand=" + base.TemplateBand + " replaced by " + edi);
    header["PBand"] = edi;

    LogLines log = LinesOf(qsos, group.qsos, header["PWWLo"], options.Scoring, options.BandMultiplier,
                           transliterated);
    if (!base.DateSet)
      header["TDate"] = QsoDays(qsos, group);
    Claim(header, log, options.BandMultiplier);
    const std::string path = LogPath(header, group, log, options, names);
    // Another program's log is the user's work: never replaced.
    if (LooksLikeEdiLog(path) && !IsOwnEdiLog(path)) {
      logs.clear();
      return Refuse(result, EdiRunResult::Outcome::Refused,
                    "\"" + path + "\" is an EDI log that VELMORA did not write: not replaced");
    }
    planned.Figures = {path, static_cast<std::int64_t>(log.Lines.size()), edi, header["PWWLo"],
                       log.Score.Points, log.Score.Total, log.Score.WorkedSquares, log.BestDx};
    NoteLog(path, log, notes);
    planned.Lines = std::move(log.Lines);
    logs.push_back(std::move(planned));
  }
  if (transliterated || base.Header.Transliterated)
    notes.push_back("text beyond ASCII written as printable ASCII");
  return true;
}

} // namespace velmora
