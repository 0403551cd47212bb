#include "conversion/run/edi_run.h"

#include "conversion/adif/adif3_band.h"
#include "conversion/adif/adif_reader.h"
#include "conversion/edi/edi_header.h"
#include "conversion/edi/edi_log.h"
#include "conversion/edi/line_reader.h"
#include "conversion/locator/locator.h"
#include "conversion/platform/line_writer.h"
#include "conversion/run/output_path.h"
#include "conversion/run/qso_selection.h"
#include "conversion/scoring/dxcc.h"
#include "conversion/text/ascii.h"
#include "conversion/text/byte_text.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace velmora {
namespace {

constexpr std::int64_t kLongestContest = 72 * 60; // minutes

int ModeCode(std::string_view mode) {
  if (mode == "SSB" || mode == "USB" || mode == "LSB")
    return 1;
  if (mode == "CW")
    return 2;
  if (mode == "AM")
    return 5;
  if (mode == "FM")
    return 6;
  if (mode == "RTTY")
    return 7;
  if (mode == "SSTV")
    return 8;
  if (mode == "ATV")
    return 9;
  return 0;
}

// A serial as EDI writes it: three digits at least; empty for none or one
// above 9999.
std::string Serial(std::string_view text) {
  const std::string_view digits = Trim(text);
  if (digits.empty() || digits.size() > 9 || !AllDigits(digits))
    return {};
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (value > 9999)
    return {};
  std::string serial = std::to_string(value);
  return std::string(serial.size() < 3 ? 3 - serial.size() : 0, '0') + serial;
}

// The received locator: its first 6 characters, or its 4 when that is all
// it holds of one; empty for text that is none.
std::string LocatorField(std::string_view grid) {
  if (grid.size() >= 6 && IsLocator(grid.substr(0, 6)))
    return std::string(grid.substr(0, 6));
  if (grid.size() >= 4 && IsLocator(grid.substr(0, 4)))
    return std::string(grid.substr(0, 4));
  return {};
}

std::string DayOf(std::string_view date) { return std::string(date.substr(0, 8)); }

// Counts of what a log's lines left empty or cut, for its notes.
struct LineNotes {
  std::int64_t badRst = 0, noNumber = 0, longExchange = 0, badLocator = 0, repeats = 0;
  std::vector<std::string> named;
};

struct Group {
  std::string band, call, locator;
  std::vector<std::size_t> qsos; // into the selection
};

int BandOrder(std::string_view band) {
  static constexpr std::string_view kOrder[] = {"6m",   "4m",     "2m",  "70cm", "23cm",
                                                "13cm", "9cm",    "6cm", "3cm",  "1.25cm",
                                                "6mm",  "4mm",    "2.5mm", "2mm", "1mm"};
  for (std::size_t i = 0; i < std::size(kOrder); ++i) {
    if (kOrder[i] == band)
      return static_cast<int>(i);
  }
  return 99;
}

std::string Field(std::string_view text, bool &transliterated) {
  std::string out;
  transliterated |= AppendPrintableAscii(Trim(text), out);
  std::replace(out.begin(), out.end(), ';', ',');
  return out;
}

// The log's QSO lines, scored; notes named records that make none.
std::vector<EdiQsoLine> LinesOf(const std::vector<SelectedQso> &all, const Group &group,
                                const EdiRunOptions &options, const std::string &ownLocator,
                                LineNotes &notes, LogScore &score, std::string &bestDx,
                                bool &transliterated) {
  std::vector<std::size_t> order = group.qsos;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return all[a].Minute < all[b].Minute; });
  std::set<std::tuple<std::string, std::string, std::int64_t>> seen;
  std::vector<EdiQsoLine> lines;
  std::vector<ScoredQso> scored;
  for (const std::size_t index : order) {
    const SelectedQso &qso = all[index];
    // Logbooks import twice: the same call, band, mode and minute once.
    if (!seen.emplace(qso.Call, qso.Mode, qso.Minute).second) {
      ++notes.repeats;
      continue;
    }
    if (qso.Call.size() < 3 || qso.Call.size() > 14) {
      notes.named.push_back("record " + std::to_string(qso.Record) + ": no line (the call " +
                            EdiFieldText(qso.Call) + " is not 3 to 14 characters)");
      continue;
    }
    EdiQsoLine line;
    line.Date = qso.Date.substr(2, 6);
    line.Time = qso.Time.substr(0, 4); // seconds cut, never rounded
    line.Call = Field(qso.Call, transliterated);
    line.ModeCode = ModeCode(qso.Mode);
    for (const auto &[rst, field] : {std::pair{&qso.RstSent, &line.RstSent},
                                     std::pair{&qso.RstReceived, &line.RstReceived}}) {
      if (rst->size() >= 2 && rst->size() <= 3)
        *field = Field(*rst, transliterated);
      else if (!rst->empty())
        ++notes.badRst;
    }
    line.NumberSent = Serial(qso.Stx);
    const bool srxIsNumber = !Serial(qso.Srx).empty();
    line.NumberReceived = srxIsNumber ? Serial(qso.Srx) : Serial(qso.SrxString);
    if (line.NumberSent.empty() || line.NumberReceived.empty())
      ++notes.noNumber;
    // Logbooks repeat the serial as the exchange: only another text is one.
    if (!qso.SrxString.empty() && Serial(qso.SrxString) != Serial(qso.Srx)) {
      line.Exchange = Field(qso.SrxString, transliterated);
      if (line.Exchange.size() > 6) {
        line.Exchange.resize(6);
        ++notes.longExchange;
      }
    }
    line.Locator = LocatorField(qso.Locator);
    if (line.Locator.empty() && !qso.Locator.empty())
      ++notes.badLocator;
    ScoredQso score;
    score.Call = line.Call;
    score.Locator = line.Locator;
    score.Exchange = line.Exchange;
    score.Dxcc = qso.Dxcc > 0 ? qso.Dxcc : DxccOf(line.Call);
    scored.push_back(std::move(score));
    lines.push_back(std::move(line));
  }
  score = ScoreLog(scored, ownLocator, options.Scoring, options.BandMultiplier);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i].Points = scored[i].Points;
    lines[i].NewExchange = scored[i].NewExchange;
    lines[i].NewWwl = scored[i].NewWwl;
    lines[i].NewDxcc = scored[i].NewDxcc;
    lines[i].Duplicate = scored[i].Duplicate;
  }
  // The farthest QSO, by the km rule's points whatever the rule.
  if (score.BestIndex >= 0) {
    const auto best = static_cast<std::size_t>(score.BestIndex);
    bestDx = lines[best].Call + ";" + lines[best].Locator + ";" + std::to_string(scored[best].Km);
  }
  return lines;
}

// "260606;1402": the date and time of an EDI log's first QSO line.
std::string FirstQsoOf(const std::string &path) {
  LineReader reader;
  reader.Open(path);
  bool records = false;
  std::string first;
  while (!reader.AtEnd() && first.empty()) {
    const std::string_view line = reader.ReadLine();
    if (records && !line.starts_with('[')) {
      const std::size_t second = line.find(';', line.find(';') + 1);
      first.assign(line.substr(0, second));
    }
    records = records || line.starts_with("[QSORecords");
  }
  reader.Close();
  return first;
}

std::string Plural(std::int64_t n, const char *one, const char *many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::optional<std::int64_t> ParseUtcMoment(const std::string &text, bool *wholeDay) {
  // YYYY-MM-DD or YYYY-MM-DDTHH:MM
  const bool dayOnly = text.size() == 10;
  if (!dayOnly && !(text.size() == 16 && (text[10] == 'T' || text[10] == ' ') && text[13] == ':'))
    return std::nullopt;
  if (text[4] != '-' || text[7] != '-')
    return std::nullopt;
  std::string date = text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
  std::string time = dayOnly ? "0000" : text.substr(11, 2) + text.substr(14, 2);
  if (!AllDigits(date) || !AllDigits(time))
    return std::nullopt;
  const int year = std::stoi(date.substr(0, 4)), month = std::stoi(date.substr(4, 2)),
            day = std::stoi(date.substr(6, 2)), hour = std::stoi(time.substr(0, 2)),
            minute = std::stoi(time.substr(2, 2));
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59)
    return std::nullopt;
  if (wholeDay)
    *wholeDay = dayOnly;
  // Days from 1970 by the civil calendar.
  const int y = year - (month <= 2);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
  return days * 1440 + hour * 60 + minute;
}

EdiRunResult RunEdiConversion(const EdiRunOptions &options) {
  EdiRunResult result;
  const std::string &source = options.SourceFile;
  std::vector<std::string> &notes = result.Notes;
  bool transliterated = false;

  EdiHeader base;
  if (!options.HeaderFile.empty()) {
    base = ReadEdiHeaderTemplate(options.HeaderFile);
    if (!base["TDate"].empty()) {
      notes.push_back("the template's TDate (" + base["TDate"] +
                      ") dropped: each log takes its QSOs' days");
      base["TDate"].clear();
    }
  }
  const std::string templateBand = base["PBand"];
  bool dateSet = false;
  for (const auto &[key, value] : options.Settings) {
    base.Set(key, value);
    dateSet |= EdiHeader::KeyIndex(key) == EdiHeader::KeyIndex("TDate");
  }

  QsoSelection selection({options.From, options.To, options.ContestId, options.WithEme});
  AdifReader reader;
  reader.Open(source);
  AdifRecord record;
  while (reader.Next(record))
    selection.Add(record);
  reader.Close();
  if (!reader.SawField()) {
    result.What = EdiRunResult::Outcome::Refused;
    result.Message = "\"" + source + "\" is not an ADIF log: it holds no ADIF field.";
    return result;
  }
  if (selection.OnVhf() == 0) {
    result.What = EdiRunResult::Outcome::Refused;
    result.Message = "\"" + source + "\" holds no QSO on 50 MHz and up.";
    return result;
  }
  std::vector<SelectedQso> &qsos = selection.Qsos();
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
  if (!options.From && !options.To && periods.back().Last - periods.front().First > kLongestContest) {
    result.What = EdiRunResult::Outcome::Refused;
    result.Message = "\"" + source + "\" holds QSOs from " + MinuteText(periods.front().First) +
                     " to " + MinuteText(periods.back().Last) +
                     " UTC, more than one contest: choose one with --from and --to, or "
                     "--contest-id. The periods:";
    for (const auto &period : periods) {
      std::string line = MinuteText(period.First) + " to " + MinuteText(period.Last) + " UTC:";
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
  notes.insert(notes.end(), reader.Notes().begin(), reader.Notes().end());
  const auto selectionNotes = selection.Notes();
  notes.insert(notes.end(), selectionNotes.begin(), selectionNotes.end());

  // One log per band, own call and own locator.
  std::map<std::tuple<int, std::string, std::string>, Group> groups;
  for (std::size_t i = 0; i < qsos.size(); ++i) {
    Group &group = groups[{BandOrder(qsos[i].Band), qsos[i].StationCall, qsos[i].OwnLocator}];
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
  if (!options.Output.empty() && groups.size() > 1) {
    result.What = EdiRunResult::Outcome::BadUsage;
    result.Message = "--output: the selection makes " + std::to_string(groups.size()) +
                     " logs; leave --output out to write each beside the ADIF log";
    return result;
  }

  const auto &station = selection.StationFields();
  const auto stationField = [&](const char *name) -> std::string {
    const auto found = station.find(name);
    return found == station.end() ? std::string() : Field(found->second, transliterated);
  };
  std::vector<std::unique_ptr<LineWriter>> writers;
  std::set<std::string> names;
  for (const auto &[key, group] : groups) {
    EdiHeader header = base;
    const auto fill = [&](const char *name, const std::string &value) {
      if (header[name].empty())
        header[name] = value;
    };
    fill("PCall", Field(group.call, transliterated));
    fill("PWWLo", group.locator);
    fill("TName", stationField("CONTEST_ID"));
    fill("RName", stationField("MY_NAME"));
    fill("STXEq", stationField("MY_RIG"));
    fill("SRXEq", stationField("MY_RIG"));
    fill("SAnte", stationField("MY_ANTENNA"));
    fill("SPowe", stationField("TX_PWR"));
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
    if (header["PWWLo"].size() != 6 || !IsLocator(header["PWWLo"])) {
      result.What = EdiRunResult::Outcome::MissingKey;
      result.Message = "the own locator (PWWLo) " + header["PWWLo"] +
                       " is no 6-character locator: give one with --set PWWLo=JO62QM";
      return result;
    }
    // Operators other than the own call: a multi-operator log.
    if (header["MOpe1"].empty() && header["MOpe2"].empty()) {
      std::set<std::string> operators;
      for (const std::size_t i : group.qsos) {
        if (!qsos[i].Operator.empty() && qsos[i].Operator != header["PCall"])
          operators.insert(Field(qsos[i].Operator, transliterated));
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
    const std::string edi(EdiBandFor(group.band));
    if (!templateBand.empty() && Adif3BandFor(templateBand) != group.band)
      notes.push_back("the template's PBand=" + templateBand + " replaced by " + edi);
    header["PBand"] = edi;

    LineNotes lineNotes;
    LogScore score;
    std::string best;
    auto lines =
        LinesOf(qsos, group, options, header["PWWLo"], lineNotes, score, best, transliterated);
    if (!dateSet) {
      const auto first = std::min_element(group.qsos.begin(), group.qsos.end(), [&](auto a, auto b) {
        return qsos[a].Minute < qsos[b].Minute;
      });
      const auto last = std::max_element(group.qsos.begin(), group.qsos.end(), [&](auto a, auto b) {
        return qsos[a].Minute < qsos[b].Minute;
      });
      header["TDate"] = DayOf(qsos[*first].Date) + ";" + DayOf(qsos[*last].Date);
    }
    const std::string k = std::to_string(options.BandMultiplier);
    header["CQSOs"] = std::to_string(score.Qsos) + ";" + k;
    header["CQSOP"] = std::to_string(score.Points);
    header["CWWLs"] = std::to_string(score.Squares) + ";0;1";
    header["CWWLB"] = "0";
    header["CExcs"] = std::to_string(score.Exchanges) + ";0;1";
    header["CExcB"] = "0";
    header["CDXCs"] = std::to_string(score.Dxccs) + ";0;1";
    header["CDXCB"] = "0";
    header["CToSc"] = std::to_string(score.Total);
    header["CODXC"] = best;

    // Named as contest managers ask: call, band, first day.
    std::string call = header["PCall"];
    std::replace(call.begin(), call.end(), '/', '-');
    std::string band = edi;
    std::erase(band, ' ');
    std::string name = call + "_" + band + "_" + header["TDate"].substr(0, 8);
    if (!names.insert(name).second)
      name += "_" + group.locator;
    names.insert(name);
    std::string path = options.Output;
    if (path.empty()) {
      // A log of ours from another contest that began the same day keeps its
      // file: this one takes the next free name. The same contest again
      // replaces it.
      const std::string stem = source.substr(0, FileNameStart(source)) + name;
      const std::string first = lines.empty() ? std::string() : lines.front().Date + ";" + lines.front().Time;
      path = stem + ".edi";
      for (int k = 2; IsOwnEdiLog(path) && !first.empty() && FirstQsoOf(path) != first; ++k)
        path = stem + "_" + std::to_string(k) + ".edi";
    }
    // Another program's log is the user's work: never replaced.
    if (LooksLikeEdiLog(path) && !IsOwnEdiLog(path)) {
      result.What = EdiRunResult::Outcome::Refused;
      result.Message = "\"" + path + "\" is an EDI log that VELMORA did not write: not replaced";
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
    result.Logs.push_back({path, static_cast<std::int64_t>(lines.size())});

    const std::string log = path.substr(FileNameStart(path)) + ": ";
    const auto say = [&](std::int64_t n, const std::string &text) {
      if (n > 0)
        notes.push_back(log + text);
    };
    say(lineNotes.repeats, Plural(lineNotes.repeats, "repeated record", "repeated records") +
                               " (same call, band, mode and minute) dropped");
    for (const auto &named : lineNotes.named)
      notes.push_back(log + named);
    say(score.FourCharacterLocators,
        Plural(score.FourCharacterLocators, "QSO", "QSOs") +
            " with a 4-character locator score 0: a contact needs 6 (--scoring mgm scores them)");
    say(score.NoLocators, Plural(score.NoLocators, "QSO", "QSOs") + " without a locator score 0");
    say(lineNotes.badLocator, Plural(lineNotes.badLocator, "locator", "locators") +
                                  " that are none left empty");
    say(lineNotes.badRst, Plural(lineNotes.badRst, "report", "reports") +
                              " not of 2 or 3 characters left empty");
    say(lineNotes.noNumber, Plural(lineNotes.noNumber, "QSO", "QSOs") +
                                " without a serial of at most 9999 sent or received: left empty");
    say(lineNotes.longExchange, Plural(lineNotes.longExchange, "exchange", "exchanges") +
                                    " cut to 6 characters");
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
