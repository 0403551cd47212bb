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
constexpr std::pair<std::string_view, std::string_view> kBands[] = {
    {"6m", "50 MHz"},     {"4m", "70 MHz"},     {"2m", "144 MHz"},   {"70cm", "432 MHz"},
    {"23cm", "1,3 GHz"},  {"13cm", "2,3 GHz"},  {"9cm", "3,4 GHz"},  {"6cm", "5,7 GHz"},
    {"3cm", "10 GHz"},    {"1.25cm", "24 GHz"}, {"6mm", "47 GHz"},   {"4mm", "76 GHz"},
    {"2.5mm", "122 GHz"}, {"2mm", "134 GHz"},   {"1mm", "241 GHz"},
};

std::size_t BandIndex(std::string_view adifBand) {
  // Asked for every record of a logbook: no copy, no case-blind compare.
  char lower[8];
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
  if (!value.empty() && AllDigits(value))
    value += "MHZ";
  if (value == "145MHZ")
    value = "144MHZ";
  if (value == "435MHZ")
    value = "432MHZ";
  for (const auto &[adif, edi] : kBands) {
    if (plain(edi) == value)
      return edi;
  }
  return {};
}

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
      return line.find("[REG1TEST") != std::string::npos;
    }
    return false;
  } catch (const std::exception &) {
    return false;
  }
}

bool LooksLikeEdiLog(const std::string &path) {
  std::error_code error;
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
