/*
 * Lays out the ADIF to EDI window as one compile-time table, kWayBackElements, for a toolkit's
 * adapter to walk. The constants in way_back give each entry its name, its group box and, for
 * tables and the scoring choice, its widths or items; captions, hints and column titles come from
 * the included headers. Position carries meaning, because an entry marked beside and an Error both
 * refer to the control before them. The assertions stop the build when an array no longer matches
 * the list it accompanies.
 */
#ifndef VELMORA_UI_FORM_WAY_BACK_CONTROLS_H
#define VELMORA_UI_FORM_WAY_BACK_CONTROLS_H

// The way back's window (ADIF to EDI), its controls in the order of Tab:
// the ADIF log, its summary and the contest, the header, the remarks and
// the scoring, Write, and the EDI logs written.

#include "ui/form/elements.h"
#include "ui/form/way_back_flow.h"
#include "ui/form/way_back_form.h"

namespace velmora::form {

/// The names a window and its tests find the controls by.
namespace way_back {
// Names must be unique within the table: Find returns the first match, so a second entry called
// "path" could not be reached by name.
inline constexpr char kPath[] = "path";
inline constexpr char kBrowse[] = "browse";
inline constexpr char kLogError[] = "logError";
inline constexpr char kLogName[] = "logName";
inline constexpr char kBands[] = "bands";
inline constexpr char kContest[] = "contest";
inline constexpr char kFrom[] = "from";
// Its entry comes straight after kFrom's, as kToError's does after kTo's; moving one without the
// other would give the message to a different control.
inline constexpr char kFromError[] = "fromError";
inline constexpr char kTo[] = "to";
inline constexpr char kToError[] = "toError";
inline constexpr char kFill[] = "fill";
inline constexpr char kForget[] = "forget";
inline constexpr char kRemarks[] = "remarks";
inline constexpr char kScoring[] = "scoring";
// The entry's upper limit is kMultiplierMost, and the lower limit of 1 comes with the Number kind.
inline constexpr char kMultiplier[] = "multiplier";
inline constexpr char kMultiplierError[] = "multiplierError";
inline constexpr char kFolder[] = "folder";
// The caption form::kChooseFolder has the same identifier, so the table writes way_back:: for the
// name and form:: for the caption.
inline constexpr char kChooseFolder[] = "chooseFolder";
// The only entry with isDefault set. Enter goes to the first default button, so another one placed
// earlier would take it away from Write.
inline constexpr char kWrite[] = "write";
inline constexpr char kStatus[] = "status";
inline constexpr char kNotes[] = "notes";
inline constexpr char kLogs[] = "logs";
// In the table a plain kOpenFolder is the caption from namespace form, and way_back::kOpenFolder
// is this name. A using directive for way_back would make the plain one ambiguous. This button and
// the next two are marked acting, so they work on the chosen row of the written logs.
inline constexpr char kOpenFolder[] = "openFolder";
inline constexpr char kShowLog[] = "showLog";
inline constexpr char kCheckLog[] = "checkLog";

// Entries refer to a group by address. An inline constexpr variable is one object across the
// program, so equal pointers mean the same box.
inline constexpr ElementGroup kLog{"logPart", kLogGroup};
inline constexpr ElementGroup kSummary{"summaryPart", kSummaryGroup};
inline constexpr ElementGroup kMore{"morePart", kMoreGroup};
inline constexpr ElementGroup kWritten{"logsPart", kLogsGroup};
// An entry's items are a span of plain strings, so the texts are taken out of the structs in
// kScoringChoices. The order is kept, which lets the index of a chosen item serve as an index into
// kScoringChoices.
inline constexpr const char *kScoringTexts[] = {kScoringChoices[0].text, kScoringChoices[1].text,
                                                kScoringChoices[2].text};
// A fourth scoring choice fails to compile here until its text is added above.
static_assert(std::size(kScoringTexts) == std::size(kScoringChoices));
// One width for each entry of kBandColumns, in the same order; together they make 98 average
// characters.
inline constexpr int kBandWidths[] = {15, 10, 20, 20, 33};
inline constexpr int kLogWidths[] = {27, 12, 8, 10, 15, 15, 50};
// Only the numbers of columns are compared: swapping two columns still compiles, and their widths
// must then be swapped by hand.
static_assert(std::size(kBandWidths) == std::size(kBandColumns) && std::size(kLogWidths) == std::size(kLogColumns));
} // namespace way_back

// Designated initialisers must follow the order of Element's members, and those left out keep
// their defaults, such as one line and no group. The contest choice has no items here, unlike
// scoring, because its contests depend on the log and are filled in while the window runs. Entries
// of one group stand next to each other. The header entry is named by a literal, as way_back has
// no constant for it.
inline constexpr Element kWayBackElements[] = {
    {.name = way_back::kPath, .kind = ElementKind::Path, .caption = kFileLabel, .group = &way_back::kLog},
    {.name = way_back::kBrowse, .kind = ElementKind::Button, .caption = kBrowseLog, .group = &way_back::kLog,
     .beside = true},
    {.name = way_back::kLogError, .kind = ElementKind::Error, .group = &way_back::kLog, .lines = 2},
    {.name = way_back::kLogName, .kind = ElementKind::Note, .group = &way_back::kSummary},
    {.name = way_back::kBands, .kind = ElementKind::Table, .group = &way_back::kSummary, .items = kBandColumns,
     .widths = way_back::kBandWidths, .lines = 7},
    {.name = way_back::kContest, .kind = ElementKind::Choice, .caption = kContestLabel, .hint = kContestHint,
     .group = &way_back::kSummary},
    {.name = way_back::kFrom, .kind = ElementKind::Moment, .caption = kFromLabel, .hint = kFromHint,
     .group = &way_back::kSummary},
    {.name = way_back::kFromError, .kind = ElementKind::Error, .group = &way_back::kSummary, .lines = 2},
    {.name = way_back::kTo, .kind = ElementKind::Moment, .caption = kToLabel, .hint = kToHint,
     .group = &way_back::kSummary},
    {.name = way_back::kToError, .kind = ElementKind::Error, .group = &way_back::kSummary, .lines = 2},
    {.name = way_back::kFill, .kind = ElementKind::Button, .caption = kFillMnemonic},
    {.name = way_back::kForget, .kind = ElementKind::Button, .caption = kForgetMnemonic, .beside = true},
    {.name = "header", .kind = ElementKind::Header},
    {.name = way_back::kRemarks, .kind = ElementKind::Lines, .caption = kRemarksLabel, .hint = kRemarksHint,
     .group = &way_back::kMore, .lines = 4},
    {.name = way_back::kScoring, .kind = ElementKind::Choice, .caption = kScoringLabel, .hint = kScoringHint,
     .group = &way_back::kMore, .items = way_back::kScoringTexts},
    {.name = way_back::kMultiplier, .kind = ElementKind::Number, .caption = kMultiplierLabel,
     .hint = kMultiplierHint, .group = &way_back::kMore, .most = kMultiplierMost},
    {.name = way_back::kMultiplierError, .kind = ElementKind::Error, .group = &way_back::kMore, .lines = 2},
    // Where the logs go: the page downloads them, the windows write them here.
    {.name = way_back::kFolder, .kind = ElementKind::Path, .caption = kFolderLabel, .hint = kFolderHint},
    {.name = way_back::kChooseFolder, .kind = ElementKind::Button, .caption = form::kChooseFolder, .beside = true},
    // Alt+W writes from anywhere in the window, as Enter does outside a field that takes it.
    {.name = way_back::kWrite, .kind = ElementKind::Button, .caption = kWriteMnemonic, .isDefault = true},
    {.name = way_back::kStatus, .kind = ElementKind::Note, .beside = true, .lines = 3},
    {.name = way_back::kNotes, .kind = ElementKind::Note, .group = &way_back::kWritten, .lines = 4},
    {.name = way_back::kLogs, .kind = ElementKind::Table, .group = &way_back::kWritten, .items = kLogColumns,
     .widths = way_back::kLogWidths, .lines = 8},
    {.name = way_back::kOpenFolder, .kind = ElementKind::Button, .caption = kOpenFolder,
     .group = &way_back::kWritten, .acting = true},
    {.name = way_back::kShowLog, .kind = ElementKind::Button, .caption = kShowTheLog, .group = &way_back::kWritten,
     .beside = true, .acting = true},
    {.name = way_back::kCheckLog, .kind = ElementKind::Button, .caption = kCheckTheLog,
     .group = &way_back::kWritten, .beside = true, .acting = true},
};

} // namespace velmora::form

#endif
