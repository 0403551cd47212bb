// The header checked as robots and managers read it: the own call and
// locator, the contest's days, the band, what a manager wants to know, the
// keys themselves; and the claimed totals read for comparing.

#include "conversion/check/check_parts.h"

#include "conversion/edi/edi_header.h"
#include "conversion/edi/edi_log.h"
#include "conversion/edi/header_checks.h"
#include "conversion/locator/locator.h"
#include "conversion/text/byte_text.h"
#include "conversion/to_edi/qso_selection.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace velmora::check {
namespace {

// The whole trimmed text has to be one integer: " 42 " gives 42, while "", "42x", "+42" and a
// value too large for 64 bits give nullopt.
std::optional<std::int64_t> Number(std::string_view text) {
  text = Trim(text);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

// The fields of a composite value ("8;1"), a field a ";".
std::vector<std::string_view> Fields(std::string_view value) {
  // There is always at least one field, even for an empty value, so callers may use parts[0]
  // unchecked. The fields are views into value and must not outlive its text.
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    // Without a further ";" end is npos, and the oversized count is cut by substr to the rest of
    // the text. "8;1" gives "8" and "1", and "8;" gives "8" and an empty field.
    const std::size_t end = value.find(';', start);
    fields.push_back(value.substr(start, end - start));
    if (end == std::string_view::npos)
      return fields;
    start = end + 1;
  }
}

// "20260606" as the minute its day begins.
std::optional<std::int64_t> DayStart(std::string_view day) {
  // The length is tested before the text is cut at fixed places, which turns "20260606" into
  // "2026-06-06T00:00".
  if (day.size() != 8 || !AllDigits(day))
    return std::nullopt;
  return ParseUtcMoment(std::string(day.substr(0, 4)) + "-" + std::string(day.substr(4, 2)) + "-" +
                        std::string(day.substr(6, 2)) + "T00:00");
}

// The header's keys by the format's own spelling, each with its line and value. Building it
// already adds the notes on unknown, misspelt and repeated keys to the log, so it is built once
// per check, ahead of the checks that look keys up.
class Header {
public:
  Header(const RawLog &raw, CheckedLog &log) : log_(log) {
    for (const RawLog::Key &key : raw.Keys)
      Take(key);
  }

  // The pointer leads into the map and holds as long as this object does. The line is written only
  // when the key is found, which is why LineOf gives 0 for a missing key.
  const std::string *Value(std::string_view key, std::int64_t *line = nullptr) const {
    const auto found = values_.find(std::string(key));
    if (found == values_.end())
      return nullptr;
    if (line)
      *line = found->second.first;
    return &found->second.second;
  }
  std::int64_t LineOf(std::string_view key) const {
    std::int64_t line = 0;
    Value(key, &line);
    return line;
  }
  std::int64_t End() const { return end_; }

private:
  // A key in its spelling, once; what is not one is said.
  void Take(const RawLog::Key &key) {
    // Set before the key is looked up, so that an unknown key also moves the end of the header.
    end_ = key.Line;
    const auto index = EdiHeader::KeyIndex(key.Name);
    if (!index) {
      Add(log_, Severity::Note, key.Line, key.Name, Quoted(key.Name) + " is no key of the format", "unknown-key");
      return;
    }
    const std::string name(kEdiHeaderKeys[*index]);
    if (key.Name != name)
      Add(log_, Severity::Note, key.Line, name, key.Name + " is written " + name + " in the format", "key-case");
    if (values_.count(name))
      Add(log_, Severity::Note, key.Line, name,
          name + " is given twice (also on line " + std::to_string(values_[name].first) + "): robots take the last",
          "key-twice");
    values_[name] = {key.Line, key.Value};
  }

  CheckedLog &log_;
  std::map<std::string, std::pair<std::int64_t, std::string>> values_;
  std::int64_t end_ = 0;
};

// Facts are filled only from values that pass: after a refusal OwnCall, OwnBase or OwnLocator
// stays as it was. log.Call takes the call as the log spells it, even a refused one, whereas
// OwnCall is in capitals.
void CheckOwnStation(const Header &header, std::int64_t first, CheckedLog &log, HeaderFacts &facts) {
  const std::string *call = header.Value("PCall");
  if (call == nullptr || Trim(*call).empty()) {
    Add(log, Severity::Refused, call ? header.LineOf("PCall") : first, "PCall", "no own call: robots refuse the log",
        "own-call");
  } else if (const auto problem = ValueProblem(ValueCheck::Call, *call)) {
    Add(log, Severity::Refused, header.LineOf("PCall"), "PCall", Quoted(*call) + ": " + *problem, "own-call");
  } else {
    facts.OwnCall = Upper(Trim(*call));
    facts.OwnBase = std::string(BaseCall(facts.OwnCall));
  }
  log.Call = call ? std::string(Trim(*call)) : std::string();
  const std::string *locator = header.Value("PWWLo");
  const std::string own = locator ? Upper(Trim(*locator)) : std::string();
  // Exactly six characters are wanted, so a shorter one such as "JO62" is refused too. Case and
  // surrounding spaces don't matter, as own is already trimmed and in capitals.
  if (own.size() == 6 && IsLocator(own))
    facts.OwnLocator = own;
  else
    Add(log, Severity::Refused, locator ? header.LineOf("PWWLo") : first, "PWWLo",
        own.empty() ? "no own locator: robots refuse the log, and no QSO can be scored"
                    : Quoted(own) + " is no 6-character locator: robots refuse the log",
        "own-locator");
}

void CheckDaysAndBand(const Header &header, std::int64_t first, CheckedLog &log, HeaderFacts &facts) {
  if (const std::string *days = header.Value("TDate"); days == nullptr || Trim(*days).empty()) {
    Add(log, Severity::Note, first, "TDate", "no TDate: the contest's days are not said", "days");
  } else {
    const auto parts = Fields(Trim(*days));
    facts.FirstDay = DayStart(parts[0]);
    // A single day stands for both ends, so "20260606" checks as a period of one day and gets only
    // the note further down.
    facts.LastDay = DayStart(parts.size() > 1 ? parts[1] : parts[0]);
    // Both days are known to be present before they are compared. "20260607;20260606" fails for
    // its order, and a third field fails whatever it holds.
    if (!facts.FirstDay || !facts.LastDay || parts.size() > 2 || *facts.LastDay < *facts.FirstDay) {
      Add(log, Severity::Note, header.LineOf("TDate"), "TDate",
          Quoted(*days) + " is no YYYYMMDD;YYYYMMDD: the QSOs' days are not checked", "days");
      // Both are cleared together, so that one readable day is never left without the other.
      facts.FirstDay = facts.LastDay = std::nullopt;
    } else if (parts.size() == 1) {
      Add(log, Severity::Note, header.LineOf("TDate"), "TDate",
          "one day, " + std::string(parts[0]) + ", where the format wants the first and the last (" +
              std::string(parts[0]) + ";" + std::string(parts[0]) + ")",
          "days");
    }
  }
  const std::string *band = header.Value("PBand");
  const std::string_view canonical = band ? CanonicalEdiBand(*band) : std::string_view();
  // A band that isn't recognised is still kept as the log writes it, and an empty text stands for
  // a missing key.
  log.Band = canonical.empty() ? (band ? *band : std::string()) : std::string(canonical);
  if (canonical.empty())
    Add(log, Severity::Refused, band ? header.LineOf("PBand") : first, "PBand",
        band ? Quoted(*band) + " is no band a robot can read" : "no PBand: robots refuse the log", "band");
  else if (*band != canonical)
    Add(log, Severity::Note, header.LineOf("PBand"), "PBand",
        Quoted(*band) + " is read as " + std::string(canonical) + ", the format's name for the band", "band");
}

// What a manager wants to know of the entrant: notes, as robots take the log without.
void CheckEntrant(const Header &header, std::int64_t first, CheckedLog &log) {
  static constexpr const char *kWanted[][2] = {{"TName", "no contest name"}, {"RName", "no operator's name"},
                                               {"RCall", "no operator's call"}, {"RHBBS", "no e-mail address"},
                                               {"RAdr1", "no address"}};
  // A key that is there but blank is reported on its own line, a missing one at the line passed as
  // first.
  for (const auto &[key, what] : kWanted) {
    const std::string *value = header.Value(key);
    if (value == nullptr || Trim(*value).empty())
      Add(log, Severity::Note, value ? header.LineOf(key) : first, key,
          std::string(what) + ": contest managers ask for it", "entrant");
  }
  const std::string *section = header.Value("PSect");
  const std::string text = section ? Upper(Trim(*section)) : std::string();
  if (text.empty())
    Add(log, Severity::Note, section ? header.LineOf("PSect") : first, "PSect",
        "no section: robots file the log where they guess", "section");
  else if (text[0] != 'S' && text[0] != 'M')
    Add(log, Severity::Note, header.LineOf("PSect"), "PSect",
        Quoted(*section) + " reads as neither single nor multi operator (robots read the first letter)", "section");
}

// The claimed totals, as the format's keys hold them.
void ReadClaims(const Header &header, CheckedLog &log, HeaderFacts &facts) {
  CheckTotals &claimed = log.Claimed;
  // Reads one field of a key's value. A missing key, too few fields and a text that is no number
  // all give nullopt, so a claim that can't be read stays apart from a claim of 0.
  const auto field = [&](const char *key, std::size_t index) -> std::optional<std::int64_t> {
    const std::string *value = header.Value(key);
    if (value == nullptr)
      return std::nullopt;
    std::string text = *value;
    // "120,1" is read as "120;1", giving 120 QSOs and multiplier 1. This is done for CQSOs alone,
    // and only if no ";" is present; elsewhere a comma makes the field unreadable.
    if (std::string_view(key) == "CQSOs" && text.find(';') == std::string::npos && text.find(',') != std::string::npos) {
      // CQSOs is read twice, for fields 0 and 1, and the note must appear once.
      if (index == 0)
        Add(log, Severity::Note, header.LineOf(key), key, Quoted(text) + " has \",\" where the format has \";\"",
            "claims");
      std::replace(text.begin(), text.end(), ',', ';');
    }
    // The parts are views into the local copy, so they are turned into a number before the lambda
    // returns.
    const auto parts = Fields(text);
    return index < parts.size() ? Number(parts[index]) : std::nullopt;
  };
  claimed.Qsos = field("CQSOs", 0);
  claimed.BandMultiplier = field("CQSOs", 1);
  claimed.Points = field("CQSOP", 0);
  claimed.Squares = field("CWWLs", 0);
  claimed.SquareBonus = field("CWWLB", 0);
  claimed.Exchanges = field("CExcs", 0);
  claimed.ExchangeBonus = field("CExcB", 0);
  claimed.Dxccs = field("CDXCs", 0);
  claimed.DxccBonus = field("CDXCB", 0);
  claimed.Total = field("CToSc", 0);
  // Bonuses that are absent or unreadable count as 0, but the multiplier stays empty, so that its
  // absence can still be told from a value. "10;500;2" gives 10 squares, a bonus of 500 and
  // multiplier 2.
  facts.SquareBonus = field("CWWLs", 1).value_or(0);
  facts.SquareMultiplier = field("CWWLs", 2);
  facts.ExchangeBonus = field("CExcs", 1).value_or(0);
  facts.DxccBonus = field("CDXCs", 1).value_or(0);
  if (const std::string *odx = header.Value("CODXC"))
    log.OdxClaimed = *odx;
}

} // namespace

// Runs the header checks in turn, collecting findings and claims in log and returning the facts
// drawn from the header. The section is looked up again at the end, since CheckEntrant only
// reports on it.
HeaderFacts CheckHeader(const RawLog &raw, CheckedLog &log) {
  HeaderFacts facts;
  const Header header(raw, log);
  // A key that is missing is said where the header ends.
  const std::int64_t first = raw.RecordsLine > 0 ? raw.RecordsLine : std::max(header.End(), raw.FirstLine);
  CheckOwnStation(header, first, log, facts);
  CheckDaysAndBand(header, first, log, facts);
  CheckEntrant(header, first, log);
  ReadClaims(header, log, facts);
  const std::string *section = header.Value("PSect");
  facts.SixHours = section != nullptr && IsSixHourSection(*section);
  facts.Section = section ? std::string(Trim(*section)) : std::string();
  return facts;
}

} // namespace velmora::check
