// The QSO lines checked as robots read them: 15 fields, a real date and
// time, the mode code, the reports, the serials, the locator, the flags;
// and the count the records line claims.

#include "conversion/check/check_parts.h"

#include "conversion/edi/header.h"
#include "conversion/edi/header_checks.h"
#include "conversion/locator/locator.h"
#include "conversion/text/byte_text.h"
#include "conversion/to_edi/qso_selection.h"

#include <charconv>

namespace velmora::check {
namespace {

// Takes the QSO lines one at a time, cuts each at its semicolons and turns the pieces into a
// QsoRead for the scoring, with findings written into the log. The field count is settled first,
// as everything after it picks fields by index from views the checker shares; these point into the
// caller's line and hold no longer than it. A false result keeps a line out of the scoring. The
// records line, the remarks and the end mark are judged apart, from a log's finished counts.
constexpr std::size_t kFields = 15;

// A field without the blanks around it (as Trim); most have none.
std::string_view Trimmed(const char *begin, const char *end) {
  // The cast matters where char is signed: a byte from 0x80 up would be negative there and pass
  // for a blank.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (begin != end && blank(*begin))
    ++begin;
  while (end != begin && blank(end[-1]))
    --end;
  return {begin, static_cast<std::size_t>(end - begin)};
}

// Splits into fields (trimmed), reusing fields' storage: one pass over the
// line's bytes, as its fields are short.
void Split(std::string_view line, std::vector<std::string_view> &fields) {
  fields.clear();
  const char *start = line.data(), *const end = line.data() + line.size();
  // Each semicolon closes a field and the push after the loop adds the last: 14 semicolons give 15
  // fields, "a;;b" gives "a", "" and "b", and an empty line gives one empty field.
  for (const char *at = start; at != end; ++at) {
    if (*at == ';') {
      fields.push_back(Trimmed(start, at));
      start = at + 1;
    }
  }
  fields.push_back(Trimmed(start, end));
}

// The field in capitals, in the storage target already has.
void UpperInto(std::string_view field, std::string &target) {
  target.assign(field);
  UpperCaseInPlace(target);
}

bool Digits(std::string_view text, std::size_t size) { return text.size() == size && AllDigits(text); }

// Looks at the first two characters alone, unchecked: the callers make sure by Digits that they
// are there.
int Two(std::string_view text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

// The days from 1970-01-01 to a day of the Gregorian calendar (per line: no text to parse).
std::int64_t DaysSince1970(int year, int month, int day) {
  // The year is taken to begin in March, so January and February are months 10 and 11 of the year
  // before and a leap day comes last. For 2024-05-03: era 5, year 24 of it, day 63 of that year,
  // day 8829 of the era, and 730485 + 8829 - 719468 = 19846.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t ofEra = year - era * 400;
  const std::int64_t ofYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t ofCycle = ofEra * 365 + ofEra / 4 - ofEra / 100 + ofYear;
  return era * 146097 + ofCycle - 719468;
}

} // namespace

bool LineChecker::Check(std::int64_t number, std::string_view text, QsoRead &qso) {
  Split(text, fields_);
  line_ = number;
  // A semicolon after the last flag makes this 16th field. It is refused and then dropped, so that
  // the rest is still read as 15 fields; with any other count an index would not tell its field,
  // and the check stops.
  if (fields_.size() == kFields + 1 && fields_.back().empty()) {
    Say(Severity::Refused, "line", "a 16th field, an empty one after the flags: a robot refuses every such line",
        "fields");
    fields_.pop_back();
  } else if (fields_.size() != kFields) {
    Say(Severity::Refused, "line", std::to_string(fields_.size()) + " fields where the format has 15", "fields");
    return false;
  }
  Length(text);
  qso.Line = number;
  // Cleared since qso is reused from line to line and Points leaves it alone when the text is no
  // number.
  qso.ClaimedPoints = 0;
  // The result is kept, not acted on at once, so that a line with a bad date still has its other
  // fields checked. qso.Minute is set only when this is true.
  const bool timed = Moment(qso);
  Fields(qso);
  if (!timed)
    return false;
  if (!WithinTheDays(qso.Minute)) {
    if (options_.KeepScores)
      log_.Scores.push_back({number, 0, false, false, false, false, true});
    if (qso.ClaimedPoints > 0)
      Say(Severity::Points, "date",
          "outside the contest's days: scores 0, not the " + std::to_string(qso.ClaimedPoints) + " claimed",
          "outside");
    return false;
  }
  return true;
}

// The format's line is at most 75 characters: 61 of fields and 14 separators.
void LineChecker::Length(std::string_view text) {
  const std::size_t length = Trim(text).size();
  if (length <= 75)
    return;
  static constexpr struct {
    std::size_t field, most;
    const char *what;
  } kLongest[] = {{2, 14, "the call"}, {8, 6, "the exchange"}, {10, 6, "the points"}};
  std::string beyond;
  // Names the fields too long by themselves; a line may pass 75 through others and then none is
  // named. A call of 16 characters adds ": the call 16 (at most 14)".
  for (const auto &[field, most, what] : kLongest) {
    if (fields_[field].size() > most)
      beyond += std::string(beyond.empty() ? ": " : ", ") + what + " " + std::to_string(fields_[field].size()) +
                " (at most " + std::to_string(most) + ")";
  }
  Say(Severity::Note, "line",
      std::to_string(length) + " characters, beyond the format's 75 a line" + beyond,
      "length");
}

void LineChecker::Say(Severity level, const char *key, std::string text, const char *kind) {
  Add(log_, level, line_, key, std::move(text), kind);
}

  // The date (YYMMDD) and time (HHMM): refused where either is none.
bool LineChecker::Moment(QsoRead &qso) {
  const std::string_view date = fields_[0], time = fields_[1];
  // Digits goes first, as Two and substr need all six characters. The year falls in 2000 to 2099:
  // "990101" is read as 2099.
  const bool day = Digits(date, 6) && IsCalendarDay(2000 + Two(date), Two(date.substr(2)), Two(date.substr(4)));
  const bool minute = Digits(time, 4) && Two(time) < 24 && Two(time.substr(2)) < 60;
  if (!day)
    Say(Severity::Refused, "date",
        Quoted(date) + " is no date as YYMMDD" +
            (date.size() == 8 && AllDigits(date) ? " (8 digits: the year in 2)" : ""),
        "date");
  if (!minute)
    Say(Severity::Refused, "time", Quoted(time) + " is no time as HHMM", "time");
  if (!day || !minute)
    return false;
  // For 240503 at 1405: day 19846, hour 476318, minute 28579085 since 1970.
  qso.Minute = (DaysSince1970(2000 + Two(date), Two(date.substr(2)), Two(date.substr(4))) * 24 + Two(time)) * 60 +
               Two(time.substr(2));
  return true;
}

bool LineChecker::WithinTheDays(std::int64_t minute) const {
  // One limit in the options is enough to set the header's days aside; the side without a limit is
  // then open. To is the first minute outside.
  if (options_.From || options_.To)
    return (!options_.From || minute >= *options_.From) && (!options_.To || minute < *options_.To);
  // LastDay is the start of its day, so 1440 minutes more take in all of it. It must be set
  // whenever FirstDay is; without FirstDay every minute counts.
  return !facts_.FirstDay || (minute >= *facts_.FirstDay && minute < *facts_.LastDay + 1440);
}

void LineChecker::Fields(QsoRead &qso) {
  UpperInto(fields_[2], qso.Call);
  if (qso.Call.empty())
    Say(Severity::Refused, "call", "no call", "call");
  else if (!facts_.OwnCall.empty() && BaseCall(qso.Call) == facts_.OwnBase)
    Say(Severity::Note, "call", "the own call, " + qso.Call + ", worked", "own-call-worked");
  const std::string_view mode = fields_[3];
  if (!mode.empty() && !Digits(mode, 1))
    Say(Severity::Refused, "mode", Quoted(mode) + " is no mode code (0 to 9, or none)", "mode");
  Report(fields_[4], "sent-rst");
  Report(fields_[6], "received-rst");
  Serial(fields_[5], "sent-number");
  Serial(fields_[7], "received-number");
  UpperInto(fields_[8], qso.Exchange);
  Locator(qso);
  Points(qso);
  qso.NewExchange = IsFlag(fields_[11], 'N');
  qso.NewWwl = IsFlag(fields_[12], 'N');
  qso.NewDxcc = IsFlag(fields_[13], 'N');
  qso.Duplicate = IsFlag(fields_[14], 'D');
}

  // 2 or 3 characters: readability, strength, and a tone or A, S, M.
void LineChecker::Report(std::string_view report, const char *key) {
  // "59", "599" and "59a" are sound, "5" and "59X" are not. The size is tested before report[2] is
  // touched.
  const bool sound = (report.size() == 2 || report.size() == 3) && AllDigits(report.substr(0, 2)) &&
                     (report.size() == 2 || std::string_view("0123456789AaSsMm").find(report[2]) !=
                                                std::string_view::npos);
  if (!report.empty() && !sound)
    Say(Severity::Note, key, Quoted(report) + " is no report of 2 or 3 characters", "report");
}

  // None (where the contest exchanges none), or 3 or 4 digits zero-padded.
void LineChecker::Serial(std::string_view serial, const char *key) {
  if (serial.empty() || ((serial.size() == 3 || serial.size() == 4) && AllDigits(serial)))
    return;
  // "7" is answered with the padded "007", while "12345" and "12A" get the plain text.
  Say(Severity::Note, key,
      AllDigits(serial) && serial.size() < 3 ? Quoted(serial) + " is not padded to 3 digits (" +
                                                    std::string(3 - serial.size(), '0') + std::string(serial) + ")"
                                              : Quoted(serial) + " is no serial of 3 or 4 digits",
      "serial");
}

void LineChecker::Locator(QsoRead &qso) {
  UpperInto(fields_[9], qso.Locator);
  if ((qso.Locator.size() == 6 || qso.Locator.size() == 4) && IsLocator(qso.Locator))
    return;
  if (!qso.Locator.empty())
    Say(Severity::Note, "locator", Quoted(qso.Locator) + " is no locator: the QSO scores 0", "locator");
  // Cleared after the finding has quoted it: the scoring takes an empty locator for none.
  qso.Locator.clear();
}

void LineChecker::Points(QsoRead &qso) {
  const std::string_view points = fields_[10];
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(points.data(), points.data() + points.size(), value);
  // The whole field has to be read: "12a" parses as 12 but stops early and is noted. An empty
  // field leaves value at 0 and so claims 0 points.
  if (!points.empty() && (error != std::errc() || end != points.data() + points.size()))
    Say(Severity::Note, "points", Quoted(points) + " is no number of points", "points-text");
  else
    qso.ClaimedPoints = value;
}

void CheckRecords(const RawLog &raw, CheckedLog &log) {
  log.QsoLines = raw.QsoLines;
  // Without a records line there is no line to point at, so the finding stands on the log's first.
  if (raw.RecordsLine == 0) {
    Add(log, Severity::Refused, raw.FirstLine, "QSORecords", "no [QSORecords;N] line: robots find no QSOs", "records");
  } else if (const auto count = ParseRecordCount(raw.RecordsText); !count || *count != log.QsoLines) {
    Add(log, Severity::Refused, raw.RecordsLine, "QSORecords",
        raw.RecordsText + " where the log holds " + std::to_string(log.QsoLines) +
            (log.QsoLines == 1 ? " QSO line" : " QSO lines"),
        "records");
  }
  if (!raw.Remarked && raw.RecordsLine != 0)
    Add(log, Severity::Note, raw.RecordsLine, "line",
        "no [Remarks] line before the QSOs: the format has one, robots read the log without", "remarks");
  if (!raw.Ended)
    Add(log, Severity::Note, raw.QsoLines == 0 ? raw.RecordsLine : raw.LastQsoLine, "line",
        "no [END; line after the QSOs: robots read to the end of the file", "end");
}

} // namespace velmora::check
