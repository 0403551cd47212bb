/*
 * Gathers what goes wrong while a records section is read and turns it into notes. Skipped and
 * ShortTime take one event at a time and keep a bounded amount of text, with counts for the rest.
 * AddNotes combines these with the public counters lines and records, which the caller raises, so
 * it belongs after the last line.
 */
#include "conversion/run/section_tally.h"

namespace velmora {

void SectionTally::Skipped(std::int64_t lineNumber, NoRecord reason) {
  if (named_.size() < kNamedLines)
    named_.push_back("line " + std::to_string(lineNumber) + ": no record (" +
                     std::string(NoRecordText(reason)) + ")");
  else
    ++unnamed_;
}

void SectionTally::ShortTime(std::int64_t lineNumber, std::string_view time) {
  // The text is built for the first short time only: "930" gives "read as 0930". Later ones just
  // raise the count.
  if (shortTimes_++ == 0)
    firstShortTime_ = "line " + std::to_string(lineNumber) + ": the time " + std::string(time) +
                      " read as 0" + std::string(time);
}

void SectionTally::AddNotes(std::vector<std::string> &notes,
                            const std::optional<std::int32_t> &declared,
                            std::string_view countText, std::int64_t summarised) const {
  const auto qsoLines = [](std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " QSO line" : " QSO lines");
  };
  // A declared count that equals lines adds no note at all.
  if (!declared) {
    notes.push_back("the [QSORecords] line gives no QSO count" +
                    (countText.empty() ? std::string() : " ('" + std::string(countText) + "')") +
                    ": " + qsoLines(lines) + " read");
  } else if (*declared != lines) {
    const std::string claim = "the log declares " + std::to_string(*declared) +
                              (*declared == 1 ? " QSO" : " QSOs") + " and holds ";
    notes.push_back(lines == 0   ? claim + "none"
                    : lines == 1 ? claim + "1 QSO line"
                                 : claim + qsoLines(lines) + ": all " + std::to_string(lines) +
                                       " read");
  }
  if (records != summarised)
    notes.push_back(std::to_string(records) + (records == 1 ? " record" : " records") +
                    " written");
  notes.insert(notes.end(), named_.begin(), named_.end());
  if (unnamed_ > 0)
    notes.push_back("and " + std::to_string(unnamed_) +
                    (unnamed_ == 1 ? " more line makes" : " more lines make") + " no record");
  // shortTimes_ includes the quoted one, hence the minus 1: three short times give ", and 2 more
  // 3-digit times alike".
  if (shortTimes_ > 0)
    notes.push_back(firstShortTime_ +
                    (shortTimes_ == 1 ? std::string()
                                      : ", and " + std::to_string(shortTimes_ - 1) +
                                            " more 3-digit " +
                                            (shortTimes_ == 2 ? "time" : "times") + " alike"));
}

} // namespace velmora
