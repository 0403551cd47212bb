/*
 * Carries out what the converter's window does apart from any toolkit: it places controls, turns
 * their state into ConversionOptions, tells ADIF from EDI logs and shapes messages.
 * StartFlow::Start refuses a bad contest id, clears what the last run left, converts, and follows
 * up if NotePlainBox saw the no-band text meanwhile. Notes gathered during a run wait in notes_
 * until WithNotes adds them to a box.
 */
#include "ui/form/form.h"

#include "conversion/edi/edi_log.h"
#include "conversion/platform/file_system.h"
#include "conversion/run/conversion_run.h"
#include "conversion/text/decoding.h"

#include <limits>

namespace velmora::form {

const Control *Find(std::string_view name) {
  for (const auto &control : kControls) {
    if (name == control.name)
      return &control;
  }
  return nullptr;
}

Rect WindowPlace(const Control &control) {
  Rect place{control.left, control.top, control.width, control.height};
  if (control.parent != nullptr) {
    // A parent must be the name of an entry in kControls, and only one level is added: CheckBox2
    // at 8, 16 in GroupBox1 at 24, 96 lands at 32, 112.
    const Control *parent = Find(control.parent);
    place.left += parent->left;
    place.top += parent->top;
  }
  return place;
}

std::string InfoText() {
  return "This program is designed to convert EDI file\n"
         "to ADIF file designed for DX4WIN.\n"
         " Valid frequencies are from 6m to 3cm. \n"
         "\n"
         "\n"
         "VELMORA " VELMORA_VERSION ", EDI to ADIF converter";
}

bool IsAdifLog(const std::string &path) {
  std::string name = path.substr(FileNameStart(path));
  for (char &c : name)
    c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  // The name settles it before the disk is touched, so a path ending in .adi counts even if no
  // such file exists.
  if (name.ends_with(".adi") || name.ends_with(".adif"))
    return true;
  if (!FileExists(path) || BeginsAsEdiLog(path))
    return false;
  FileHandle file;
  // Only the first 64 KiB are searched; a marker further on does not count.
  std::string start(64 * 1024, '\0');
  try {
    file.OpenForReading(path);
    start.resize(file.Read(start.data(), start.size()));
    file.Close();
  } catch (const ConversionError &) {
    // A file that cannot be read is reported as no ADIF log, and the error goes no further.
    return false;
  }
  for (char &c : start)
    c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  return start.find("<EOH>") != std::string::npos || start.find("<EOR>") != std::string::npos;
}

std::string PageInfoText() {
  return InfoText() + "\n\nThis page goes the other way too: ADIF \u2192 EDI writes a contest's "
                      "EDI logs, one per band and scored, from the ADIF log of a logbook or WSJT-X.";
}

ConversionOptions OptionsFrom(std::string sourceFile, std::string commonComment,
                              const std::function<bool(const char *name)> &isChecked,
                              std::size_t formatChoice, std::string contestId) {
  ConversionOptions options;
  options.SourceFile = std::move(sourceFile);
  options.CommonComment = std::move(commonComment);
  // A check box that has an option in kControls is picked up here without further code.
  for (const auto &control : kControls) {
    if (control.option != nullptr)
      options.*control.option = isChecked(control.name);
  }
  if (formatChoice < kFormatChoices.size())
    options.Format = kFormatChoices[formatChoice].format;
  // Text left in Edit3 stays out of the options while another format is chosen.
  if (ContestIdApplies(formatChoice))
    options.ContestId = std::move(contestId);
  return options;
}

StoredChoices ReadStoredChoices(std::string_view format, std::string_view contestId) {
  StoredChoices choices;
  for (std::size_t i = 0; i < kFormatChoices.size(); ++i) {
    if (format == kFormatChoices[i].stored)
      choices.formatChoice = i;
  }
  if (IsContestId(contestId))
    choices.contestId = contestId;
  return choices;
}

const char *ContestIdProblem(std::size_t formatChoice, std::string_view contestId) {
  if (!ContestIdApplies(formatChoice) || contestId.empty() || IsContestId(contestId))
    return nullptr;
  return kContestIdRule;
}

std::u16string DecodeCoreText(std::string_view text) {
  std::u16string decoded;
  for (const char32_t code : DecodeText(text)) {
    if (code >= 0x10000) {
      // Beyond 16 bits a code becomes a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
      // gives 0xD83D and 0xDE00.
      decoded += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      decoded += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      decoded += static_cast<char16_t>(code);
    }
  }
  return decoded;
}

void ProgressSteps::Shown(std::int64_t position, std::int64_t maximum, std::int64_t width) {
  if (maximum <= 0 || width <= 0) { // no pixels to follow: only the end
    // Once the end is shown, the largest value keeps further positions from passing until Reset.
    next_ = position < maximum ? maximum : std::numeric_limits<std::int64_t>::max();
    return;
  }
  // position * width / maximum pixels are filled; one more from the first
  // position with (filled + 1) * maximum <= position * width. That is never
  // past the maximum, so the last position always gets through.
  const std::int64_t filled = position * width / maximum;
  // Adding width - 1 rounds the division up. With maximum 1000, width 300 and position 0, next_ is
  // 1299 / 300 = 4, the first position to fill a pixel.
  next_ = ((filled + 1) * maximum + width - 1) / width;
}

std::string SummaryWithNotes(const std::string &summary, const std::vector<std::string> &notes) {
  if (notes.empty())
    return summary;
  std::string text = summary + "\n";
  for (std::size_t i = 0; i < notes.size() && i < kShownNotes; ++i)
    text += "\n" + notes[i];
  if (notes.size() > kShownNotes) {
    const std::size_t more = notes.size() - kShownNotes;
    text += "\nand " + std::to_string(more) + (more == 1 ? " more note" : " more notes");
  }
  return text;
}

std::string StartFlow::WithNotes(const std::string &text) {
  std::string shown = SummaryWithNotes(text, notes_);
  // Cleared after the text is built, so the next box does not repeat these notes.
  notes_.clear();
  return shown;
}

void StartFlow::RunConvert(const ConversionOptions &options) {
  running_ = true;
  // The destructor clears the flag even if Convert throws; otherwise Start would refuse every
  // later click.
  struct Ended {
    bool &running;
    ~Ended() { running = false; }
  } ended{running_};
  Convert(options);
}

void StartFlow::Start() {
  // Waiting events get through during a run, so a second click can arrive here; running_ is tested
  // first and turns it away without an error box.
  if (running_ || RefusesContestId())
    return;
  noBand_ = false;
  notes_.clear();
  RunConvert(CurrentOptions());
  if (!noBand_)
    return;
  const NoBandFollowUp followUp = FollowUpAfterNoBand(CurrentOptions());
  if (followUp.What == NoBandFollowUp::Kind::NotAnEdiLog) {
    ShowFollowUp(followUp.Text);
  } else if (followUp.What == NoBandFollowUp::Kind::OfferAdif3 && AskFollowUp(followUp.Text)) {
    // The user sees the format the log is converted in.
    ChooseFormat(ChoiceFor(OutputFormat::Adif3));
    // The id was not checked while DX4WIN was chosen, so it must be checked now that ADIF 3 will
    // write it. The second run is not followed up, so one Start asks at most once.
    if (!RefusesContestId())
      RunConvert(CurrentOptions());
  }
}

// Once set, the flag survives later boxes of the same run.
void StartFlow::NotePlainBox(std::string_view text) { noBand_ = noBand_ || text == kNoValidBand; }

bool StartFlow::RefusesContestId() {
  const char *problem = ContestIdProblem(FormatChoice(), ContestIdText());
  if (problem != nullptr)
    RefuseContestId(problem);
  return problem != nullptr;
}

} // namespace velmora::form
