#ifndef VELMORA_UI_FORM_FORM_H
#define VELMORA_UI_FORM_FORM_H

// The converter's window as data, for every toolkit that shows it: its
// controls with their captions, places and Tab order, its texts, and the
// behaviour the toolkits share. Each toolkit only maps this onto its widgets.

#include "conversion/conversion_options.h"
#include "conversion/adif/contest_id.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::form {

/// The title of the plain and application error boxes, and the program's name.
inline constexpr char kApplicationTitle[] = "VELMORA";
inline constexpr char kWindowCaption[] = "VELMORA (ADIF)";
/// The web page's title: it goes both ways.
inline constexpr char kPageTitle[] = "VELMORA (EDI \u21C4 ADIF)";
inline constexpr char kErrorCaption[] = "Error";
inline constexpr char kInformationCaption[] = "Information";

/// The layout's numbers are pixels for text lines this high ("MS Sans Serif"
/// at 8 points on a 96-DPI screen); toolkits scale them to the real lines.
inline constexpr int kLayoutLineHeight = 13;
inline constexpr int kLayoutDpi = 96;
inline constexpr char kFontFamily[] = "MS Sans Serif";
inline constexpr int kFontPoints = 8;
inline constexpr int kClientWidth = 479;
inline constexpr int kClientHeight = 240; // the designed 208 and the row of the output format
inline constexpr int kWindowLeft = 303;
inline constexpr int kWindowTop = 208;
inline constexpr int kMaxCommentLength = 40;
inline constexpr int kMaxContestIdLength = static_cast<int>(velmora::kMaxContestIdLength);

enum class ControlKind { Label, Edit, Button, GroupBox, CheckBox, DropDown };

struct Control {
  const char *name;
  ControlKind kind;
  const char *text;
  int left, top, width, height; // within the parent's client area
  const char *parent;           // a group box, or nullptr for the window
  bool ConversionOptions::*option = nullptr; // what a check box switches
};

/// Every control, parents before their children.
inline constexpr std::array<Control, 21> kControls{{
    {"Label1", ControlKind::Label, "Source file", 24, 10, 50, 13, nullptr},
    {"Edit1", ControlKind::Edit, "", 24, 24, 337, 21, nullptr},
    {"Button4", ControlKind::Button, "Browse", 384, 24, 73, 25, nullptr},
    {"Label3", ControlKind::Label, "Comments for all QSOs", 24, 48, 108, 13, nullptr},
    {"Edit2", ControlKind::Edit, "", 24, 64, 249, 21, nullptr},
    {"Button1", ControlKind::Button, "Start", 288, 64, 73, 121, nullptr},
    {"Button2", ControlKind::Button, "Info", 384, 64, 75, 49, nullptr},
    {"Button3", ControlKind::Button, "Exit", 384, 136, 73, 49, nullptr},
    {"GroupBox1", ControlKind::GroupBox, "Place in ADIF fields", 24, 96, 121, 89, nullptr},
    {"CheckBox2", ControlKind::CheckBox, "Serial sent", 8, 16, 73, 17, "GroupBox1",
     &ConversionOptions::PutSerialSent},
    {"CheckBox3", ControlKind::CheckBox, "Serial received", 8, 32, 89, 17, "GroupBox1",
     &ConversionOptions::PutSerialReceived},
    {"CheckBox1", ControlKind::CheckBox, "WWL", 8, 48, 81, 17, "GroupBox1",
     &ConversionOptions::PutWwl},
    {"GroupBox2", ControlKind::GroupBox, "Place as COMMENT", 152, 96, 121, 89, nullptr},
    {"CheckBox6", ControlKind::CheckBox, "Used Call", 8, 16, 81, 17, "GroupBox2",
     &ConversionOptions::CommentUsedCall},
    {"CheckBox5", ControlKind::CheckBox, "Own QTH", 8, 32, 89, 17, "GroupBox2",
     &ConversionOptions::CommentOwnQth},
    {"CheckBox4", ControlKind::CheckBox, "Own WWL", 8, 48, 81, 17, "GroupBox2",
     &ConversionOptions::CommentOwnWwl},
    {"CheckBox7", ControlKind::CheckBox, "QRB (points)", 8, 64, 81, 17, "GroupBox2",
     &ConversionOptions::CommentQrb},
    // A row below the designed ones: the output format, and the contest id
    // that only ADIF 3 writes.
    {"Label4", ControlKind::Label, "Output format", 24, 197, 65, 13, nullptr},
    {"ComboBox1", ControlKind::DropDown, "", 104, 193, 169, 21, nullptr},
    {"Label5", ControlKind::Label, "Contest ID", 288, 197, 51, 13, nullptr},
    {"Edit3", ControlKind::Edit, "", 352, 193, 105, 21, nullptr},
}};

/// The way in to ADIF → EDI: a button in a row of its own below the
/// output format's, after Edit3 in the Tab order; a window that has it is
/// kWayBackRowHeight higher. Alt+E presses it.
inline constexpr Control kWayBackButton{"Button5", ControlKind::Button, "ADIF \u2192 &EDI\u2026", 24, 222, 129, 23,
                                        nullptr};
inline constexpr int kWayBackRowHeight = 34;
/// The check of an EDI log, beside it and after it in the Tab order; Alt+C
/// presses it.
inline constexpr char kCheckOpen[] = "&Check an EDI log\u2026";
inline constexpr Control kCheckButton{"Button6", ControlKind::Button, kCheckOpen, 168, 222, 129, 23, nullptr};
/// The buttons of that row, in Tab order.
inline constexpr std::array<const Control *, 2> kOtherWays{&kWayBackButton, &kCheckButton};

/// True when a file is an ADIF log for the way back rather than an EDI log
/// for the designed run: named .adi or .adif, or ADIF by its content (an
/// ADIF end of header or record near its start) and no EDI log.
bool IsAdifLog(const std::string &path);

/// ComboBox1's choices, in order, and what each one writes.
struct FormatChoice {
  const char *text;
  OutputFormat format;
  const char *stored; ///< its name in the settings
};
inline constexpr std::array<FormatChoice, 2> kFormatChoices{{
    {"DX4WIN", OutputFormat::Dx4win, "dx4win"},
    {"ADIF 3 for other logbooks", OutputFormat::Adif3, "adif3"},
}};

/// The controls that take the focus, in Tab order; Tab wraps from the last to
/// the first. Labels and group boxes take no focus.
inline constexpr std::array<const char *, 15> kTabOrder{
    "Edit1",     "Button1",   "Button4",   "Edit2",     "Button2",   "Button3",
    "CheckBox2", "CheckBox3", "CheckBox1", "CheckBox6", "CheckBox5", "CheckBox4",
    "CheckBox7", "ComboBox1", "Edit3"};

/// The control of that name; nullptr when there is none.
const Control *Find(std::string_view name);

/// The window's position of a control: its place plus its group box's.
struct Rect {
  int left, top, width, height;
};
Rect WindowPlace(const Control &control);

/// The Info button's text, lines joined by LF.
std::string InfoText();
/// The page's Info: the window's text, then what the page does besides.
std::string PageInfoText();

/// The options for a run, as the controls hold them when Start is pressed:
/// the paths and texts as UTF-8, each switch from its check box, the format
/// from ComboBox1's choice (an index into kFormatChoices) and, for ADIF 3,
/// the contest id from Edit3.
ConversionOptions OptionsFrom(std::string sourceFile, std::string commonComment,
                              const std::function<bool(const char *name)> &isChecked,
                              std::size_t formatChoice = 0, std::string contestId = {});

/// Where the windows keep the format and the contest id between starts: the
/// organisation and application (Qt's settings), the registry key (Win32)
/// and the page's storage keys take these names.
inline constexpr char kSettingsOrganisation[] = "VELMORA";
inline constexpr char kSettingsApplication[] = "VELMORA";
inline constexpr char kFormatSetting[] = "Format";
inline constexpr char kContestIdSetting[] = "ContestId";

/// What a window starts with.
struct StoredChoices {
  std::size_t formatChoice = 0; ///< DX4WIN, as on the first start
  std::string contestId;        ///< empty, as on the first start
};
/// The stored values as a window takes them: a value that is not valid
/// (edited by hand, written by a later version) is ignored, each on its own.
StoredChoices ReadStoredChoices(std::string_view format, std::string_view contestId);

/// Why a window refuses Start with this contest id, or nothing: an empty id
/// writes none; any other must follow the core's rule.
const char *ContestIdProblem(std::size_t formatChoice, std::string_view contestId);

/// ComboBox1's choice that writes format.
inline std::size_t ChoiceFor(OutputFormat format) {
  for (std::size_t i = 0; i < kFormatChoices.size(); ++i) {
    if (kFormatChoices[i].format == format)
      return i;
  }
  return 0;
}

/// Whether Edit3 (and its label) take input: only while ADIF 3 is chosen.
inline bool ContestIdApplies(std::size_t formatChoice) {
  return formatChoice < kFormatChoices.size() &&
         kFormatChoices[formatChoice].format == OutputFormat::Adif3;
}

/// What Start does in both windows: the contest id checked against the rule,
/// the run, and after "No valid band!" what the core offers: a sentence for a
/// file that is no EDI log, or the question whether to convert the log as
/// ADIF 3, which on Yes chooses ADIF 3 and converts once more. The window
/// supplies its controls and boxes, and tells of each plain box it shows.
class StartFlow {
public:
  virtual ~StartFlow() = default;
  /// Start's click.
  void Start();
  /// True while a run of Start is on: the window then takes no command
  /// (clicks and keys that waited reach it before the summary, as the run
  /// lets waiting events through).
  bool Running() const { return running_; }

protected:
  /// Call from the host's plain box: the flow looks for "No valid band!".
  void NotePlainBox(std::string_view text);
  /// Call from the host's ShowNote: the run's notes go into its summary box.
  void KeepNote(std::string text) { notes_.push_back(std::move(text)); }
  /// Call from the host's information box: its text with the notes kept
  /// since the last call (the run's), which are then forgotten.
  std::string WithNotes(const std::string &text);

  virtual std::size_t FormatChoice() const = 0;
  /// Edit3's text as UTF-8.
  virtual std::string ContestIdText() const = 0;
  /// The options as the controls hold them now.
  virtual ConversionOptions CurrentOptions() const = 0;
  /// The rule in the error box, the focus in Edit3.
  virtual void RefuseContestId(const char *rule) = 0;
  /// RunConversion with the window as the host.
  virtual void Convert(const ConversionOptions &options) = 0;
  virtual void ShowFollowUp(const std::string &text) = 0;
  /// Yes (the default) or No (also Escape); true for Yes.
  virtual bool AskFollowUp(const std::string &question) = 0;
  /// Shows the choice in ComboBox1 and keeps it for the next start.
  virtual void ChooseFormat(std::size_t choice) = 0;

private:
  bool RefusesContestId();
  void RunConvert(const ConversionOptions &options);
  bool noBand_ = false; // the run showed "No valid band!"
  bool running_ = false;
  std::vector<std::string> notes_;
};

/// A summary box's text with a run's notes below it: a blank line, then at
/// most kShownNotes notes, a line each, and a line that counts the rest. The
/// text alone when there are none.
inline constexpr std::size_t kShownNotes = 10;
std::string SummaryWithNotes(const std::string &summary, const std::vector<std::string> &notes);

/// Text from the core as the user should read it, as UTF-16: UTF-8 where
/// valid, else Latin-1 (log bytes in a message may be in any code page).
std::u16string DecodeCoreText(std::string_view text);

/// Which positions of a run change the progress bar's picture. Setting a bar
/// costs far more than a comparison, and a run of a million records reports a
/// million positions, so only these are passed on; the last always is.
class ProgressSteps {
public:
  /// A new bar, or a new maximum: the next position always shows.
  void Reset() { next_ = 0; }
  /// Whether the bar must be set to position (positions only grow in a run).
  bool Changes(std::int64_t position) const { return position >= next_; }
  /// Call after setting the bar to position; width is the bar's in pixels.
  void Shown(std::int64_t position, std::int64_t maximum, std::int64_t width);

private:
  std::int64_t next_ = 0; // first position that changes the picture
};

} // namespace velmora::form

#endif
