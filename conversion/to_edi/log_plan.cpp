#include "conversion/to_edi/log_plan.h"

#include "conversion/adif/adif3_band.h"
#include "conversion/contests/contests.h"
#include "conversion/contests/six_hours.h"
#include "conversion/locator/locator.h"
#include "conversion/platform/output_path.h"
#include "conversion/scoring/scoring.h"
#include "conversion/to_edi/edi_lines.h"
#include "conversion/to_edi/log_notes.h"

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

bool Refuse(EdiRunResult &result, EdiRunResult::Outcome what, std::string message, Advice advice = Advice::None,
            std::string key = {}) {
  result.What = what;
  result.Message = std::move(message);
  result.Hint = advice;
  result.Key = std::move(key);
  return false;
}

// Notes said once for the whole run, however many logs they concern.
struct Notes {
  std::vector<EdiNote> lines;
  void Once(EdiNote note) {
    if (std::find(lines.begin(), lines.end(), note) == lines.end())
      lines.push_back(std::move(note));
  }
};

// One log per band, own call and own locator (those a setting gives are the
// same for every QSO); a rover's several are noted.
Groups GroupQsos(const SelectedQsos &qsos, const HeaderBase &base, std::vector<EdiNote> &notes) {
  Groups groups;
  for (std::size_t i = 0; i < qsos.size(); ++i) {
    const std::string call = base.CallSet ? std::string() : qsos[i].StationCall;
    const std::string locator = base.LocatorSet ? std::string() : qsos[i].OwnLocator;
    Group &group = groups[{EdiBandOrder(qsos[i].Band), call, locator}];
    if (group.qsos.empty()) {
      group.band = qsos[i].Band;
      group.call = qsos[i].StationCall;
      group.locator = qsos[i].OwnLocator;
    }
    group.qsos.push_back(i);
  }
  std::map<std::string, int> logsPerBand;
  for (const auto &[key, group] : groups)
    ++logsPerBand[group.band];
  for (const auto &[band, count] : logsPerBand) {
    if (count > 1)
      notes.push_back({std::string(EdiBandFor(band)) + ": the own call or locator changes (a rover): " +
                       std::to_string(count) + " logs, one for each"});
  }
  return groups;
}

// The own call or locator: the ADIF's over a template's, a setting's over
// the ADIF's, each replacement noted.
void OwnStation(EdiHeader &header, const char *key, const char *field, bool set,
                const std::set<std::string> &fromAdif, Notes &notes) {
  std::string &value = header[key];
  for (const std::string &adif : fromAdif) {
    if (adif.empty() || adif == value)
      continue;
    if (set)
      notes.Once({std::string(key) + "=" + value + " holds over the ADIF log's " + field + " " + adif,
                  Advice::None, key, true});
    else if (!value.empty())
      notes.Once({"the template's " + std::string(key) + "=" + value + " replaced by the ADIF log's " + field +
                  " " + adif});
  }
  if (!set && !fromAdif.empty() && !fromAdif.begin()->empty())
    value = *fromAdif.begin();
}

// Operators other than the own station: a multi-operator log.
void FillOperators(EdiHeader &header, const SelectedQsos &qsos, const Group &group,
                   bool &transliterated) {
  if (!header["MOpe1"].empty() || !header["MOpe2"].empty())
    return;
  std::set<std::string> operators;
  for (const std::size_t i : group.qsos) {
    if (!qsos[i].Operator.empty() && BaseCall(qsos[i].Operator) != BaseCall(header["PCall"]))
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

// The own station, then what the template and settings leave empty from
// the log's station fields; false, with result saying why, without an own
// call or a 6-character own locator.
bool FillStation(EdiHeader &header, const HeaderBase &base, const Group &group,
                 const QsoSelection &selection, const std::string &source, bool &transliterated,
                 Notes &notes, EdiRunResult &result) {
  std::set<std::string> calls, locators;
  for (const std::size_t i : group.qsos) {
    calls.insert(EdiFieldText(selection.Qsos()[i].StationCall, &transliterated));
    locators.insert(selection.Qsos()[i].OwnLocator);
  }
  OwnStation(header, "PCall", "STATION_CALLSIGN", base.CallSet, calls, notes);
  OwnStation(header, "PWWLo", "MY_GRIDSQUARE", base.LocatorSet, locators, notes);
  const auto fill = [&](const char *name, const std::string &value) {
    if (header[name].empty())
      header[name] = value;
  };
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
    return Refuse(result, Outcome::MissingKey, "\"" + source + "\" gives no own call (PCall)", Advice::GiveKey,
                  "PCall");
  if (header["PWWLo"].empty())
    return Refuse(result, Outcome::MissingKey, "\"" + source + "\" gives no own locator (PWWLo)", Advice::GiveKey,
                  "PWWLo");
  if (header["PWWLo"].size() != 6 || !IsLocator(header["PWWLo"]) || IsPlaceholderLocator(header["PWWLo"]))
    return Refuse(result, Outcome::MissingKey,
                  "the own locator (PWWLo) " + header["PWWLo"] + " is no 6-character locator", Advice::MendKey,
                  "PWWLo");
  FillOperators(header, selection.Qsos(), group, transliterated);
  return true;
}

// "20260606" for a minute.
std::string DayText(std::int64_t minute) {
  std::string text = MinuteText(minute).substr(0, 10);
  std::erase(text, '-');
  return text;
}

// The contest's days, first;last: those --from and --to give (a one-day
// entry in a two-day contest declares both), else the group's QSOs' days.
std::string ContestDays(const SelectedQsos &qsos, const Group &group, const EdiRunOptions &options) {
  const auto [first, last] = std::minmax_element(
      group.qsos.begin(), group.qsos.end(), [&](auto a, auto b) { return qsos[a].Minute < qsos[b].Minute; });
  return (options.From ? DayText(*options.From) : qsos[*first].Date.substr(0, 8)) + ";" +
         (options.To ? DayText(*options.To - 1) : qsos[*last].Date.substr(0, 8));
}

// The claimed score's keys.
void Claim(EdiHeader &header, const LogLines &log, int bandMultiplier, int squareBonus) {
  const LogScore &score = log.Score;
  const std::string k = std::to_string(bandMultiplier);
  header["CQSOs"] = std::to_string(score.Qsos) + ";" + k;
  header["CQSOP"] = std::to_string(score.Points);
  header["CWWLs"] = std::to_string(score.Squares) + ";" + std::to_string(squareBonus) + ";1";
  header["CWWLB"] = std::to_string(score.Squares * squareBonus);
  header["CExcs"] = std::to_string(score.Exchanges) + ";0;1";
  header["CExcB"] = "0";
  header["CDXCs"] = std::to_string(score.Dxccs) + ";0;1";
  header["CDXCB"] = "0";
  header["CToSc"] = std::to_string(score.Total + score.Squares * squareBonus);
  header["CODXC"] = log.BestDx;
}

// Keys robots ask for and a log may lack: said, not refused, as some
// contests do not ask for them.
void NoteRobotKeys(const EdiHeader &header, const Contest *contest, Notes &notes) {
  for (const char *key : {"PSect", "TName"}) {
    if (!header[key].empty())
      continue;
    EdiNote note(std::string(key) + " is empty: contest robots refuse a log without it", Advice::GiveKey, key);
    // The contest's own sections, where it is known.
    if (std::string_view(key) == "PSect" && contest && !contest->sections.empty()) {
      std::string sections;
      for (const char *section : contest->sections)
        sections += (sections.empty() ? "" : ", ") + std::string(section);
      note.Text += " (" + std::string(contest->name) + ": " + sections + ")";
      note.Example = contest->sections[0];
    }
    notes.Once(std::move(note));
  }
}

// Named as contest managers ask: call, band, first day; beside the source
// unless one output is given. A log of ours from another contest that began
// the same day keeps its file: this one takes the next free name. The same
// contest again replaces it.
std::string LogPath(const EdiHeader &header, const Group &group, const LogLines &log,
                    const EdiRunOptions &options, std::set<std::string> &names) {
  std::string call = header["PCall"];
  std::replace(call.begin(), call.end(), '/', '-');
  // "1.3GHz": a comma in a name trips shells and upload forms.
  std::string band = header["PBand"];
  std::erase(band, ' ');
  std::replace(band.begin(), band.end(), ',', '.');
  std::string name = call + "_" + band + "_" + header["TDate"].substr(0, 8);
  if (!names.insert(name).second)
    name += "_" + group.locator;
  names.insert(name);
  if (!options.Output.empty())
    return options.Output;
  const std::string &source = options.SourceFile;
  std::string folder = options.Folder.empty() ? source.substr(0, FileNameStart(source)) : options.Folder;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
    folder += folder.find('\\') != std::string::npos ? '\\' : '/';
  const std::string stem = folder + name;
  const std::string first =
      log.Lines.empty() ? std::string() : log.Lines.front().Date + ";" + log.Lines.front().Time;
  std::string path = stem + ".edi";
  for (int k = 2; IsOwnEdiLog(path) && !first.empty() && FirstQsoOf(path) != first; ++k)
    path = stem + "_" + std::to_string(k) + ".edi";
  return path;
}

} // namespace

bool ReadHeaderBase(const EdiRunOptions &options, HeaderBase &base, EdiRunResult &result) {
  EdiHeader &header = base.Header;
  if (!options.HeaderFile.empty()) {
    header = ReadEdiHeaderTemplate(options.HeaderFile);
    if (header.KeysRead == 0 && !BeginsAsEdiLog(options.HeaderFile))
      return Refuse(result, EdiRunResult::Outcome::BadUsage,
                    "\"" + options.HeaderFile + "\" is no EDI log: it holds no header key", Advice::TemplateFile);
    if (!header["TDate"].empty()) {
      result.Notes.push_back({"the template's TDate (" + header["TDate"] + ") dropped: each log takes its contest's days"});
      header["TDate"].clear();
    }
  }
  for (const auto &[key, value] : options.TemplateKeys)
    header.Set(key, value);
  for (const std::string &remark : options.Remarks)
    header.AddRemark(remark);
  base.TemplateBand = header["PBand"];
  for (const auto &[key, value] : options.Settings) {
    header.Set(key, value);
    const auto index = EdiHeader::KeyIndex(key);
    base.DateSet |= index == EdiHeader::KeyIndex("TDate");
    base.CallSet |= index == EdiHeader::KeyIndex("PCall");
    base.LocatorSet |= index == EdiHeader::KeyIndex("PWWLo");
  }
  return true;
}

bool PlanEdiLogs(const SelectionRead &read, const HeaderBase &base, const EdiRunOptions &options,
                 std::vector<PlannedLog> &logs, EdiRunResult &result) {
  const SelectedQsos &qsos = read.Selection.Qsos();
  std::vector<EdiNote> rovers;
  const Groups groups = GroupQsos(qsos, base, rovers);
  // The notes come in this order: the reader's, the selection's, the
  // rovers', the run's, then each log's; the reader's name only the records
  // that make a line, known once every log is planned. A refusal keeps the
  // first three.
  Notes notes;
  std::vector<EdiNote> logNotes;
  std::vector<std::int64_t> records;
  bool transliterated = false;
  const auto finish = [&](bool planned) {
    std::sort(records.begin(), records.end());
    std::vector<EdiNote> &out = result.Notes;
    AddReaderNotes(read.ReaderNotes, records, out);
    const auto selectionNotes = read.Selection.Notes();
    out.insert(out.end(), selectionNotes.begin(), selectionNotes.end());
    out.insert(out.end(), rovers.begin(), rovers.end());
    if (!planned) // nothing is written: notes on the logs would speak of none
      return false;
    out.insert(out.end(), notes.lines.begin(), notes.lines.end());
    out.insert(out.end(), logNotes.begin(), logNotes.end());
    if (transliterated || base.Header.Transliterated)
      out.push_back({"text beyond ASCII written as printable ASCII"});
    return true;
  };
  if (!options.Output.empty() && groups.size() > 1)
    return finish(Refuse(result, EdiRunResult::Outcome::BadUsage,
                         "the selection makes " + std::to_string(groups.size()) + " logs", Advice::OneOutput));
  std::set<std::string> names;
  for (const auto &[key, group] : groups) {
    PlannedLog planned{base.Header, {}, {}};
    EdiHeader &header = planned.Header;
    if (!FillStation(header, base, group, read.Selection, options.SourceFile, transliterated, notes, result))
      return finish(false);
    const std::string edi(EdiBandFor(group.band));
    if (!base.TemplateBand.empty() && Adif3BandFor(base.TemplateBand) != group.band)
      notes.Once({"the template's PBand=" + base.TemplateBand + " replaced by " + edi});
    header["PBand"] = edi;
    const Contest *preset = FindContest(options.ContestPreset);
    NoteRobotKeys(header, preset, notes);
    const int multiplier =
        preset && !options.BandMultiplierGiven ? BandMultiplierOf(*preset, edi) : options.BandMultiplier;
    const int bonus = preset && options.Scoring != ScoringRule::Squares ? preset->squareBonus : 0;
    LogLines log = LinesOf(qsos, group.qsos, header["PWWLo"], options.Scoring, multiplier,
                           IsSixHourSection(header["PSect"]), transliterated);
    if (!base.DateSet)
      header["TDate"] = ContestDays(qsos, group, options);
    Claim(header, log, multiplier, bonus);
    const std::string path = LogPath(header, group, log, options, names);
    // Another program's log is the user's work: never replaced.
    if (LooksLikeEdiLog(path) && !IsOwnEdiLog(path)) {
      logs.clear();
      return finish(Refuse(result, EdiRunResult::Outcome::Refused,
                           "\"" + path + "\" is an EDI log that VELMORA did not write: not replaced"));
    }
    planned.Figures = {path, static_cast<std::int64_t>(log.Lines.size()), edi, header["PWWLo"],
                       log.Score.Points, log.Score.Total + log.Score.Squares * bonus, log.Score.WorkedSquares, log.BestDx,
                       log.Score.FourCharacterLocators};
    AddLogNotes(logs.size(), log, logNotes);
    records.insert(records.end(), log.Records.begin(), log.Records.end());
    planned.Lines = std::move(log.Lines);
    logs.push_back(std::move(planned));
  }
  return finish(true);
}

} // namespace velmora
