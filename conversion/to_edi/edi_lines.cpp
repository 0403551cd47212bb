/*
 * Turns the selected QSOs of one log into EDI lines and scores them. LinesOf first sorts and
 * builds the lines, cutting or emptying fields that do not fit and counting those cases, then runs
 * the scoring over the finished lines, and last copies points and flags back. The vectors it fills
 * (lines, records, scored QSOs, placeholders, minutes) run in parallel, so one index means the
 * same QSO in each.
 */
#include "conversion/to_edi/edi_lines.h"

#include "conversion/contests/six_hours.h"
#include "conversion/locator/locator.h"
#include "conversion/scoring/dxcc.h"
#include "conversion/text/ascii.h"
#include "conversion/text/byte_text.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <tuple>
#include <utility>

namespace velmora {
namespace {

// The mode is compared exactly, in capitals; one not named here gets 0.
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
  // At most nine digits are let through, so the value fits an int and from_chars cannot overflow.
  // Leading zeros are dropped before padding: "7" gives "007", "0012" gives "012", "12345" gives
  // nothing.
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
  // Six characters are tried first, and four are the fallback also when a longer text fails only
  // in its fifth or sixth.
  if (grid.size() >= 6 && IsLocator(grid.substr(0, 6)))
    return std::string(grid.substr(0, 6));
  if (grid.size() >= 4 && IsLocator(grid.substr(0, 4)))
    return std::string(grid.substr(0, 4));
  return {};
}

} // namespace

LogLines LinesOf(const SelectedQsos &all, const std::vector<std::size_t> &indices,
                 std::string_view ownLocator, ScoringRule rule, int bandMultiplier, bool sixHours,
                 bool &transliterated) {
  // A copy is sorted, not the caller's list. The sort is stable, so QSOs of the same minute keep
  // their given order, and of two repeats the earlier one stays.
  std::vector<std::size_t> order = indices;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return all[a].Minute < all[b].Minute; });
  std::set<std::tuple<std::string, std::string, std::int64_t>> seen;
  LogLines log;
  std::vector<ScoredQso> scored;
  std::vector<bool> placeholders;
  std::vector<std::int64_t> minutes;
  scored.reserve(order.size());
  log.Lines.reserve(order.size());
  for (const std::size_t index : order) {
    const SelectedQso &qso = all[index];
    // Logbooks import twice: the same call, band, mode and minute once.
    if (!seen.emplace(qso.Call, qso.Mode, qso.Minute).second) {
      ++log.Repeats;
      continue;
    }
    // Measured on the call as logged, before EdiFieldText. Each continue in this loop comes before
    // the vectors grow, which keeps them parallel.
    if (qso.Call.size() < 3 || qso.Call.size() > 14) {
      log.Named.push_back("record " + std::to_string(qso.Record) + ": no line (the call " +
                          EdiFieldText(qso.Call) + " is not 3 to 14 characters)");
      continue;
    }
    EdiQsoLine line;
    // Drops the century, "20250607" becoming "250607".
    line.Date = qso.Date.substr(2, 6);
    line.Time = qso.Time.substr(0, 4); // seconds cut, never rounded
    line.Call = EdiFieldText(qso.Call, &transliterated);
    line.ModeCode = ModeCode(qso.Mode);
    // Both reports follow one rule: two or three characters are kept, an empty one stays empty
    // uncounted, and another length is left out and counted, so one QSO can add two to BadRst.
    for (const auto &[rst, field] : {std::pair{&qso.RstSent, &line.RstSent},
                                     std::pair{&qso.RstReceived, &line.RstReceived}}) {
      if (rst->size() >= 2 && rst->size() <= 3)
        *field = EdiFieldText(*rst, &transliterated);
      else if (!rst->empty())
        ++log.BadRst;
    }
    line.NumberSent = Serial(qso.Stx);
    // A numeric SRX_STRING is the serial (logbooks repeat it there, or give
    // it only there); any other text is the exchange.
    const bool textIsNumber = !qso.SrxString.empty() && AllDigits(qso.SrxString);
    // SRX wins when it gives a valid serial. An SRX of "12" with "042" in SRX_STRING gives "012";
    // an empty SRX gives "042".
    const bool srxIsNumber = !Serial(qso.Srx).empty();
    line.NumberReceived = srxIsNumber ? Serial(qso.Srx) : textIsNumber ? Serial(qso.SrxString) : "";
    // Counted once a QSO, even when both numbers are missing.
    if (line.NumberSent.empty() || line.NumberReceived.empty())
      ++log.NoNumber;
    if (!qso.SrxString.empty() && !textIsNumber) {
      line.Exchange = EdiFieldText(qso.SrxString, &transliterated);
      // Cut after EdiFieldText, which may change the length, so that six is the length as written.
      if (line.Exchange.size() > 6) {
        line.Exchange.resize(6);
        ++log.LongExchange;
      }
    }
    // A placeholder leaves the locator empty just as a bad one does, but is counted apart, after
    // scoring.
    const bool placeholder = IsPlaceholderLocator(qso.Locator);
    line.Locator = placeholder ? std::string() : LocatorField(qso.Locator);
    if (line.Locator.empty() && !qso.Locator.empty() && !placeholder)
      ++log.BadLocator;
    placeholders.push_back(placeholder);
    minutes.push_back(qso.Minute);
    log.Records.push_back(qso.Record);
    ScoredQso score;
    // Scoring gets the cleaned fields of the line, so the points rest on what the log shows. The
    // record's own DXCC number goes before the one looked up from the call.
    score.Call = line.Call;
    score.Locator = line.Locator;
    score.Exchange = line.Exchange;
    score.Dxcc = qso.Dxcc > 0 ? qso.Dxcc : DxccOf(line.Call);
    scored.push_back(std::move(score));
    log.Lines.push_back(std::move(line));
  }
  RunningScore running(ownLocator, rule, bandMultiplier);
  SixHours six;
  for (std::size_t i = 0; i < scored.size(); ++i) {
    if (sixHours && !six.Counts(minutes[i])) {
      ++log.OutsideSixHours; // kept in the log, as the rules ask, at 0 points
      continue;
    }
    // The index handed over here comes back as BestIndex, so it has to be the position in Lines.
    running.Add(scored[i], static_cast<std::int64_t>(i));
  }
  log.Score = running.Score();
  for (std::size_t i = 0; i < log.Lines.size(); ++i) {
    EdiQsoLine &line = log.Lines[i];
    line.Points = scored[i].Points;
    line.NewExchange = scored[i].NewExchange;
    line.NewWwl = scored[i].NewWwl;
    line.NewDxcc = scored[i].NewDxcc;
    line.Duplicate = scored[i].Duplicate;
    // Counted only here because Duplicate is known after scoring; a duplicate placeholder adds
    // nothing.
    log.Placeholders += placeholders[i] && !line.Duplicate;
  }
  // The farthest QSO, by the rule's distance (km, or mgm between the squares' centres).
  if (log.Score.BestIndex >= 0) {
    // A negative BestIndex means there is no farthest QSO, and BestDx then stays empty.
    const auto best = static_cast<std::size_t>(log.Score.BestIndex);
    log.BestDx = log.Lines[best].Call + ";" + log.Lines[best].Locator + ";" +
                 std::to_string(scored[best].Km);
  }
  return log;
}

} // namespace velmora
