/*
 * Maps band names, writes the lines of an EDI log and examines existing files. For a log the
 * caller writes the header, then the QSO lines, then the end line; the header carries the line
 * count, so that must be known before the first record goes out. The file checks open the path
 * anew on each call and share no state. Those answering yes or no take a failed read as no, while
 * FirstQsoOf lets the exception through.
 */
#include "conversion/edi/edi_log.h"

#include "conversion/edi/line_reader.h"
#include "conversion/platform/line_writer.h"
#include "conversion/text/byte_text.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

namespace velmora {
namespace {

// Keys whose value is several fields, so their ";" stays.
bool IsComposite(std::string_view key) {
  return key == "TDate" || key == "SAntH" || key == "CQSOs" || key == "CWWLs" ||
         key == "CExcs" || key == "CDXCs" || key == "CODXC";
}

// The bands with a Region 1 EDI name, lowest first.
// Each band by its ADIF name, its EDI name and its edges in MHz (IARU
// Region 1's band plans), by which a PBand written as a frequency is read.
struct Band {
  std::string_view first, second; // ADIF, EDI
  double low, high;
};
// The row order is also the result of EdiBandOrder, so a new band belongs at its place by
// frequency, not at the end.
constexpr Band kBands[] = {
    {"6m", "50 MHz", 50, 54},           {"4m", "70 MHz", 70, 71},
    {"2m", "144 MHz", 144, 146},        {"70cm", "432 MHz", 430, 440},
    {"23cm", "1,3 GHz", 1240, 1300},    {"13cm", "2,3 GHz", 2300, 2450},
    {"9cm", "3,4 GHz", 3300, 3500},     {"6cm", "5,7 GHz", 5650, 5850},
    {"3cm", "10 GHz", 10000, 10500},    {"1.25cm", "24 GHz", 24000, 24250},
    {"6mm", "47 GHz", 47000, 47200},    {"4mm", "76 GHz", 75500, 81500},
    {"2.5mm", "122 GHz", 122250, 123000}, {"2mm", "134 GHz", 134000, 141000},
    {"1mm", "241 GHz", 241000, 250000},
};

// A frequency in MHz or GHz ("1296MHZ", "10.368GHZ"), in MHz; 0 for other text.
double FrequencyMhz(const std::string &plain) {
  std::size_t end = 0;
  while (end < plain.size() && ((plain[end] >= '0' && plain[end] <= '9') || plain[end] == '.'))
    ++end;
  const std::string_view unit = std::string_view(plain).substr(end);
  // Zero can stand for "no frequency" because the lowest band edge is 50.
  if (end == 0 || (unit != "MHZ" && unit != "GHZ"))
    return 0;
  double value = 0, scale = 1;
  bool fraction = false;
  for (std::size_t i = 0; i < end; ++i) {
    if (plain[i] == '.') {
      if (fraction)
        return 0;
      fraction = true;
    } else {
      // Digits gather as a whole number while scale counts the decimals: "10.368GHZ" gives 10368 /
      // 1000 * 1000 = 10368 MHz, which is in the 3cm row.
      value = value * 10 + (plain[i] - '0');
      scale *= fraction ? 10 : 1;
    }
  }
  return value / scale * (unit == "GHZ" ? 1000 : 1);
}

std::size_t BandIndex(std::string_view adifBand) {
  // Asked for every record of a logbook: no copy, no case-blind compare.
  char lower[8];
  // The longest name in the table has six characters, so longer text cannot match, and copying it
  // would overrun the buffer.
  if (adifBand.size() > sizeof lower)
    return std::size(kBands);
  for (std::size_t i = 0; i < adifBand.size(); ++i)
    lower[i] = adifBand[i] >= 'A' && adifBand[i] <= 'Z' ? static_cast<char>(adifBand[i] + 32) : adifBand[i];
  const std::string_view band(lower, adifBand.size());
  std::size_t i = 0;
  while (i < std::size(kBands) && kBands[i].first != band)
    ++i;
  return i;
}

} // namespace

std::string_view EdiBandFor(std::string_view adifBand) {
  const std::size_t i = BandIndex(adifBand);
  return i < std::size(kBands) ? kBands[i].second : std::string_view();
}

// An unknown band gets the table's size, 15, and so sorts after every known one.
int EdiBandOrder(std::string_view adifBand) { return static_cast<int>(BandIndex(adifBand)); }

std::string_view CanonicalEdiBand(std::string_view pband) {
  // Compared without spaces, in capitals, with "." for the decimal mark.
  const auto plain = [](std::string_view text) {
    std::string out;
    for (char c : text) {
      if (c == ' ' || c == '\t')
        continue;
      out += c == ',' ? '.' : (c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    }
    return out;
  };
  std::string value = plain(pband);
  // A bare number is taken as MHz: "1296" becomes "1296MHZ", matches no name and is then found
  // between 1240 and 1300 as "1,3 GHz".
  if (!value.empty() && AllDigits(value))
    value += "MHZ";
  if (value == "145MHZ")
    value = "144MHZ";
  if (value == "435MHZ")
    value = "432MHZ";
  // Names go first, so one that sits on a band's edge, such as "2,3 GHz" at 2300, does not hang on
  // floating-point rounding.
  for (const Band &band : kBands) {
    if (plain(band.second) == value)
      return band.second;
  }
  // Written as a frequency: the band it lies in.
  const double mhz = FrequencyMhz(value);
  for (const Band &band : kBands) {
    // Both edges belong to the band. Text that is no frequency is 0 here, fits no row and ends in
    // the empty result.
    if (mhz >= band.low && mhz <= band.high)
      return band.second;
  }
  return {};
}

// Fourteen fields end in ";" even when empty and the duplicate mark comes last without one, so
// positions hold: 5 points with nothing new and no duplicate ends in "5;;;;". Text fields go in as
// given; a ";" inside one would shift all after it, so they need cleaning first, as EdiFieldText
// does.
std::string FormatQsoLine(const EdiQsoLine &qso) {
  std::string line;
  line.reserve(96);
  for (const std::string *field : {&qso.Date, &qso.Time, &qso.Call})
    line.append(*field).push_back(';');
  line.append(std::to_string(qso.ModeCode)).push_back(';');
  for (const std::string *field : {&qso.RstSent, &qso.NumberSent, &qso.RstReceived,
                                   &qso.NumberReceived, &qso.Exchange, &qso.Locator})
    line.append(*field).push_back(';');
  line.append(std::to_string(qso.Points)).push_back(';');
  line.append(qso.NewExchange ? "N;" : ";");
  line.append(qso.NewWwl ? "N;" : ";");
  line.append(qso.NewDxcc ? "N;" : ";");
  line.append(qso.Duplicate ? "D" : "");
  return line;
}

void WriteEdiHeader(LineWriter &out, const EdiHeader &header, std::int64_t lineCount) {
  out.WriteLine("[REG1TEST;1]");
  for (std::size_t i = 0; i < kEdiHeaderKeys.size(); ++i) {
    // Works on a copy, so the caller's header keeps its ";". A key without a value still gets its
    // line.
    std::string value = header.Values[i];
    if (!IsComposite(kEdiHeaderKeys[i]))
      std::replace(value.begin(), value.end(), ';', ',');
    out.WriteLine(std::string(kEdiHeaderKeys[i]) + "=" + value);
  }
  out.WriteLine("[Remarks]");
  for (const auto &remark : header.Remarks)
    out.WriteLine(remark);
  out.WriteLine("[QSORecords;" + std::to_string(lineCount) + "]");
}

void WriteEdiEnd(LineWriter &out, std::string_view version) {
  // kOwnEndLine leaves the bracket open for the version. IsOwnEdiLog compares only that beginning,
  // so it knows a log of any version.
  out.WriteLine(std::string(kOwnEndLine) + " " + std::string(version) + "]");
}

bool BeginsAsEdiLog(const std::string &path) {
  try {
    LineReader reader;
    reader.Open(path);
    while (!reader.AtEnd()) {
      std::string line(Trim(reader.ReadLine()));
      if (line.empty())
        continue;
      UpperCaseInPlace(line);
      // The first line that is not blank decides. The mark may stand anywhere in it, so a byte
      // order mark before it does no harm.
      return line.find("[REG1TEST") != std::string::npos;
    }
    return false;
  } catch (const std::exception &) {
    return false;
  }
}

bool LooksLikeEdiLog(const std::string &path) {
  std::error_code error;
  // Tested first, so a folder is never opened; with the error argument a missing path gives false
  // instead of throwing. The u8string has the path's bytes read as UTF-8.
  return std::filesystem::is_regular_file(std::filesystem::path(std::u8string(path.begin(), path.end())),
                                          error) &&
         BeginsAsEdiLog(path);
}

std::string FirstQsoOf(const std::string &path) {
  LineReader reader;
  reader.Open(path);
  bool records = false;
  std::string first;
  while (!reader.AtEnd() && first.empty()) {
    const std::string_view line = reader.ReadLine();
    if (records && !line.starts_with('[')) {
      // Keeps the text before the second ";", the date and time: "230304;1405;..." gives
      // "230304;1405". With fewer than two the whole line is kept. A blank line leaves first
      // empty, so the search goes on.
      const std::size_t second = line.find(';', line.find(';') + 1);
      first.assign(line.substr(0, second));
    }
    records = records || line.starts_with("[QSORecords");
  }
  reader.Close();
  return first;
}

bool IsOwnEdiLog(const std::string &path) {
  try {
    LineReader reader;
    reader.Open(path);
    std::string last;
    // The end line can only be known once the whole file is read; blank lines after it do not
    // count.
    while (!reader.AtEnd()) {
      const std::string_view line = Trim(reader.ReadLine());
      if (!line.empty())
        last.assign(line);
    }
    reader.Close();
    return last.starts_with(kOwnEndLine);
  } catch (const std::exception &) {
    return false;
  }
}

} // namespace velmora
