#include "conversion/adif3.h"

#include "conversion/record_fields.h"
#include "conversion/text_ops.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace velmora {
namespace {

struct Band {
  std::string_view name;  // ADIF's, lower case
  std::string_view upper; // as a PBand value may write it
  std::int64_t lowKhz, highKhz;
};

// ADIF 3.1.6's bands from 6 m up, with their edges.
constexpr std::array<Band, 17> kBands{{
    {"6m", "6M", 50'000, 54'000},
    {"4m", "4M", 70'000, 71'000},
    {"2m", "2M", 144'000, 148'000},
    {"1.25m", "1.25M", 222'000, 225'000},
    {"70cm", "70CM", 420'000, 450'000},
    {"33cm", "33CM", 902'000, 928'000},
    {"23cm", "23CM", 1'240'000, 1'300'000},
    {"13cm", "13CM", 2'300'000, 2'450'000},
    {"9cm", "9CM", 3'300'000, 3'500'000},
    {"6cm", "6CM", 5'650'000, 5'925'000},
    {"3cm", "3CM", 10'000'000, 10'500'000},
    {"1.25cm", "1.25CM", 24'000'000, 24'250'000},
    {"6mm", "6MM", 47'000'000, 47'200'000},
    {"4mm", "4MM", 75'500'000, 81'000'000},
    {"2.5mm", "2.5MM", 119'980'000, 123'000'000},
    {"2mm", "2MM", 134'000'000, 149'000'000},
    {"1mm", "1MM", 241'000'000, 250'000'000},
}};

// EDI's round names for bands whose edges they miss: 220 MHz for 1.25 m,
// 900 MHz for 33 cm and 1.2 GHz for 23 cm.
constexpr std::array<std::pair<std::int64_t, std::string_view>, 3> kCustomNames{{
    {220'000, "1.25m"},
    {900'000, "33cm"},
    {1'200'000, "23cm"},
}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
  for (const char c : text) {
    if (!IsDigit(c))
      return false;
  }
  return !text.empty();
}

// "144", "1.3GHZ", "432.1MHZ": the frequency in kHz; -1 when it is none.
std::int64_t FrequencyKhz(std::string_view text) {
  std::int64_t unitKhz = 1000; // MHz
  if (text.ends_with("GHZ")) {
    unitKhz = 1'000'000;
    text.remove_suffix(3);
  } else if (text.ends_with("MHZ")) {
    text.remove_suffix(3);
  }
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() || whole.size() > 9 || !AllDigits(whole) ||
      (point != std::string_view::npos && !fraction.empty() && !AllDigits(fraction)))
    return -1;
  std::int64_t khz = 0;
  for (const char c : whole)
    khz = khz * 10 + (c - '0');
  khz *= unitKhz;
  // Fraction digits finer than a kHz do not change the band.
  std::int64_t scale = unitKhz;
  for (const char c : fraction) {
    scale /= 10;
    if (scale == 0)
      break;
    khz += (c - '0') * scale;
  }
  return khz;
}

struct Position {
  double latitude, longitude; // degrees
};

Position LocatorCentre(std::string_view locator) {
  const auto at = [&](std::size_t i) {
    const char c = locator[i];
    return c >= 'a' ? c - 'a' : c >= 'A' ? c - 'A' : c - '0';
  };
  double longitude = at(0) * 20.0 - 180, latitude = at(1) * 10.0 - 90;
  double width = 20, height = 10;
  for (std::size_t i = 2; i < locator.size(); i += 2) {
    // Squares split ten by ten, subsquares 24 by 24, extended squares 10 by 10.
    const double parts = i == 4 ? 24 : 10;
    width /= parts;
    height /= parts;
    longitude += at(i) * width;
    latitude += at(i + 1) * height;
  }
  return {latitude + height / 2, longitude + width / 2};
}

constexpr double kEarthRadiusKm = 6371;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

SineCosine Angle(double radians) { return {std::sin(radians), std::cos(radians)}; }

// The central angle between two points, by their latitudes and the difference
// of their longitudes; robust for near and far ones.
double CentralAngle(const SineCosine &latitude1, const SineCosine &latitude2,
                    const SineCosine &dLongitude) {
  const double a = latitude2.cos * dLongitude.sin;
  const double b = latitude1.cos * latitude2.sin - latitude1.sin * latitude2.cos * dLongitude.cos;
  const double c = latitude1.sin * latitude2.sin + latitude1.cos * latitude2.cos * dLongitude.cos;
  return std::atan2(std::sqrt(a * a + b * b), c);
}

std::int64_t Kilometres(double centralAngle) {
  return static_cast<std::int64_t>(std::floor(kEarthRadiusKm * centralAngle));
}

// Six-character locators, the usual kind, by the row and the column of their
// subsquare: 18 fields of 10 squares of 24 subsquares each way.
constexpr std::size_t kSubsquares = 18 * 10 * 24;

bool IsSubsquareLocator(std::string_view locator) {
  return locator.size() == 6; // of a valid locator, upper case as the line is
}
std::size_t ColumnOf(std::string_view locator) {
  return static_cast<std::size_t>((locator[0] - 'A') * 240 + (locator[2] - '0') * 24 +
                                  (locator[4] - 'A'));
}
std::size_t RowOf(std::string_view locator) {
  return static_cast<std::size_t>((locator[1] - 'A') * 240 + (locator[3] - '0') * 24 +
                                  (locator[5] - 'A'));
}
// A locator with that column and row, for its centre.
std::string SubsquareLocator(std::size_t column, std::size_t row) {
  return {static_cast<char>('A' + column / 240), static_cast<char>('A' + row / 240),
          static_cast<char>('0' + column / 24 % 10), static_cast<char>('0' + row / 24 % 10),
          static_cast<char>('A' + column % 24), static_cast<char>('A' + row % 24)};
}

// Latin letters U+00C0 to U+017F as printable ASCII.
constexpr std::array<const char *, 0x180 - 0xC0> kLatinLetters{
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",  // U+00C0
    "D", "N", "O", "O", "O", "O", "O", "?", "O", "U", "U", "U", "U", "Y", "TH", "ss", // U+00D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // U+00E0
    "d", "n", "o", "o", "o", "o", "o", "?", "o", "u", "u", "u", "u", "y", "th", "y",  // U+00F0
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",  // U+0100
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",  // U+0110
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",  // U+0120
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L", // U+0130
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",  // U+0140
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s", // U+0150
    "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",  // U+0160
    "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",  // U+0170
};

bool IsPrintableAscii(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E) // bytes above 0x7F are negative here
      return false;
  }
  return true;
}

std::string Printable(std::string_view text) {
  std::string out;
  AppendPrintableAscii(text, out);
  return out;
}

std::string Plural(std::int64_t count, const char *what) {
  return std::to_string(count) + (count == 1 ? " record " : " records ") + what;
}

} // namespace

std::string_view Adif3BandFor(std::string_view value) {
  std::string text;
  for (const char c : value) {
    if (static_cast<unsigned char>(c) > 0x20)
      text += c == ',' ? '.' : c;
  }
  UpperCaseInPlace(text);
  for (const Band &band : kBands) {
    if (text == band.upper)
      return band.name;
  }
  const std::int64_t khz = FrequencyKhz(text);
  for (const auto &[customKhz, name] : kCustomNames) {
    if (khz == customKhz)
      return name;
  }
  for (const Band &band : kBands) {
    if (khz >= band.lowKhz && khz <= band.highKhz)
      return band.name;
  }
  return {};
}

bool IsLocator(std::string_view text) {
  if (text.size() < 2 || text.size() > 8 || text.size() % 2 != 0)
    return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    const bool fits = i % 4 >= 2 ? IsDigit(c)
                      : i < 2    ? upper >= 'A' && upper <= 'R'
                                 : upper >= 'A' && upper <= 'X';
    if (!fits)
      return false;
  }
  return true;
}

std::int64_t LocatorDistanceKm(std::string_view from, std::string_view to) {
  const Position a = LocatorCentre(from), b = LocatorCentre(to);
  return Kilometres(CentralAngle(Angle(a.latitude * kRadiansPerDegree),
                                 Angle(b.latitude * kRadiansPerDegree),
                                 Angle(b.longitude * kRadiansPerDegree -
                                       a.longitude * kRadiansPerDegree)));
}

bool AppendPrintableAscii(std::string_view text, std::string &out) {
  if (IsPrintableAscii(text)) {
    out.append(text);
    return false;
  }
  for (const char32_t c : DecodeText(text)) {
    if (c >= 0x20 && c <= 0x7E)
      out += static_cast<char>(c);
    else if (c < 0x20 || (c >= 0x7F && c <= 0xA0)) // controls, and the no-break space
      out += ' ';
    else if (c >= 0x300 && c <= 0x36F) // a combining diacritic: the letter stays
      continue;
    else if (c >= 0xC0 && c < 0x180)
      out += kLatinLetters[c - 0xC0];
    else
      out += '?';
  }
  return true;
}

std::vector<std::string> Adif3HeaderLines(std::string_view logName, std::int64_t createdAt) {
  // The free text must not read as a field, nor hold one.
  std::string name = Printable(logName);
  for (char &c : name) {
    if (c == '<' || c == '>')
      c = '?';
  }
  // The civil date of a day count (days since 1970-01-01), for any time zone
  // setting of the machine: the timestamp is UTC.
  std::int64_t days = createdAt / 86400, seconds = createdAt % 86400;
  if (seconds < 0)
    seconds += 86400, --days;
  const std::int64_t shifted = days + 719468;
  const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  const std::int64_t dayOfEra = shifted - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2);
  char timestamp[64];
  std::snprintf(timestamp, sizeof timestamp, "%04lld%02lld%02lld %02lld%02lld%02lld",
                static_cast<long long>(year), static_cast<long long>(month),
                static_cast<long long>(day), static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  const auto field = [](std::string_view fieldName, std::string_view data) {
    std::string text = FieldText(fieldName, data);
    text.pop_back(); // one field a line, no space after it
    return text;
  };
  return {"Converted by VELMORA " VELMORA_VERSION " from the EDI log " + name,
          field("ADIF_VER", kAdif3Version),
          field("PROGRAMID", "VELMORA"),
          field("PROGRAMVERSION", VELMORA_VERSION),
          field("CREATED_TIMESTAMP", timestamp),
          "<EOH>"};
}

std::int64_t CreationTime() {
  // Up to 11 digits: years up to 5138, which the timestamp's four digits hold.
  if (const char *epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    const std::string_view text(epoch);
    if (AllDigits(text) && text.size() <= 11)
      return std::strtoll(epoch, nullptr, 10);
  }
  return static_cast<std::int64_t>(std::time(nullptr));
}

std::vector<std::string> Adif3OmissionNotes(const Adif3Omissions &omissions) {
  std::vector<std::string> notes;
  if (omissions.NoMode > 0)
    notes.push_back(Plural(omissions.NoMode, "without MODE: the log gives no mode code 1-9"));
  if (omissions.NotALocator > 0)
    notes.push_back(Plural(omissions.NotALocator,
                           "without a locator that is not one (GRIDSQUARE, MY_GRIDSQUARE or "
                           "DISTANCE left out)"));
  if (omissions.Transliterated > 0)
    notes.push_back(Plural(omissions.Transliterated, "with text made printable ASCII"));
  return notes;
}

Adif3Translator::Adif3Translator(const HeaderInfo &header, const ConversionOptions &options)
    : serialSent_(options.PutSerialSent), serialReceived_(options.PutSerialReceived),
      wwl_(options.PutWwl), qrb_(options.CommentQrb) {
  bool changed = false;
  const auto printable = [&changed](std::string_view text) {
    std::string out;
    changed |= AppendPrintableAscii(text, out);
    return out;
  };
  bandField_ = MovableText(FieldText("BAND", header.Adif3Band));
  std::string own;
  if (options.CommentUsedCall && !header.OwnCall.empty())
    own += FieldText("STATION_CALLSIGN", printable(header.OwnCall));
  const bool ownIsLocator = IsLocator(header.OwnLocator);
  if (options.CommentOwnWwl && ownIsLocator)
    own += FieldText("MY_GRIDSQUARE", header.OwnLocator);
  if (options.CommentOwnQth && !header.OwnQth.empty())
    own += FieldText("NOTES", "QTH: " + printable(header.OwnQth));
  ownFields_ = MovableText(std::move(own));
  std::string last;
  if (!options.CommonComment.empty())
    last += FieldText("COMMENT", printable(options.CommonComment));
  if (!options.ContestId.empty())
    last += FieldText("CONTEST_ID", printable(options.ContestId));
  lastFields_ = MovableText(last + "<EOR>");
  headerTransliterated_ = changed;

  ownLocatorMissing_ =
      (options.CommentOwnWwl || options.CommentQrb) && !header.OwnLocator.empty() && !ownIsLocator;
  if (ownIsLocator && qrb_) {
    // Sines and cosines of every subsquare's latitude and of its longitude
    // less the own one, worked out once: trigonometry per record would
    // double the time of a run. The same operations as LocatorDistanceKm.
    const Position own = LocatorCentre(header.OwnLocator);
    ownLatitude_ = Angle(own.latitude * kRadiansPerDegree);
    ownLongitude_ = own.longitude * kRadiansPerDegree;
    rows_.reserve(kSubsquares);
    columns_.reserve(kSubsquares);
    for (std::size_t i = 0; i < kSubsquares; ++i) {
      const Position centre = LocatorCentre(SubsquareLocator(i, i));
      rows_.push_back(Angle(centre.latitude * kRadiansPerDegree));
      columns_.push_back(Angle(centre.longitude * kRadiansPerDegree - ownLongitude_));
    }
  }
  // The fixed texts of a record with a move's overrun each (about 600 bytes),
  // plus what the header decided; the line's data may double as two letters
  // replace one byte.
  fixedRoom_ = 1024 + bandField_.View().size() + ownFields_.View().size() +
               lastFields_.View().size();
}

std::string_view Adif3Translator::Printable(std::string_view text, std::string &scratch) {
  if (IsPrintableAscii(text))
    return text;
  transliterated_ = true;
  scratch.clear();
  AppendPrintableAscii(text, scratch);
  UpperCaseInPlace(scratch); // as the rest of the line: "Köln" is KOLN, not KoLN
  const std::size_t size = scratch.size();
  scratch.append(kMove, '\0'); // keeps its capacity from line to line
  return {scratch.data(), size};
}

char *Adif3Translator::Translate(std::string_view qsoLine, char *out, bool readablePast) {
  if (!line_.Scan(qsoLine, readablePast))
    return nullptr;
  FieldCursor fields(line_);
  const std::string_view call = fields.Take();
  if (call.empty()) // no QSO: see RecordTranslator
    return nullptr;
  transliterated_ = headerTransliterated_;
  const bool thisCentury = fields.ThisCentury();
  const std::string_view date = fields.Characters(0, 6), time = fields.Characters(7, 4);
  const unsigned char mode = fields.Front();
  fields.Take();
  const std::string_view rstSent = fields.Take(), serialSent = fields.Take(),
                         rstReceived = fields.Take(), serialReceived = fields.Take(),
                         exchange = fields.Take(), locator = fields.Take();

  RecordOutput record(out);
  const std::string_view shownDate = Printable(date, scratch_[0]);
  record.Put("<QSO_DATE:");
  record.PutLength(2 + shownDate.size());
  record.Put(">");
  if (thisCentury)
    record.Put("20");
  else
    record.Put("19");
  record.PutMoved(shownDate);
  record.Put(" ");
  if (!time.empty())
    record.Field("<TIME_ON:", Printable(time, scratch_[0]));
  record.Field("<CALL:", Printable(call, scratch_[0]));
  record.PutMoved(bandField_.View());
  if (mode >= '1' && mode <= '9') {
    const ModePiece &piece = kModePieces[static_cast<std::size_t>(mode - '1')];
    record.PutMoved(piece.text, piece.size);
  } else {
    ++omissions_.NoMode;
  }
  if (!rstSent.empty())
    record.Field("<RST_SENT:", Printable(rstSent, scratch_[0]));
  if (!rstReceived.empty())
    record.Field("<RST_RCVD:", Printable(rstReceived, scratch_[0]));
  if (serialSent_ && !serialSent.empty()) {
    if (AllDigits(serialSent))
      record.Field("<STX:", serialSent);
    else
      record.Field("<STX_STRING:", Printable(serialSent, scratch_[0]));
  }
  if (serialReceived_) {
    // A numeric serial is SRX; the exchange, after a serial that is not a
    // number, goes to SRX_STRING.
    const bool numeric = AllDigits(serialReceived);
    if (numeric)
      record.Field("<SRX:", serialReceived);
    const std::string_view first =
        Printable(numeric ? serialReceived.substr(0, 0) : serialReceived, scratch_[0]);
    const std::string_view second = Printable(exchange, scratch_[1]);
    if (!first.empty() || !second.empty()) {
      const bool both = !first.empty() && !second.empty();
      record.Put("<SRX_STRING:");
      record.PutLength(first.size() + second.size() + (both ? 1 : 0));
      record.Put(">");
      record.PutMoved(first);
      if (both)
        record.Put(" ");
      record.PutMoved(second);
      record.Put(" ");
    }
  }
  const bool isLocator = IsLocator(locator);
  if (wwl_ && isLocator)
    record.Field("<GRIDSQUARE:", locator);
  record.PutMoved(ownFields_.View());
  if (!rows_.empty() && isLocator) { // QRB wanted and the own locator is one
    double angle;
    if (IsSubsquareLocator(locator)) {
      angle = CentralAngle(ownLatitude_, rows_[RowOf(locator)], columns_[ColumnOf(locator)]);
    } else {
      const Position worked = LocatorCentre(locator);
      angle = CentralAngle(ownLatitude_, Angle(worked.latitude * kRadiansPerDegree),
                           Angle(worked.longitude * kRadiansPerDegree - ownLongitude_));
    }
    char digits[24];
    const char *end = std::to_chars(digits, digits + sizeof digits, Kilometres(angle)).ptr;
    record.Put("<DISTANCE:");
    record.PutLength(static_cast<std::size_t>(end - digits));
    record.Put(">");
    record.PutExact(digits, static_cast<std::size_t>(end - digits));
    record.Put(" ");
  }
  record.PutMoved(lastFields_.View());

  if (ownLocatorMissing_ || (!locator.empty() && !isLocator && (wwl_ || qrb_)))
    ++omissions_.NotALocator;
  if (transliterated_)
    ++omissions_.Transliterated;
  return record.End();
}

} // namespace velmora
