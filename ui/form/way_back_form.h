#ifndef VELMORA_UI_FORM_WAY_BACK_FORM_H
#define VELMORA_UI_FORM_WAY_BACK_FORM_H

// The way back's form (ADIF to EDI) as data, for the page and the windows:
// the EDI header's fields in their groups and order, each with its label in
// a contester's words, its check and the browser's autocomplete token; the
// scoring choices; and the form's texts. Each front end maps this; none
// holds a label, hint or check of its own.

#include "conversion/edi/header_checks.h"
#include "conversion/scoring/scoring.h"
#include "conversion/to_edi/contest_choice.h"
#include "conversion/to_edi/log_summary.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora::form {

struct HeaderField {
  const char *key;          ///< the EDI key; "TDate.first", "SAntH.sea": one part of a key
  const char *label;
  ValueCheck check = ValueCheck::None;
  const char *autocomplete = nullptr; ///< an HTML autocomplete token; nullptr: off
  std::span<const char *const> suggestions = {}; ///< what typing it offers
  const char *warning = nullptr; ///< said while it is empty, though nothing is wrong
};

/// What "Section / category" offers, and says while it is empty.
inline constexpr const char *kSections[] = {"SINGLE", "MULTI", "SINGLE-OP", "MULTI-OP", "SINGLE-LP",
                                            "MULTI-LP"};
inline constexpr char kSectionWarning[] = "Most contests want a section, such as SINGLE or MULTI.";

inline constexpr HeaderField kContestFields[] = {
    {"TName", "Contest name"},
    {"TDate.first", "First day of the contest (UTC)", ValueCheck::Day},
    {"TDate.last", "Last day of the contest (UTC)", ValueCheck::Day},
    {"PCall", "Own call", ValueCheck::Call},
    {"PWWLo", "Own locator", ValueCheck::Locator},
    {"PSect", "Section / category", ValueCheck::None, nullptr, kSections, kSectionWarning},
    {"PExch", "Exchange sent"},
    {"PAdr1", "Station address, line 1"},
    {"PAdr2", "Station address, line 2"},
    {"PClub", "Club"},
};
inline constexpr HeaderField kOperatorFields[] = {
    {"RName", "Name", ValueCheck::None, "name"},
    {"RCall", "Call", ValueCheck::Call},
    {"RAdr1", "Address, line 1", ValueCheck::None, "address-line1"},
    {"RAdr2", "Address, line 2", ValueCheck::None, "address-line2"},
    {"RPoCo", "Postcode", ValueCheck::None, "postal-code"},
    {"RCity", "City", ValueCheck::None, "address-level2"},
    {"RCoun", "Country", ValueCheck::None, "country-name"},
    {"RPhon", "Phone", ValueCheck::Phone, "tel"},
    {"RHBBS", "E-mail", ValueCheck::Email, "email"},
};
inline constexpr HeaderField kEquipmentFields[] = {
    {"MOpe1", "Other operators"},
    {"MOpe2", "Other operators, more"},
    {"STXEq", "Transmitter"},
    {"SPowe", "Power (W)", ValueCheck::Watts},
    {"SRXEq", "Receiver"},
    {"SAnte", "Antenna"},
    {"SAntH.ground", "Antenna height above ground (m)", ValueCheck::Metres},
    {"SAntH.sea", "Antenna height above sea level (m)", ValueCheck::Metres},
};

struct HeaderGroup {
  const char *caption;
  std::span<const HeaderField> fields;
};
/// The groups as contesters think of them, in order.
inline constexpr HeaderGroup kHeaderGroups[] = {
    {"The contest and the station", kContestFields},
    {"The responsible operator", kOperatorFields},
    {"Operators and equipment", kEquipmentFields},
};

/// The field of that key; nullptr for none.
const HeaderField *FindField(const std::string &key);

/// The hint under a field: the EDI key it fills ("EDI key PCall"), and for a
/// day the form it is typed in.
std::string FieldHint(const HeaderField &field);

/// The two days: both or neither, the last on or after the first.
inline constexpr char kBothDays[] = "The contest's first and last day, both, or neither.";
inline constexpr char kDaysInOrder[] = "On or after the first day.";

struct ScoringChoice {
  const char *text;
  ScoringRule rule;
  const char *stored; ///< its name where a front end keeps the choice
};
inline constexpr ScoringChoice kScoringChoices[] = {
    {"km: the distance in km + 1 (IARU Region 1)", ScoringRule::Km, "0"},
    {"mgm: between large squares\u2019 centres", ScoringRule::Mgm, "1"},
    {"squares: 2 + the ring of large squares", ScoringRule::Squares, "2"},
};

// The rest of the form: its labels, hints and actions.
inline constexpr char kRemarksLabel[] = "Remarks";
inline constexpr char kRemarksHint[] = "Lines of the [Remarks] section, one a line";
inline constexpr char kScoringLabel[] = "Points per QSO";
inline constexpr char kScoringHint[] = "As the contest\u2019s rules count";
inline constexpr char kMultiplierLabel[] = "Band multiplier";
inline constexpr char kMultiplierHint[] = "Each QSO\u2019s points times this";
inline constexpr char kMultiplierRule[] = "A whole number from 1 to 1000.";
inline constexpr int kMultiplierMost = 1000;
inline constexpr char kFillFromEdiLog[] = "Fill from an EDI log\u2026";
inline constexpr char kForgetDetails[] = "Forget my details";
inline constexpr char kForgetQuestion[] =
    "Clear the header, the remarks and the scoring from this form, and keep nothing of them here?";
inline constexpr char kWriteEdiLogs[] = "Write EDI logs";

/// What is wrong with a log read for the way back (name is how the user
/// knows it), in the forms' words; empty when nothing is. kind tells a file
/// that holds no ADIF field.
std::string LogProblem(const std::string &name, const AdifLogSummary &summary, NotAdifKind kind);

/// "2026-06-06 14:00 to 14:39, 40 QSOs: 144 MHz 26, 432 MHz 14 (IARU-R1-VHF)":
/// the count early, where a narrow list still shows it; bands lowest first.
std::string PeriodLabel(const ActivityPeriod &period);

/// What the contest list offers for a log: the contests of the table its
/// periods fall in (a choice sets the contest's period, rule and band
/// multipliers), the most recent periods, the older ones a choice a year
/// (its first period, to set From and To by), the contest ids, and the
/// whole log where it is one contest.
struct ContestChoice {
  enum class Kind { Period, Year, ContestId, WholeLog, Preset };
  Kind kind;
  std::string label;
  std::size_t period = 0; ///< Period, Year: into the summary's periods
  std::string contestId;  ///< ContestId
  std::string group;      ///< the heading it is listed under; empty for none
  std::string preset = {};             ///< Preset: the contest's id in the table
  std::int64_t from = 0, to = 0;       ///< Preset: its running, UTC minutes (to exclusive)
};
std::vector<ContestChoice> ContestChoices(const AdifLogSummary &summary);
/// The choice a log opens with: the contest of the table chosen last (its
/// id, kept), where this log fits it too; else its most recent period.
std::size_t OpeningChoice(const std::vector<ContestChoice> &choices, const std::string &kept = {});

/// From and To as typed, "YYYY-MM-DD HH:MM" (UTC): the minute, or nothing
/// for text that is no moment of the calendar.
std::optional<std::int64_t> TypedMoment(const std::string &text);

/// What is wrong with From and To (as TypedMoment reads them), each
/// field's words; empty where nothing is. To comes after From, at most a
/// contest's longest span.
inline constexpr char kNoMoment[] = "A moment of the calendar as YYYY-MM-DD HH:MM.";
inline constexpr char kAfterFrom[] = "After From.";
inline constexpr char kLongerThanAContest[] =
    "More than 72 hours after From: a contest is shorter. Set its start and end.";
struct PeriodProblems {
  std::string from, to; ///< empty for none
};
PeriodProblems CheckPeriod(std::optional<std::int64_t> from, std::optional<std::int64_t> to);
/// The same for From and To as typed, a day or a time that is none named
/// ("2022-02-30 is no day of February 2022").
PeriodProblems CheckPeriod(const std::string &from, const std::string &to);

} // namespace velmora::form

#endif
