/*
 * Turns counts and reader remarks into worded notes, appended to a list the caller owns.
 * PlanEdiLogs calls AddLogNotes as each log is planned, gathering those notes aside, and calls
 * AddReaderNotes at the end, because only then are the records that made a line known.
 */
#include "conversion/to_edi/log_notes.h"

#include <algorithm>
#include <map>

namespace velmora {
namespace {

constexpr std::size_t kNamed = 10;

std::string Plural(std::int64_t n, const char *one, const char *many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

// Records must be sorted for the binary search. When planning is refused before any log is made it
// is empty, so each note tied to a record falls into the final count.
void AddReaderNotes(const std::vector<AdifNote> &notes, const std::vector<std::int64_t> &records,
                    std::vector<EdiNote> &out) {
  // By text, in the order each was first noted.
  std::vector<std::string> texts;
  // The first number counts notes written out, the second those folded. With 13 alike, the pair
  // ends as 10 and 3, giving "and 3 more records alike".
  std::map<std::string, std::pair<std::size_t, std::int64_t>> alike; // named, more
  std::int64_t elsewhere = 0;
  for (const AdifNote &note : notes) {
    if (note.Record > 0 && !std::binary_search(records.begin(), records.end(), note.Record)) {
      ++elsewhere;
      continue;
    }
    // Notes without a record number concern the header or file as a whole, so they are neither
    // folded nor filtered.
    if (note.Record <= 0) {
      out.push_back({note.Line()});
      continue;
    }
    // An existing entry is left untouched, so its counts carry on; only a new text joins the list
    // that keeps the order, which the map would sort alphabetically.
    auto [entry, first] = alike.try_emplace(note.Text, 0, 0);
    if (first)
      texts.push_back(note.Text);
    if (entry->second.first < kNamed) {
      ++entry->second.first;
      out.push_back({note.Line()});
    } else {
      ++entry->second.second;
    }
  }
  for (const std::string &text : texts) {
    if (const std::int64_t more = alike[text].second; more > 0)
      out.push_back({"and " + Plural(more, "more record", "more records") + " alike (" + text + ")"});
  }
  if (elsewhere > 0)
    out.push_back({Plural(elsewhere, "more note", "more notes") + (elsewhere == 1 ? ", on a record" : ", on records") +
                   " that no log takes"});
}

void AddLogNotes(std::size_t index, const LogLines &log, std::vector<EdiNote> &out) {
  const LogScore &score = log.Score;
  // A count of zero says nothing, so callers need no check of their own. The index ties the note
  // to its log, counted from 0.
  const auto say = [&](std::int64_t n, std::string text, Advice advice = Advice::None) {
    if (n > 0)
      out.push_back({std::move(text), advice, {}, false, index});
  };
  say(log.Repeats, Plural(log.Repeats, "repeated record", "repeated records") +
                       " (same call, band, mode and minute) dropped");
  for (const auto &named : log.Named)
    say(1, named);
  say(score.FourCharacterLocators,
      Plural(score.FourCharacterLocators, "QSO", "QSOs") + " with a 4-character locator score 0: a contact needs 6",
      Advice::ScoreMgm);
  // Placeholder locators are taken off, as they get their own note below: 5 without a locator, 2
  // of them placeholders, leaves 3 here.
  const std::int64_t none = score.NoLocators - log.Placeholders;
  say(none, Plural(none, "QSO", "QSOs") + " without a locator score 0");
  say(log.Placeholders, Plural(log.Placeholders, "QSO", "QSOs") +
                            " with JJ00 or AA00, which logbooks write for a locator they do not "
                            "know: no locator, 0 points");
  say(log.BadLocator, Plural(log.BadLocator, "locator", "locators") + " that are none left empty");
  say(log.BadRst, Plural(log.BadRst, "report", "reports") + " not of 2 or 3 characters left empty");
  say(log.NoNumber, Plural(log.NoNumber, "QSO", "QSOs") +
                        " without a serial of at most 9999 sent or received: left empty");
  say(log.OutsideSixHours, Plural(log.OutsideSixHours, "QSO", "QSOs") +
                               " past the 6 HOURS section's six hours kept with 0 points");
  say(log.LongExchange, Plural(log.LongExchange, "exchange", "exchanges") + " cut to 6 characters");
  say(score.UnknownDxcc, Plural(score.UnknownDxcc, "call", "calls") +
                             " of no known DXCC entity: no New-DXCC flag");
}

} // namespace velmora
