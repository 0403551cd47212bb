#ifndef VELMORA_UI_FORM_WAY_BACK_FLOW_H
#define VELMORA_UI_FORM_WAY_BACK_FLOW_H

// The way back's window as the toolkits share it: its own captions and
// words, what its header fields give the run (settings, template keys, the
// day pair's checks), the period a contest choice spans, the run's options,
// and how its outcome is told (a row's notes, the status, a refusal at the
// field that wants it). Each window maps this onto its controls.

#include "conversion/check/edi_check.h"
#include "conversion/to_edi/edi_run.h"
#include "conversion/to_edi/log_summary.h"
#include "ui/form/way_back_form.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
struct EdiHeader;
}

namespace velmora::form {

inline constexpr char kWayBackTitle[] = "VELMORA: ADIF \u2192 EDI";
inline constexpr char kLogGroup[] = "ADIF log";
inline constexpr char kFileLabel[] = "&File";
inline constexpr char kBrowseLog[] = "&Browse\u2026";
inline constexpr char kSummaryGroup[] = "What the log holds from 50 MHz up";
inline constexpr const char *kBandColumns[] = {"Band", "QSOs", "First (UTC)", "Last (UTC)", "Contest IDs"};
inline constexpr char kContestLabel[] = "&Contest";
inline constexpr char kContestHint[] =
    "A period of activity (a run of QSOs with no gap over 12 hours) or a contest ID of the log. All times are UTC.";
inline constexpr char kFromLabel[] = "F&rom (UTC)";
inline constexpr char kToLabel[] = "&To (UTC)";
inline constexpr char kFromHint[] = "YYYY-MM-DD HH:MM, the contest's first minute";
inline constexpr char kToHint[] = "YYYY-MM-DD HH:MM, the minute after its last QSO";
inline constexpr char kMoreGroup[] = "Remarks and scoring";
inline constexpr char kWriteMnemonic[] = "&Write EDI logs"; // kWriteEdiLogs, Alt+W
inline constexpr char kFillMnemonic[] = "F&ill from an EDI log\u2026"; // kFillFromEdiLog, Alt+I
inline constexpr char kForgetMnemonic[] = "Forget my &details";         // kForgetDetails, Alt+D
inline constexpr char kLogsGroup[] = "EDI logs";
inline constexpr const char *kLogColumns[] = {"File", "Band", "QSOs", "Points", "Large squares", "Best DX", "Notes"};
inline constexpr char kOpenFolder[] = "Open folder";
inline constexpr char kFolderLabel[] = "&Save in";
inline constexpr char kFolderHint[] = "The folder the EDI logs are written to; empty: beside the ADIF log";
inline constexpr char kChooseFolder[] = "C&hoose\u2026";
inline constexpr char kChooseAnotherFolder[] = "Choose another folder under Save in.";
inline constexpr char kShowTheLog[] = "Show the log";
inline constexpr char kCheckTheLog[] = "Check the log"; ///< its findings, in the check's window
inline constexpr char kMendTheField[] = "Nothing written: mend the field marked.";
inline constexpr char kOutdated[] = "The header or the contest changed: write the EDI logs again.";
inline constexpr char kForgotten[] = "Your details are no longer kept.";
inline constexpr char kNoOwnCall[] = "The ADIF log gives no own call: type it here.";
inline constexpr char kNoOwnLocator[] = "The ADIF log gives no 6-character own locator: type it here.";

/// The file dialogs' filters: a name and its patterns, which each toolkit
/// writes its own way.
struct FileFilter {
  const char *name;
  std::span<const char *const> patterns;
};
inline constexpr const char *kAdifPatterns[] = {"*.adi", "*.adif"};
inline constexpr const char *kEdiPatterns[] = {"*.edi"};
inline constexpr const char *kAnyPattern[] = {"*"};
inline constexpr FileFilter kAdifFilter{"ADIF logs", kAdifPatterns};
inline constexpr FileFilter kEdiFilter{"EDI logs", kEdiPatterns};
inline constexpr FileFilter kAllFiles{"All files", kAnyPattern};

/// Where the header form is kept: a group (a registry key) of the window's
/// settings, a value each field, and these.
inline constexpr char kKeptGroup[] = "WayBack";
inline constexpr char kKeptRemarks[] = "remarks";
inline constexpr char kKeptScoring[] = "scoring";
inline constexpr char kKeptMultiplier[] = "multiplier";
inline constexpr char kKeptFolder[] = "folder";
inline constexpr char kKeptContest[] = "contest"; ///< the contest of the table chosen last, by its id
std::string KeptFilled(const std::string &key); ///< "filled/PCall"

/// "contest.adi: 40 QSOs from 50 MHz up, in 2 periods of activity."
std::string SummaryLine(const std::string &name, const AdifLogSummary &summary);
/// Of several files dropped the first is read: what the window says of the rest.
std::string DroppedFilesNote(const std::string &name, std::size_t dropped);

/// A contest choice's span: From and To (the minute after its last QSO) as
/// typed, and its first and last day, YYYY-MM-DD; From and To are empty
/// where the choice is no period (a contest id, the whole log).
struct ChoiceSpan {
  bool period = false;
  std::string from, to, firstDay, lastDay;
};
ChoiceSpan SpanOf(const AdifLogSummary &summary, const ContestChoice &choice);
/// From and To as typed, as a span: its days are the contest's; nothing
/// while they are not right (CheckPeriod).
std::optional<ChoiceSpan> TypedSpan(const std::string &from, const std::string &to);
/// True where a period typed is not the chosen one's.
bool TypedOver(const ChoiceSpan &typed, const ChoiceSpan &chosen);
/// What the contest list shows once From and To are typed over a choice's.
inline constexpr char kPeriodTyped[] = "From and To as typed";

/// The header form as the user left it, read through value (a field's
/// trimmed text by the description's key).
struct HeaderState {
  std::function<std::string(const std::string &key)> value;
  std::map<std::string, std::string> filled; ///< the own call and locator an EDI log filled in
  std::string automaticFirst, automaticLast; ///< the chosen contest's days
};
/// Every field's key, in the description's order.
std::vector<std::string> HeaderKeys();
/// The contest's first and last day.
inline constexpr char kFirstDay[] = "TDate.first";
inline constexpr char kLastDay[] = "TDate.last";
/// The own call and locator, which an EDI log's header may fill in.
inline constexpr const char *kOwnKeys[] = {"PCall", "PWWLo"};
/// A field kept for the next contest: all but the days, each contest's own.
bool IsKept(const std::string &key);
/// The days shown are the chosen contest's, or none: choosing another sets them.
bool DaysFollowTheContest(const HeaderState &state);
/// A field's text once the user forgot the details: empty, and the days the chosen contest's.
std::string ForgottenText(const HeaderState &state, const std::string &key);
/// What is wrong with a field, in the form's words; the last day is also
/// checked against the first.
std::optional<std::string> FieldProblem(const HeaderState &state, const std::string &key);
/// KEY=VALUE of what the user typed: TDate only where it is not the
/// contest's own days, SAntH from its two parts.
std::vector<std::pair<std::string, std::string>> HeaderSettings(const HeaderState &state);
/// The same for planning the hints: a value not yet right plans nothing.
std::vector<std::pair<std::string, std::string>> PlannedSettings(const HeaderState &state);
/// The own call and locator as an EDI log filled them and not typed over:
/// a template's, which the ADIF's replace.
std::vector<std::pair<std::string, std::string>> HeaderTemplateKeys(const HeaderState &state);
/// The field's grey hint among the planned log's keys; empty for none.
std::string HintOf(const std::string &key, const std::vector<std::pair<std::string, std::string>> &hints);
/// The fields' values from an earlier EDI log (its days are another
/// contest's and are left out).
std::map<std::string, std::string> FilledFrom(const EdiHeader &header);
/// The band multiplier as typed: the number, or nothing (kMultiplierRule).
std::optional<int> TypedMultiplier(const std::string &text);
/// The scoring choice stored so; the first for none.
std::size_t ScoringIndex(const std::string &stored);
/// The scoring choice of a rule.
std::size_t ScoringChoiceOf(ScoringRule rule);

/// The run's options from the form.
struct WayBackInput {
  std::string source;
  const ContestChoice *choice = nullptr;
  std::string from, to; ///< as typed, for a period
  HeaderState header;
  std::vector<std::string> remarks;
  std::size_t scoring = 0; ///< into kScoringChoices
  int multiplier = 1;
  std::string folder; ///< where the logs go; beside the ADIF log when empty
};
EdiRunOptions WayBackOptions(const WayBackInput &input);

/// A note or a reason in the forms' words: its advice by the form's fields.
std::string FormNote(const EdiNote &note);
/// Why nothing was written, with its reasons and advice, in the forms' words.
std::string RefusalWords(const EdiRunResult &result);

/// The notes of a run, in the forms' words: those on a written log go with its row.
struct LogNotes {
  std::vector<std::string> general;
  std::vector<std::vector<std::string>> own; ///< a list for each log
};
LogNotes SplitNotes(const EdiRunResult &result);
/// The options a log the way back wrote is checked by: the run's rule, band
/// multiplier and period, or its contest's days and multipliers.
CheckOptions CheckOptionsOfRun(const EdiRunOptions &run, const std::string &log);
/// Each log written checked so at once: what its row says of it comes first
/// among its own notes.
void AddCheckNotes(const EdiRunResult &result, const EdiRunOptions &run, LogNotes &notes);
/// The first notes of a row, the rest counted, in the window's words.
std::string FoldedNotes(const std::vector<std::string> &notes);
/// "2 EDI logs written from contest.adi: 144 MHz 26 QSOs, 432 MHz 14 QSOs."
std::string WrittenStatus(const std::string &name, const EdiRunResult &result);
/// Most of a log's QSOs score 0 for their 4-character locators (a WSJT-X
/// log): its row offers mgm scoring (kScoreByMgm).
bool OffersMgm(const EdiLogWritten &log, std::size_t scoring);
inline constexpr char kScoreByMgm[] = "Score by mgm and write again";
/// A log's best DX for its row: the call, without the distance.
std::string BestDxCall(const EdiLogWritten &log);

/// What a refusal shows: the status, and where the fault lies: a field of
/// the header (its error), the contest choice (with the periods found), or
/// nowhere in particular.
struct Refusal {
  std::string status;
  std::string fieldKey, fieldError; ///< a header field's key and its error
  bool atContest = false;
  std::string details; ///< the periods found, a line each
};
Refusal RefusalOf(const std::string &name, const EdiRunResult &result);

/// What Fill from an EDI log says of a file.
std::string NotAnEdiLog(const std::string &name);
std::string FilledStatus(const std::string &name);

} // namespace velmora::form

#endif
