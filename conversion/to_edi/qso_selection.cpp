/*
 * Sorts the records of an ADIF log into QSOs kept for EDI logs and tallies of those left out. Add
 * runs each record through a chain of tests that ends at the first one it fails, so a record is
 * left out for one reason, and what passes all of them is stored as a SelectedQso. Append joins
 * the selection of a later stretch of the same file to this one, and gives the right result when
 * both used the same filter and are joined in file order. Periods, LeftOutReasons and Notes then
 * read the stored QSOs and tallies without changing them.
 */
#include "conversion/to_edi/qso_selection.h"

#include "conversion/adif/adif3_band.h"
#include "conversion/adif/adif_reader.h"
#include "conversion/edi/edi_log.h"
#include "conversion/edi/header_checks.h"
#include "conversion/locator/locator.h"
#include "conversion/text/byte_text.h"
#include "conversion/to_edi/over_the_air.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace velmora {
namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, so that a leap day falls at a year's end and shifts no later
  // month: January and February belong to the year before.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yoe = static_cast<unsigned>(year - era * 400);
  // The month becomes 0 for March up to 11 for February, and (153 * m + 2) / 5 gives the days
  // before it: 0, 31, 61, 92 and so on.
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years of 146097 days. 1970-01-01 has era 4, year 369 of it and day 306 of that
  // year, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Reads the leading digits and ignores what follows; empty text, text that starts with no number
// and a number too large for an int all give 0.
int Number(std::string_view digits) {
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// The minute of a QSO_DATE and TIME_ON; nothing when either is none.
std::optional<std::int64_t> MinuteOf(std::string_view date, std::string_view time) {
  // The lengths and digits are checked first, as the fixed positions cut out below rely on them.
  if (date.size() != 8 || !AllDigits(date) || (time.size() != 4 && time.size() != 6) ||
      !AllDigits(time))
    return std::nullopt;
  const int month = Number(date.substr(4, 2)), day = Number(date.substr(6, 2));
  const int hour = Number(time.substr(0, 2)), minute = Number(time.substr(2, 2));
  const int year = Number(date.substr(0, 4));
  if (!IsCalendarDay(year, month, day) || hour > 23 || minute > 59)
    return std::nullopt;
  // Seconds are dropped: 19700102 with 013059 is 1 * 1440 + 1 * 60 + 30 = 1530.
  return DaysFromCivil(year, static_cast<unsigned>(month),
                       static_cast<unsigned>(day)) * 1440 + hour * 60 + minute;
}

std::string Upper(std::string_view text) {
  std::string upper(Trim(text));
  UpperCaseInPlace(upper);
  return upper;
}

// A call in capitals, its slashed zeros (Ø, ø: in UTF-8 or one byte of
// Latin-1) made the digit they stand for.
std::string CallText(std::string_view text) {
  // The text is rewritten in place: the write position never passes the read position, since a
  // character takes up as many bytes as before or fewer.
  std::string call = Upper(text);
  std::size_t to = 0;
  for (std::size_t i = 0; i < call.size(); ++i) {
    const auto c = static_cast<unsigned char>(call[i]);
    const auto next = i + 1 < call.size() ? static_cast<unsigned char>(call[i + 1]) : 0;
    if (c == 0xC3 && (next == 0x98 || next == 0xB8)) {
      call[to++] = '0';
      // The two bytes of the UTF-8 letter become one digit, so the second is skipped.
      ++i;
    } else if ((c == 0xD8 || c == 0xF8) && (next & 0xC0) != 0x80) {
      // A D8 or F8 followed by a continuation byte (80 to BF) is taken as part of a multi-byte
      // character and left alone. At the end of the call, next is 0 and the byte counts as
      // Latin-1.
      call[to++] = '0';
    } else {
      call[to++] = call[i];
    }
  }
  // Cuts off the bytes left over from shortened letters: O, Z, C3, 98, A are five bytes and end as
  // the four of OZ0A.
  call.resize(to);
  return call;
}

// A satellite QSO, also where PROP_MODE is missing or misspelt ("Satellit"):
// the satellite's name or mode tells it.
bool ViaSatellite(const AdifRecord &record, std::string_view propagation) {
  // The propagation is compared in capitals, so the caller has to pass it through Upper first.
  return propagation.starts_with("SAT") || !Trim(record.Get("SAT_NAME")).empty() ||
         !Trim(record.Get("SAT_MODE")).empty();
}


// The band by BAND, else by FREQ: in MHz as ADIF has it, or as the kHz or Hz
// that real files write.
std::string BandOf(const AdifRecord &record) {
  if (const std::string_view band = record.Get("BAND"); !band.empty()) {
    std::string lower(Trim(band)); // short: no allocation
    for (char &c : lower)
      c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    return lower;
  }
  const std::string frequency(Trim(record.Get("FREQ")));
  if (frequency.empty())
    return {};
  char *end = nullptr;
  const double value = std::strtod(frequency.c_str(), &end);
  // Text after the number is ignored, so "144.3 MHz" reads as 144.3. Written as !(value > 0), the
  // test turns away NaN as well as zero and negative numbers.
  if (end == frequency.c_str() || !(value > 0))
    return {};
  // Read as Hz, kHz or MHz, a number may fall in two bands (144300 is 2 m
  // in kHz and 2 mm in MHz): the lowest is the one logs mean.
  for (const double khz : {value / 1000, value, value * 1000}) {
    // The bound keeps infinity and huge numbers from llround, whose result would not fit. A FREQ
    // of 144.3 is tried as 0, 144 and 144300 kHz, in that order.
    if (khz < 1e12) {
      if (const auto band = AdifBandForKhz(static_cast<std::int64_t>(std::llround(khz)));
          !band.empty())
        return std::string(band);
    }
  }
  return {};
}

// The records without a line that the notes name; the rest are counted.
constexpr std::size_t kNamed = 10;

// From 6 m up: the bands with an EDI name, and the two Region 1 has not.
bool IsVhfBand(std::string_view band) {
  // The two bands without an EDI name pass here so that Add can count them and Notes can tell of
  // them, rather than dropping them silently as it does HF.
  return !EdiBandFor(band).empty() || band == "1.25m" || band == "33cm";
}

} // namespace

std::string MinuteText(std::int64_t minute) {
  // Civil date from days, the inverse of DaysFromCivil.
  std::int64_t z = minute / 1440 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out of the day count before dividing by 365, so that the last day of a
  // leap year does not spill into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned day = doy - (153 * mp + 2) / 5 + 1;
  // Turns the month counted from March back into a calendar month: 0 to 9 are March to December,
  // 10 and 11 January and February, for which the next line adds the year back.
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02lld:%02lld", static_cast<long long>(year),
                month, day, static_cast<long long>(minute % 1440 / 60),
                static_cast<long long>(minute % 60));
  return text;
}

std::optional<std::int64_t> ParseUtcMoment(const std::string &text, bool *wholeDay) {
  // YYYY-MM-DD or YYYY-MM-DDTHH:MM, read as a QSO's date and time are.
  const bool dayOnly = text.size() == 10;
  // Just 10 or 16 characters pass, which makes the fixed positions read below valid; seconds or a
  // trailing Z are refused.
  if (!dayOnly && !(text.size() == 16 && (text[10] == 'T' || text[10] == ' ') && text[13] == ':'))
    return std::nullopt;
  if (text[4] != '-' || text[7] != '-')
    return std::nullopt;
  // With the separators cut out, "2026-06-06T14:00" goes on as "20260606" and "1400", and MinuteOf
  // turns away what is no digit or no real date or time.
  const auto minute = MinuteOf(text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2),
                               dayOnly ? "0000" : text.substr(11, 2) + text.substr(14, 2));
  // Written on success alone: after a failed parse the caller's flag keeps its old value.
  if (minute && wholeDay)
    *wholeDay = dayOnly;
  return minute;
}

void QsoSelection::Add(const AdifRecord &record) {
  const std::string band = BandOf(record);
  if (!IsVhfBand(band))
    return;
  ++onVhf_;
  // Only what the chosen period or contest holds is counted as left out: a
  // logbook's satellite QSOs of other years are none of this contest's.
  const std::string_view date = Trim(record.Get("QSO_DATE")), time = Trim(record.Get("TIME_ON"));
  // A record without a valid date or time has no minute and passes the period test; unless an
  // earlier test leaves it out, it is named below as one that makes no line.
  const auto minute = MinuteOf(date, time);
  if (minute && ((filter_.From && *minute < *filter_.From) || (filter_.To && *minute >= *filter_.To)))
    return;
  const std::string contestId = Upper(record.Get("CONTEST_ID"));
  // Gathered before the contest test, so ids other than the one asked for are seen too. Comparing
  // with the greatest id spares an insert for a run of records with the same one.
  if (!contestId.empty() && (contestIds_.empty() || *contestIds_.rbegin() != contestId))
    contestIds_.insert(contestId);
  if (!filter_.ContestId.empty() && contestId != Upper(filter_.ContestId))
    return;
  if (band == "1.25m" || band == "33cm") {
    ++noRegion1Band_;
    return;
  }
  const std::string propagation = Upper(record.Get("PROP_MODE"));
  if (ViaSatellite(record, propagation)) {
    ++satellite_;
    return;
  }
  if (propagation == "RPT") {
    ++repeater_;
    return;
  }
  const std::string mode = Upper(record.Get("MODE"));
  // DIGITALVOICE with submode DMR and no PROP_MODE is tallied under "DMR"; with PROP_MODE TR the
  // kind is empty and the QSO goes on.
  if (std::string kind = CarriedBy(propagation, mode, Upper(record.Get("SUBMODE"))); !kind.empty()) {
    ++carried_[std::move(kind)];
    return;
  }
  // A record without BAND_RX counts as received on the band it was sent on. BandOf gives lower
  // case, hence the Upper.
  if (const std::string receiving = Upper(record.Get("BAND_RX"));
      !receiving.empty() && receiving != Upper(band)) {
    ++crossBand_;
    return;
  }
  if (propagation == "EME" && !filter_.WithEme) {
    ++eme_;
    return;
  }
  const std::string own = Upper(record.Get("MY_GRIDSQUARE")), theirs = Upper(record.Get("GRIDSQUARE"));
  if (!filter_.WithEme) {
    // The distance is 0 where the band has no limit or a locator is unusable, so such QSOs stay.
    // On 2m, with its limit of 8000 km, 8001 km is left out and 8000 km is not.
    if (const std::int64_t km = BeyondTerrestrialKm(band, own, theirs); km > 0) {
      if (tooFar_.size() < kNamed)
        tooFar_.push_back({record.Number(), km, band});
      else
        ++moreTooFar_;
      return;
    }
  }
  // The first thing missing is the one named. Past this check minute holds a value, which the
  // dereference below depends on.
  const std::string call = CallText(record.Get("CALL"));
  const char *missing = call.empty() ? "no CALL" : date.empty() ? "no QSO_DATE"
                        : time.empty()                          ? "no TIME_ON"
                        : !minute                               ? "a date or time that is none"
                                                                : nullptr;
  if (missing) {
    if (named_.size() < kNamed)
      named_.push_back({record.Number(), missing});
    else
      ++unnamed_;
    return;
  }
  // Reached by selected records alone; emplace does not replace a value that an earlier record
  // gave.
  for (const char *field : {"MY_NAME", "MY_RIG", "MY_ANTENNA", "TX_PWR", "MY_ALTITUDE", "CONTEST_ID"}) {
    if (const std::string_view value = record.Get(field); !value.empty())
      stationFields_.emplace(field, std::string(Trim(value)));
  }
  SelectedQso qso;
  qso.Minute = *minute;
  qso.Band = band;
  qso.Operator = CallText(record.Get("OPERATOR"));
  qso.StationCall = CallText(record.Get("STATION_CALLSIGN"));
  if (qso.StationCall.empty())
    qso.StationCall = qso.Operator;
  // An own locator of 8 or more characters is cut to 6, while the other station's is stored at
  // full length.
  qso.OwnLocator = own.substr(0, 6);
  if (IsPlaceholderLocator(qso.OwnLocator))
    qso.OwnLocator.clear();
  qso.Date = std::string(date);
  qso.Time = std::string(time);
  qso.Call = call;
  qso.ContestId = contestId;
  qso.Mode = mode;
  qso.RstSent = std::string(Trim(record.Get("RST_SENT")));
  qso.RstReceived = std::string(Trim(record.Get("RST_RCVD")));
  qso.Stx = std::string(Trim(record.Get("STX")));
  qso.Srx = std::string(Trim(record.Get("SRX")));
  qso.SrxString = std::string(Trim(record.Get("SRX_STRING")));
  qso.Locator = theirs;
  qso.Dxcc = Number(Trim(record.Get("DXCC")));
  qso.Record = record.Number();
  qsos_.push_back(std::move(qso));
}

// With 1000 records before, the later selection's record 3 becomes 1003. The later selection is
// used up: its QSOs and band names are moved out.
void QsoSelection::Append(QsoSelection &&later, std::int64_t recordsBefore) {
  for (SelectedQso &qso : later.qsos_) {
    qso.Record += recordsBefore;
    qsos_.push_back(std::move(qso));
  }
  // The first value given stays.
  stationFields_.merge(later.stationFields_);
  onVhf_ += later.onVhf_;
  satellite_ += later.satellite_;
  repeater_ += later.repeater_;
  crossBand_ += later.crossBand_;
  eme_ += later.eme_;
  noRegion1Band_ += later.noRegion1Band_;
  contestIds_.merge(later.contestIds_);
  // The later names fill what room is left up to ten and the rest are counted. With 8 here and 5
  // there, 2 are named and 3 added to the count, as a single selection would have it.
  for (const Unwritten &unwritten : later.named_) {
    if (named_.size() < kNamed)
      named_.push_back({unwritten.record + recordsBefore, unwritten.why});
    else
      ++unnamed_;
  }
  unnamed_ += later.unnamed_;
  for (const auto &[kind, n] : later.carried_)
    carried_[kind] += n;
  for (TooFar &far : later.tooFar_) {
    if (tooFar_.size() < kNamed)
      tooFar_.push_back({far.record + recordsBefore, far.km, std::move(far.band)});
    else
      ++moreTooFar_;
  }
  moreTooFar_ += later.moreTooFar_;
}

std::vector<ActivityPeriod> QsoSelection::Periods() const {
  // Pointers are sorted instead of the QSOs, which leaves qsos_ in file order and copies none of
  // them.
  std::vector<const SelectedQso *> sorted;
  sorted.reserve(qsos_.size());
  for (const SelectedQso &qso : qsos_)
    sorted.push_back(&qso);
  std::sort(sorted.begin(), sorted.end(),
            [](const SelectedQso *a, const SelectedQso *b) { return a->Minute < b->Minute; });
  std::vector<ActivityPeriod> periods;
  for (const SelectedQso *qso : sorted) {
    // The gap is measured from the last QSO, not the first, so a period can run for days. After
    // one at 10:00, a QSO at 22:00 still belongs to it and one at 22:01 starts a new period.
    if (periods.empty() || qso->Minute - periods.back().Last > 12 * 60) {
      periods.emplace_back();
      periods.back().First = qso->Minute;
    }
    // Taken after emplace_back, which may move the periods and leave an older reference dangling.
    ActivityPeriod &period = periods.back();
    period.Last = qso->Minute;
    ++period.QsosPerBand[qso->Band];
    if (!qso->ContestId.empty())
      period.ContestIds.insert(qso->ContestId);
  }
  return periods;
}

std::vector<EdiNote> QsoSelection::LeftOutReasons() const {
  std::vector<EdiNote> reasons;
  // Kinds with a count of zero give no phrase. The advice to keep EME goes with the two kinds that
  // WithEme lets through: EME and too far.
  const auto count = [&](std::int64_t n, const std::string &what, Advice advice = Advice::None) {
    if (n > 0)
      reasons.push_back({std::to_string(n) + " " + what + (n == 1 ? " QSO" : " QSOs"), advice});
  };
  count(satellite_, "satellite");
  count(eme_, "EME", Advice::KeepEme);
  // The named records and the counted rest together make the total.
  if (const auto far = static_cast<std::int64_t>(tooFar_.size()) + moreTooFar_; far > 0)
    reasons.push_back({std::to_string(far) + (far == 1 ? " QSO" : " QSOs") + " farther than any terrestrial contact",
                       Advice::KeepEme});
  count(repeater_, "repeater");
  for (const auto &[kind, n] : carried_) {
    const char *qsos = n == 1 ? " QSO" : " QSOs";
    reasons.push_back({kind == "internet" ? std::to_string(n) + qsos + " via the internet"
                                          : std::to_string(n) + " " + kind + qsos +
                                                (ViaInternet(kind) ? " (the internet)" : " (repeaters and reflectors)")});
  }
  count(crossBand_, "cross-band");
  count(noRegion1Band_, "1.25m or 33cm");
  if (const auto records = static_cast<std::int64_t>(named_.size()) + unnamed_; records > 0)
    reasons.push_back({std::to_string(records) + (records == 1 ? " record" : " records") +
                       " without a call, date or time"});
  return reasons;
}

std::vector<EdiNote> QsoSelection::Notes() const {
  std::vector<EdiNote> notes;
  const auto count = [&](std::int64_t n, const std::string &what, Advice advice = Advice::None) {
    if (n > 0)
      notes.push_back({std::to_string(n) + (n == 1 ? " QSO" : " QSOs") + " " + what, advice});
  };
  count(noRegion1Band_, "on 1.25m or 33cm, no Region 1 band: in no log");
  count(satellite_, "via satellite left out");
  count(repeater_, "via a repeater left out: contacts via active repeaters do not count");
  count(crossBand_, "cross-band left out");
  count(eme_, "via EME left out", Advice::KeepEme);
  // EdiBandFor has a name for each band here, since Add sets aside 1.25m and 33cm before it
  // measures any distance.
  for (const TooFar &far : tooFar_)
    notes.push_back({"record " + std::to_string(far.record) + ": " + Thousands(far.km) + " km on " +
                         std::string(EdiBandFor(far.band)) +
                         ": farther than any contact on the band without the moon or a satellite, left out as EME",
                     Advice::KeepEme});
  if (moreTooFar_ > 0)
    notes.push_back({"and " + std::to_string(moreTooFar_) + (moreTooFar_ == 1 ? " more QSO" : " more QSOs") +
                         " beyond any terrestrial contact left out as EME",
                     Advice::KeepEme});
  for (const auto &[kind, n] : carried_) {
    const std::string what = kind == "internet" ? (n == 1 ? " QSO via the internet" : " QSOs via the internet")
                                                : " " + kind + (n == 1 ? " QSO" : " QSOs");
    notes.push_back({std::to_string(n) + what +
                     (ViaInternet(kind) ? " left out: not over the air"
                                        : " left out: repeaters and reflectors carry the mode, and contacts via "
                                          "repeaters do not count")});
  }
  for (const Unwritten &unwritten : named_)
    notes.push_back({"record " + std::to_string(unwritten.record) + ": no line (" + unwritten.why + ")"});
  // Follows the ten named records, so that "and 3 more records" reads on from them.
  if (unnamed_ > 0)
    notes.push_back({"and " + std::to_string(unnamed_) +
                     (unnamed_ == 1 ? " more record makes" : " more records make") + " no line"});
  return notes;
}

} // namespace velmora
