/*
 * Turns the QSOs of an ADIF log from 50 MHz up into EDI contest logs, one for each band, own call
 * and own locator. Template, remarks and settings are merged into one base header first, then the
 * selection is read and may be refused before any output is created. Each group then takes a copy
 * of that header, fills its gaps from the log, is scored, and is written through a writer of its
 * own. The writers are closed together after the last group, since closing is what puts a file in
 * place. An early return therefore leaves earlier files as they were and reports its reason in the
 * result.
 */
#include "conversion/run/edi_run.h"

#include "conversion/adif/adif3_band.h"
#include "conversion/edi/edi_header.h"
#include "conversion/edi/edi_log.h"
#include "conversion/locator/locator.h"
#include "conversion/platform/line_writer.h"
#include "conversion/run/edi_lines.h"
#include "conversion/run/output_path.h"
#include "conversion/run/selection_read.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace velmora {
namespace {

// Compared with the whole span from first to last QSO, in minutes: 72 * 60 = 4320. A span of
// exactly 4320 still passes, 4321 does not.
constexpr std::int64_t kLongestContest = 72 * 60; // minutes

// Dates are in ADIF's YYYYMMDD form, so eight characters are the day; a shorter text comes back
// whole.
std::string DayOf(std::string_view date) { return std::string(date.substr(0, 8)); }

// The QSOs of one output log. They are held as indexes, so the selection must not be reordered or
// shortened while groups are in use.
struct Group {
  std::string band, call, locator;
  std::vector<std::size_t> qsos; // into the selection
};

std::string Plural(std::int64_t n, const char *one, const char *many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

// Expected failures come back as an outcome with a message, not as an exception. The order of the
// checks decides which message the user sees when several apply.
EdiRunResult RunEdiConversion(const EdiRunOptions &options) {
  EdiRunResult result;
  const std::string &source = options.SourceFile;
  std::vector<std::string> &notes = result.Notes;
  bool transliterated = false;

  EdiHeader base;
  if (!options.HeaderFile.empty()) {
    base = ReadEdiHeaderTemplate(options.HeaderFile);
    // This comes before the settings are applied, so a TDate the user sets explicitly survives
    // while the template's does not.
    if (!base["TDate"].empty()) {
      notes.push_back("the template's TDate (" + base["TDate"] +
                      ") dropped: each log takes its QSOs' days");
      base["TDate"].clear();
    }
  }
  for (const std::string &remark : options.Remarks)
    base.AddRemark(remark);
  // Taken before the settings can change PBand, so that the later note about a replaced band
  // speaks of the template's own value.
  const std::string templateBand = base["PBand"];
  bool dateSet = false;
  for (const auto &[key, value] : options.Settings) {
    base.Set(key, value);
    // Keys are compared by index, so whatever spelling KeyIndex accepts for TDate counts. Once
    // set, the date is not derived from the QSOs below.
    dateSet |= EdiHeader::KeyIndex(key) == EdiHeader::KeyIndex("TDate");
  }

  SelectionRead read =
      ReadSelection(source, {options.From, options.To, options.ContestId, options.WithEme});
  QsoSelection &selection = read.Selection;
  // The three refusals go from general to specific: no ADIF at all, no QSO on these bands, then
  // none left by the selection. Past them qsos is not empty, which the later code relies on.
  if (!read.SawField) {
    result.What = EdiRunResult::Outcome::Refused;
    result.Message = "\"" + source + "\" is not an ADIF log: it holds no ADIF field.";
    return result;
  }
  if (selection.OnVhf() == 0) {
    result.What = EdiRunResult::Outcome::Refused;
    result.Message = "\"" + source + "\" holds no QSO on 50 MHz and up.";
    return result;
  }
  SelectedQsos &qsos = selection.Qsos();
  if (qsos.empty()) {
    result.What = EdiRunResult::Outcome::Refused;
    result.Message = "\"" + source + "\" holds no QSO from 50 MHz up" +
                     (options.From || options.To || !options.ContestId.empty()
                          ? " in the period or contest chosen."
                          : " that makes a line.");
    return result;
  }
  // A whole logbook must not become one contest.
  const auto periods = selection.Periods();
  // A chosen start or end waives this check, as the user has then picked the period. A contest ID
  // alone does not: its QSOs may still span several years of the same contest.
  if (!options.From && !options.To && periods.back().Last - periods.front().First > kLongestContest) {
    result.What = EdiRunResult::Outcome::Refused;
    result.Message = "\"" + source + "\" holds QSOs from " + MinuteText(periods.front().First) +
                     " to " + MinuteText(periods.back().Last) +
                     " UTC, more than one contest: choose one with --from and --to, or "
                     "--contest-id. The periods:";
    for (const auto &period : periods) {
      std::string line = MinuteText(period.First) + " to " + MinuteText(period.Last) + " UTC:";
      // The first band follows the colon after a space, later ones after a comma, as in "UTC: 2m
      // 40, 70cm 12".
      const char *separator = " ";
      for (const auto &[band, count] : period.QsosPerBand) {
        line += separator + band + " " + std::to_string(count);
        separator = ", ";
      }
      if (!period.ContestIds.empty()) {
        line += " (";
        for (const auto &id : period.ContestIds)
          line += (line.back() == '(' ? "" : ", ") + id;
        line += ")";
      }
      result.Details.push_back(std::move(line));
    }
    return result;
  }
  // Reader and selection notes are added only now, so a refusal above does not carry them.
  notes.insert(notes.end(), read.ReaderNotes.begin(), read.ReaderNotes.end());
  const auto selectionNotes = selection.Notes();
  notes.insert(notes.end(), selectionNotes.begin(), selectionNotes.end());

  // One log per band, own call and own locator.
  std::map<std::tuple<int, std::string, std::string>, Group> groups;
  for (std::size_t i = 0; i < qsos.size(); ++i) {
    // The key starts with the band's order, not its name, so logs are made in band order, then by
    // call and locator. A group comes into being with its first QSO and so is never empty.
    Group &group = groups[{EdiBandOrder(qsos[i].Band), qsos[i].StationCall, qsos[i].OwnLocator}];
    group.band = qsos[i].Band;
    group.call = qsos[i].StationCall;
    group.locator = qsos[i].OwnLocator;
    group.qsos.push_back(i);
  }
  // Counted by band alone: two groups on one band mean that the call or locator changed, while
  // groups on different bands are the normal case.
  std::map<std::string, int> logsPerBand;
  for (const auto &[key, group] : groups)
    ++logsPerBand[group.band];
  for (const auto &[band, count] : logsPerBand) {
    if (count > 1)
      notes.push_back(std::string(EdiBandFor(band)) + ": the own call or locator changes (a rover): " +
                      std::to_string(count) + " logs, one for each");
  }
  // One given path can hold one log, so several groups are turned down before any writer exists.
  if (!options.Output.empty() && groups.size() > 1) {
    result.What = EdiRunResult::Outcome::BadUsage;
    result.Message = "--output: the selection makes " + std::to_string(groups.size()) +
                     " logs; leave --output out to write each beside the ADIF log";
    return result;
  }

  const auto &station = selection.StationFields();
  // A field the log lacks gives an empty text, which leaves the header key empty for the checks
  // that follow. These fields are shared by all groups; call and locator come from the group
  // instead.
  const auto stationField = [&](const char *name) -> std::string {
    const auto found = station.find(name);
    return found == station.end() ? std::string() : EdiFieldText(found->second, &transliterated);
  };
  // Holds every output open until all groups have succeeded. A return or exception before the
  // closing loop destroys the writers unclosed, and earlier files stay.
  std::vector<std::unique_ptr<LineWriter>> writers;
  std::set<std::string> names;
  for (const auto &[key, group] : groups) {
    EdiHeader header = base;
    // Sets a key only while it is empty. With the settings laid over the template in base, the
    // precedence is setting, then template, then log.
    const auto fill = [&](const char *name, const std::string &value) {
      if (header[name].empty())
        header[name] = value;
    };
    fill("PCall", EdiFieldText(group.call, &transliterated));
    fill("PWWLo", group.locator);
    fill("TName", stationField("CONTEST_ID"));
    fill("RName", stationField("MY_NAME"));
    fill("STXEq", stationField("MY_RIG"));
    fill("SRXEq", stationField("MY_RIG"));
    fill("SAnte", stationField("MY_ANTENNA"));
    fill("SPowe", stationField("TX_PWR"));
    // SAntH holds the height above ground, then the height above sea level. The leading semicolon
    // leaves the first part empty, so an altitude of 120 gives ";120".
    if (const std::string altitude = stationField("MY_ALTITUDE"); !altitude.empty())
      fill("SAntH", ";" + altitude);
    if (header["PCall"].empty() || header["PWWLo"].empty()) {
      const bool call = header["PCall"].empty();
      result.What = EdiRunResult::Outcome::MissingKey;
      result.Message = call ? "\"" + source + "\" gives no own call (PCall): give STATION_CALLSIGN in "
                                            "the log, --header FILE or --set PCall=CALL"
                            : "\"" + source + "\" gives no own locator (PWWLo): give MY_GRIDSQUARE "
                                            "in the log, --header FILE or --set PWWLo=JO62QM";
      return result;
    }
    // The header's value is tested, so a locator from the template or a setting must pass too.
    // Four characters are not enough for the station's own position.
    if (header["PWWLo"].size() != 6 || !IsLocator(header["PWWLo"])) {
      result.What = EdiRunResult::Outcome::MissingKey;
      result.Message = "the own locator (PWWLo) " + header["PWWLo"] +
                       " is no 6-character locator: give one with --set PWWLo=JO62QM";
      return result;
    }
    // Operators other than the own call: a multi-operator log.
    if (header["MOpe1"].empty() && header["MOpe2"].empty()) {
      // The set drops duplicates and sorts the operators. If either operator line is already
      // filled, this block is passed over and both stay as given.
      std::set<std::string> operators;
      for (const std::size_t i : group.qsos) {
        if (!qsos[i].Operator.empty() && qsos[i].Operator != header["PCall"])
          operators.insert(EdiFieldText(qsos[i].Operator, &transliterated));
      }
      std::string first, second;
      std::size_t n = 0;
      for (const auto &op : operators) {
        // The first line takes the larger half: with 3 operators (3 + 1) / 2 = 2, so two go to the
        // first line and one to the second. A single operator leaves the second empty.
        std::string &line = n++ < (operators.size() + 1) / 2 ? first : second;
        line += (line.empty() ? "" : ";") + op;
      }
      header["MOpe1"] = first;
      header["MOpe2"] = second;
    }
    const std::string edi(EdiBandFor(group.band));
    if (!templateBand.empty() && Adif3BandFor(templateBand) != group.band)
      notes.push_back("the template's PBand=" + templateBand + " replaced by " + edi);
    // The band always follows the group's QSOs, whatever the header held; the note above is given
    // only when the template named a different band.
    header["PBand"] = edi;

    // The locator passed is the header's, which a setting or template may have chosen over the
    // group's own, so the lines match the PWWLo written above them.
    const LogLines log = LinesOf(qsos, group.qsos, header["PWWLo"], options.Scoring,
                                 options.BandMultiplier, transliterated);
    const LogScore &score = log.Score;
    const std::vector<EdiQsoLine> &lines = log.Lines;
    if (!dateSet) {
      // Earliest and latest are searched by minute rather than taken from the ends, so no order
      // within the group is assumed. A contest over two days gives "20240504;20240505", one within
      // a day names that day twice.
      const auto first = std::min_element(group.qsos.begin(), group.qsos.end(), [&](auto a, auto b) {
        return qsos[a].Minute < qsos[b].Minute;
      });
      const auto last = std::max_element(group.qsos.begin(), group.qsos.end(), [&](auto a, auto b) {
        return qsos[a].Minute < qsos[b].Minute;
      });
      header["TDate"] = DayOf(qsos[*first].Date) + ";" + DayOf(qsos[*last].Date);
    }
    const std::string k = std::to_string(options.BandMultiplier);
    // QSO count and band multiplier: 120 QSOs at multiplier 1 give "120;1".
    header["CQSOs"] = std::to_string(score.Qsos) + ";" + k;
    header["CQSOP"] = std::to_string(score.Points);
    // After the count come the bonus for each and the multiplier. Squares, exchanges and DXCC
    // entities carry a bonus of 0 here, so their bonus totals are 0 as well.
    header["CWWLs"] = std::to_string(score.Squares) + ";0;1";
    header["CWWLB"] = "0";
    header["CExcs"] = std::to_string(score.Exchanges) + ";0;1";
    header["CExcB"] = "0";
    header["CDXCs"] = std::to_string(score.Dxccs) + ";0;1";
    header["CDXCB"] = "0";
    header["CToSc"] = std::to_string(score.Total);
    header["CODXC"] = log.BestDx;

    // Named as contest managers ask: call, band, first day.
    std::string call = header["PCall"];
    // A slash would be read as a folder separator: "CALL/P" on "144 MHz" becomes
    // "CALL-P_144MHz_20240504".
    std::replace(call.begin(), call.end(), '/', '-');
    std::string band = edi;
    std::erase(band, ' ');
    std::string name = call + "_" + band + "_" + header["TDate"].substr(0, 8);
    // Two logs of this run can share call, band and day, as with a rover. The later one adds the
    // group's locator, since the header's may be the same for all when it was set by hand.
    if (!names.insert(name).second)
      name += "_" + group.locator;
    names.insert(name);
    std::string path = options.Output;
    if (path.empty()) {
      // A log of ours from another contest that began the same day keeps its
      // file: this one takes the next free name. The same contest again
      // replaces it.
      const std::string stem = source.substr(0, FileNameStart(source)) + name;
      // Date and time of the first line identify the contest when an existing file is compared
      // with this log.
      const std::string first = lines.empty() ? std::string() : lines.front().Date + ";" + lines.front().Time;
      path = stem + ".edi";
      // Tries the plain name, then "_2", "_3" and so on, while the file there is our own log with
      // another first QSO. A foreign EDI log also ends the search, and the check below then
      // refuses it. A log without lines has nothing to compare and keeps the plain name.
      for (int k = 2; IsOwnEdiLog(path) && !first.empty() && FirstQsoOf(path) != first; ++k)
        path = stem + "_" + std::to_string(k) + ".edi";
    }
    // Another program's log is the user's work: never replaced.
    if (LooksLikeEdiLog(path) && !IsOwnEdiLog(path)) {
      result.What = EdiRunResult::Outcome::Refused;
      result.Message = "\"" + path + "\" is an EDI log that VELMORA did not write: not replaced";
      // Groups before this one have already listed their logs, but their writers are still
      // unclosed, so none of those files is in place.
      result.Logs.clear();
      return result;
    }
    writers.push_back(std::make_unique<LineWriter>());
    LineWriter &out = *writers.back();
    out.Create(path);
    WriteEdiHeader(out, header, static_cast<std::int64_t>(lines.size()));
    for (const auto &line : lines)
      out.WriteLine(FormatQsoLine(line));
    WriteEdiEnd(out, options.Version);
    result.Logs.push_back({path, static_cast<std::int64_t>(lines.size()), edi, header["PWWLo"],
                           score.Points, score.Total, score.WorkedSquares, log.BestDx});

    const std::string file = path.substr(FileNameStart(path)) + ": ";
    // The count only decides whether the note appears; the text is already complete and carries
    // its own number.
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
  if (transliterated || base.Transliterated)
    notes.push_back("text beyond ASCII written as printable ASCII");
  // Every log is ready: put them in place.
  for (auto &writer : writers)
    writer->Close();
  return result;
}

} // namespace velmora
