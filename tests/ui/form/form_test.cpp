/*
 * Pins the window descriptions that the toolkits build from, and checks the logic behind them
 * without opening a window. The first tests compare the tables of fields, controls, places and tab
 * order with expected copies. Others feed choices, texts and byte strings to the functions that
 * turn them into options, stored settings, decoded text, progress steps and summaries. The last
 * one joins several of these: a fake window derived from both StartFlow and ConversionHost runs
 * Start on real files, so one object is asked for its choices, receives the run's boxes and
 * records their order.
 */
#include "ui/form/form.h"
#include "ui/form/way_back_form.h"

#include "conversion/edi/edi_header.h"

#include "conversion/run/conversion_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace velmora::form {
namespace {

// The way back's header form: every field fills an EDI key, each key once
// (TDate and SAntH as two parts), and a key's check is the one --set takes.
TEST(WayBackFormTest, EveryFieldFillsAKeyOnceWithItsSettingsCheck) {
  std::set<std::string> keys;
  for (const auto &group : kHeaderGroups) {
    for (const auto &field : group.fields) {
      const std::string key = field.key;
      EXPECT_TRUE(keys.insert(key).second) << key;
      // A key such as TDate.first names one part of an EDI key. With no dot, find returns npos and
      // substr keeps the whole key.
      const std::string edi = key.substr(0, key.find('.'));
      EXPECT_TRUE(EdiHeader::KeyIndex(edi)) << key;
      // Parts with a dot are left out because CheckOfKey is asked about whole keys, and a part
      // holds only some of the value.
      if (key.find('.') == std::string::npos) {
        EXPECT_EQ(field.check, CheckOfKey(key)) << key;
      }
    }
  }
  for (const char *part : {"TDate.first", "TDate.last", "SAntH.ground", "SAntH.sea"})
    EXPECT_TRUE(keys.contains(part)) << part;
  EXPECT_EQ(FieldHint(kContestFields[3]), "EDI key PCall");
  EXPECT_EQ(FieldHint(kContestFields[1]), "YYYY-MM-DD; EDI key TDate");
  EXPECT_EQ(std::size(kScoringChoices), 3u);
}

TEST(FormTest, EveryFocusableControlIsInTheTabOrderOnce) {
  std::set<std::string> focusable;
  for (const auto &control : kControls) {
    // These four kinds take the keyboard focus; labels and group boxes do not and must not turn up
    // in the tab order.
    if (control.kind == ControlKind::Edit || control.kind == ControlKind::Button ||
        control.kind == ControlKind::CheckBox || control.kind == ControlKind::DropDown)
      focusable.insert(control.name);
    if (control.parent != nullptr) {
      const Control *parent = Find(control.parent);
      ASSERT_NE(parent, nullptr) << control.name;
      EXPECT_EQ(parent->kind, ControlKind::GroupBox) << control.name;
      // Both pointers point into kControls, so comparing addresses compares positions. A window
      // that creates its controls in table order then has the group box before anything that goes
      // inside it.
      EXPECT_LT(parent, &control) << "parents come first: " << control.name;
    }
  }
  const std::set<std::string> ordered(kTabOrder.begin(), kTabOrder.end());
  // A set drops duplicates, so equal sizes prove that no control is listed twice; the next
  // comparison then finds one that is absent or one too many.
  EXPECT_EQ(ordered.size(), kTabOrder.size());
  EXPECT_EQ(ordered, focusable);
}

// Every window builds from this description, so it is pinned here whole.
TEST(FormTest, DescribesTheWindowAsDesigned) {
  using K = ControlKind;
  // Left and top of a control with a parent count from that group box, not from the window, which
  // is why CheckBox2 and CheckBox6 both stand at 8, 16.
  const struct {
    const char *name;
    ControlKind kind;
    const char *text;
    int left, top, width, height;
    const char *parent;
  } expected[] = {
      {"Label1", K::Label, "Source file", 24, 10, 50, 13, nullptr},
      {"Edit1", K::Edit, "", 24, 24, 337, 21, nullptr},
      {"Button4", K::Button, "Browse", 384, 24, 73, 25, nullptr},
      {"Label3", K::Label, "Comments for all QSOs", 24, 48, 108, 13, nullptr},
      {"Edit2", K::Edit, "", 24, 64, 249, 21, nullptr},
      {"Button1", K::Button, "Start", 288, 64, 73, 121, nullptr},
      {"Button2", K::Button, "Info", 384, 64, 75, 49, nullptr},
      {"Button3", K::Button, "Exit", 384, 136, 73, 49, nullptr},
      {"GroupBox1", K::GroupBox, "Place in ADIF fields", 24, 96, 121, 89, nullptr},
      {"CheckBox2", K::CheckBox, "Serial sent", 8, 16, 73, 17, "GroupBox1"},
      {"CheckBox3", K::CheckBox, "Serial received", 8, 32, 89, 17, "GroupBox1"},
      {"CheckBox1", K::CheckBox, "WWL", 8, 48, 81, 17, "GroupBox1"},
      {"GroupBox2", K::GroupBox, "Place as COMMENT", 152, 96, 121, 89, nullptr},
      {"CheckBox6", K::CheckBox, "Used Call", 8, 16, 81, 17, "GroupBox2"},
      {"CheckBox5", K::CheckBox, "Own QTH", 8, 32, 89, 17, "GroupBox2"},
      {"CheckBox4", K::CheckBox, "Own WWL", 8, 48, 81, 17, "GroupBox2"},
      {"CheckBox7", K::CheckBox, "QRB (points)", 8, 64, 81, 17, "GroupBox2"},
      {"Label4", K::Label, "Output format", 24, 197, 65, 13, nullptr},
      {"ComboBox1", K::DropDown, "", 104, 193, 169, 21, nullptr},
      {"Label5", K::Label, "Contest ID", 288, 197, 51, 13, nullptr},
      {"Edit3", K::Edit, "", 352, 193, 105, 21, nullptr},
  };
  // Together with the lookup by name below, an equal count means the description has no control
  // that this table lacks.
  ASSERT_EQ(std::size(expected), kControls.size());
  for (const auto &e : expected) {
    SCOPED_TRACE(e.name);
    const Control *control = Find(e.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->kind, e.kind);
    EXPECT_STREQ(control->text, e.text);
    EXPECT_EQ(control->left, e.left);
    EXPECT_EQ(control->top, e.top);
    EXPECT_EQ(control->width, e.width);
    EXPECT_EQ(control->height, e.height);
    EXPECT_STREQ(control->parent ? control->parent : "(window)", e.parent ? e.parent : "(window)");
  }
  const std::vector<std::string> tabOrder(kTabOrder.begin(), kTabOrder.end());
  // Here the sequence itself matters: comparing vectors catches two swapped controls, which the
  // set comparison in the tab order test cannot.
  EXPECT_EQ(tabOrder, (std::vector<std::string>{"Edit1", "Button1", "Button4", "Edit2",
                                                "Button2", "Button3", "CheckBox2", "CheckBox3",
                                                "CheckBox1", "CheckBox6", "CheckBox5",
                                                "CheckBox4", "CheckBox7", "ComboBox1",
                                                "Edit3"}));
  EXPECT_EQ(kMaxCommentLength, 40);
  EXPECT_STREQ(kApplicationTitle, "VELMORA");
  EXPECT_STREQ(kWindowCaption, "VELMORA (ADIF)");
  EXPECT_STREQ(kErrorCaption, "Error");
  EXPECT_STREQ(kInformationCaption, "Information");
  EXPECT_EQ(kClientWidth, 479);
  EXPECT_EQ(kClientHeight, 240); // the designed 208 and a row for the output format
  EXPECT_EQ(kMaxContestIdLength, 40);
  ASSERT_EQ(kFormatChoices.size(), 2u);
  EXPECT_STREQ(kFormatChoices[0].text, "DX4WIN");
  EXPECT_EQ(kFormatChoices[0].format, OutputFormat::Dx4win);
  EXPECT_STREQ(kFormatChoices[1].text, "ADIF 3 for other logbooks");
  EXPECT_EQ(kFormatChoices[1].format, OutputFormat::Adif3);
  EXPECT_EQ(kWindowLeft, 303);
  EXPECT_EQ(kWindowTop, 208);
  EXPECT_STREQ(kFontFamily, "MS Sans Serif");
  EXPECT_EQ(kFontPoints, 8);
  EXPECT_EQ(kLayoutLineHeight, 13);
}

TEST(FormTest, EachCheckBoxSwitchesItsOwnOption) {
  const struct {
    const char *box;
    bool ConversionOptions::*option;
  } cases[] = {
      {"CheckBox2", &ConversionOptions::PutSerialSent},
      {"CheckBox3", &ConversionOptions::PutSerialReceived},
      {"CheckBox1", &ConversionOptions::PutWwl},
      {"CheckBox6", &ConversionOptions::CommentUsedCall},
      {"CheckBox5", &ConversionOptions::CommentOwnQth},
      {"CheckBox4", &ConversionOptions::CommentOwnWwl},
      {"CheckBox7", &ConversionOptions::CommentQrb},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.box);
    // Just the box of this case answers as ticked, so its own option must be true and the six
    // others false. Crossing two boxes over would fail in both of their cases.
    const auto options = OptionsFrom("cup.edi", "Tnx", [&](const char *name) {
      return std::string(name) == c.box;
    });
    EXPECT_EQ(options.SourceFile, "cup.edi");
    EXPECT_EQ(options.CommonComment, "Tnx");
    for (const auto &other : cases)
      EXPECT_EQ(options.*other.option, other.option == c.option) << other.box;
  }
}

// Where each control lands in the window, place and size: every toolkit
// draws from these.
// The format's choice and the contest id as Start takes them, as a window
// starts with them, and when Start refuses them.
TEST(FormTest, FormatChoiceAndContestId) {
  const auto none = [](const char *) { return false; };
  EXPECT_EQ(OptionsFrom("a.edi", "", none).Format, OutputFormat::Dx4win);
  const ConversionOptions adif3 = OptionsFrom("a.edi", "", none, 1, "TEST-2M");
  EXPECT_EQ(adif3.Format, OutputFormat::Adif3);
  EXPECT_EQ(adif3.ContestId, "TEST-2M");
  EXPECT_EQ(OptionsFrom("a.edi", "", none, 0, "TEST-2M").ContestId, "") << "DX4WIN writes none";

  // Format and id are judged apart. A format counts only when it matches exactly, so ADIF3 in
  // capitals and adif3 with a trailing space fall back to choice 0. An id that breaks the rule is
  // dropped whole, not shortened: the last one has 41 characters and becomes empty. A valid id is
  // kept even under dx4win.
  const struct {
    const char *format, *contestId;
    std::size_t choice;
    const char *kept;
  } stored[] = {
      {"", "", 0, ""},                  {"dx4win", "TEST", 0, "TEST"},
      {"adif3", "IARU-R1-VHF", 1, "IARU-R1-VHF"}, {"ADIF3", "", 0, ""},
      {"adif4", "MY CONTEST", 0, ""},   {"adif3", "Gr\xC3\xBC\xC3\x9F" "e", 1, ""},
      {"adif3 ", "x", 0, "x"},          {"adif3", "0123456789012345678901234567890123456789X", 1, ""},
  };
  for (const auto &c : stored) {
    SCOPED_TRACE(std::string(c.format) + "/" + c.contestId);
    const StoredChoices choices = ReadStoredChoices(c.format, c.contestId);
    EXPECT_EQ(choices.formatChoice, c.choice);
    EXPECT_EQ(choices.contestId, c.kept);
  }

  // A null result means that Start may go on; otherwise the result is the text to show.
  EXPECT_EQ(ContestIdProblem(1, ""), nullptr) << "no contest id: none is written";
  EXPECT_EQ(ContestIdProblem(1, "IARU-R1-VHF"), nullptr);
  EXPECT_STREQ(ContestIdProblem(1, "MY CONTEST"), kContestIdRule);
  // The literal is split because a hex escape takes every hex digit that follows: without the
  // break, the e would become part of \x9F.
  EXPECT_STREQ(ContestIdProblem(1, "Gr\xC3\xBC\xC3\x9F" "e"), kContestIdRule);
  EXPECT_EQ(ContestIdProblem(0, "MY CONTEST"), nullptr) << "DX4WIN does not look at it";
  EXPECT_EQ(ChoiceFor(OutputFormat::Dx4win), 0u);
  EXPECT_EQ(ChoiceFor(OutputFormat::Adif3), 1u);
  EXPECT_FALSE(ContestIdApplies(0));
  EXPECT_TRUE(ContestIdApplies(1));
}

TEST(FormTest, PlacesChildrenWithinTheirGroupBox) {
  const struct {
    const char *name;
    int left, top, width, height;
  } expected[] = {
      {"Label1", 24, 10, 50, 13},     {"Edit1", 24, 24, 337, 21},     {"Button4", 384, 24, 73, 25},
      {"Label3", 24, 48, 108, 13},    {"Edit2", 24, 64, 249, 21},     {"Button1", 288, 64, 73, 121},
      {"Button2", 384, 64, 75, 49},   {"Button3", 384, 136, 73, 49},  {"GroupBox1", 24, 96, 121, 89},
      {"CheckBox2", 32, 112, 73, 17}, {"CheckBox3", 32, 128, 89, 17}, {"CheckBox1", 32, 144, 81, 17},
      {"GroupBox2", 152, 96, 121, 89}, {"CheckBox6", 160, 112, 81, 17},
      {"CheckBox5", 160, 128, 89, 17}, {"CheckBox4", 160, 144, 81, 17},
      {"CheckBox7", 160, 160, 81, 17}, {"Label4", 24, 197, 65, 13},
      {"ComboBox1", 104, 193, 169, 21}, {"Label5", 288, 197, 51, 13},
      {"Edit3", 352, 193, 105, 21},
  };
  ASSERT_EQ(std::size(expected), kControls.size());
  for (const auto &e : expected) {
    SCOPED_TRACE(e.name);
    // WindowPlace adds the group box's corner to a child's own: CheckBox7 at 8, 64 in GroupBox2 at
    // 152, 96 lands at 160, 160. Controls without a parent keep their numbers.
    const Rect place = WindowPlace(*Find(e.name));
    EXPECT_EQ(place.left, e.left);
    EXPECT_EQ(place.top, e.top);
    EXPECT_EQ(place.width, e.width);
    EXPECT_EQ(place.height, e.height);
  }
}

TEST(FormTest, InfoTextHasTheProgramsLines) {
  EXPECT_EQ(InfoText(), "This program is designed to convert EDI file\n"
                        "to ADIF file designed for DX4WIN.\n"
                        " Valid frequencies are from 6m to 3cm. \n\n\n"
                        "VELMORA " VELMORA_VERSION ", EDI to ADIF converter");
}

// A text is either valid UTF-8 from end to end or read byte by byte as Latin-1; the two are not
// mixed. In \xC3\xBC \xE9 the last byte starts a sequence that does not go on, so the first two
// bytes show as two letters and not as ü.
TEST(DecodeCoreTextTest, ReadsUtf8ElseLatin1) {
  // Several rows sit on either side of a limit: F4 8F BF BF gives U+10FFFF and is taken, F4 90 80
  // 80 would give 0x110000 and is not. Overlong forms spell a value with more bytes than it needs:
  // C1 BF would be 0x7F, E0 9F BF 0x7FF and F0 8F BF BF 0xFFFF.
  const struct {
    const char *name;
    std::string text;
    // The result is UTF-16, so a character above U+FFFF takes two units here, a surrogate pair.
    std::u16string shown;
  } cases[] = {
      {"ASCII", "No valid band!", u"No valid band!"},
      {"UTF-8", "Gr\xC3\xBC\xC3\x9F" "e", u"Grüße"},
      {"a character outside the BMP", "\xF0\x9F\x93\xBB", u"\U0001F4FB"},
      {"Latin-1 log bytes", "'12\xE9'", u"'12\u00E9'"},
      {"one bad byte makes the whole text Latin-1", "\xC3\xBC \xE9", u"\u00C3\u00BC \u00E9"},
      {"an overlong form is no UTF-8", "\xC0\xAF", u"\u00C0\u00AF"},
      {"a surrogate is no UTF-8", "\xED\xA0\x80", u"\u00ED\u00A0\u0080"},
      {"a cut sequence is no UTF-8", "ab\xE2\x82", u"ab\u00E2\u0082"},
      {"NUL is a character", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"the largest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"the last before the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
      {"the first after the surrogates", "\xEE\x80\x80", u"\uE000"},
      {"the smallest of each length", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80",
       u"\u0080\u0800\U00010000"},
      {"a stray continuation byte", "a\x80", u"a\u0080"},
      {"a stray continuation byte after a valid letter", "\xC3\xA9\x80",
       u"\u00C3\u00A9\u0080"},
      {"a lead byte without its continuation", "\xC3 ok", u"\u00C3 ok"},
      {"two lead bytes are two Latin-1 letters", "\xC4\xD6", u"\u00C4\u00D6"},
      {"a lead byte is no continuation of the one before", "D\xD6\xC4", u"D\u00D6\u00C4"},
      {"a lead byte at the end", "ok\xC3", u"ok\u00C3"},
      {"a three-byte lead followed by ASCII", "\xE2\x82" "a", u"\u00E2\u0082a"},
      {"overlong two bytes", "\xC1\xBF", u"\u00C1\u00BF"},
      {"overlong three bytes", "\xE0\x9F\xBF", u"\u00E0\u009F\u00BF"},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\u00F0\u008F\u00BF\u00BF"},
      {"the first surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u0080"},
      {"the last surrogate", "\xED\xBF\xBF", u"\u00ED\u00BF\u00BF"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080"},
      {"a lead byte beyond F4", "\xF5\x80\x80\x80", u"\u00F5\u0080\u0080\u0080"},
      {"FF is never UTF-8", "\xFF", u"\u00FF"},
      {"valid text before a late fault is Latin-1 too", "\xC3\xA9t\xC3\xA9 \xE9",
       u"\u00C3\u00A9t\u00C3\u00A9 \u00E9"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeCoreText(c.text), c.shown);
  }
}

TEST(ProgressStepsTest, TheBarLooksAsEveryPositionSays) {
  // A bar set only when Changes says so must show, after every position, as
  // many pixels as that position would.
  for (const std::int64_t width : {0, 1, 7, 441, 958}) {
    // Around the width 441 these give fewer positions than pixels, as many, and more. With maximum
    // 0 the loop below does not run and shown stays 0.
    for (const std::int64_t maximum : {0, 1, 7, 440, 441, 442, 5000, 99'991}) {
      ProgressSteps steps;
      steps.Reset();
      std::int64_t shown = 0;
      for (std::int64_t position = 1; position <= maximum; ++position) {
        // Changes gets only the position; maximum and width reach the object through Shown. So
        // Shown has to follow each time the bar is really set, or the next answer would rest on an
        // older state.
        if (steps.Changes(position)) {
          shown = position;
          steps.Shown(position, maximum, width);
        }
        if (width == 0) // nothing to draw: no division by the width
          continue;
        // Whole-number division gives the pixels: with width 7 and maximum 440, positions 1 to 62
        // draw 0 pixels and 63 draws 1 (441 / 440), so the bar has to be set again by 63.
        ASSERT_EQ(shown * width / maximum, position * width / maximum)
            << "width " << width << ", maximum " << maximum << ", position " << position;
      }
      // Even a bar without pixels has to be given the last position, so that a run ends at its
      // maximum.
      EXPECT_EQ(shown, maximum);
    }
  }
}

} // namespace
} // namespace velmora::form

namespace velmora::form {
namespace {

// The summary box keeps the designed text alone when a run has no notes, and
// shows at most kShownNotes of them below it, counting the rest.
TEST(SummaryWithNotesTest, NotesBelowTheDesignedTextAtMostTen) {
  const std::string summary = "Number of records: 36\nOutput file: cup_new.adi";
  std::vector<std::string> many;
  for (int i = 1; i <= 12; ++i)
    many.push_back("note " + std::to_string(i));
  // Each note brings its own newline, so the one added in the cases below leaves an empty line
  // between the summary and the notes.
  std::string firstTen;
  for (int i = 1; i <= 10; ++i)
    firstTen += "\nnote " + std::to_string(i);
  // Ten notes fit without a count line, an eleventh turns into "and 1 more note" in the singular,
  // and twelve give "and 2 more notes".
  const struct {
    std::vector<std::string> notes;
    std::string shown;
  } cases[] = {
      {{}, summary},
      {{"35 records written"}, summary + "\n\n35 records written"},
      {{many.begin(), many.begin() + 10}, summary + "\n" + firstTen},
      {{many.begin(), many.begin() + 11}, summary + "\n" + firstTen + "\nand 1 more note"},
      {many, summary + "\n" + firstTen + "\nand 2 more notes"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.notes.size());
    EXPECT_EQ(SummaryWithNotes(summary, c.notes), c.shown);
  }
}

} // namespace
} // namespace velmora::form

namespace velmora::form {
namespace {

// The one contest-id rule of every front end, at its edges.
TEST(ContestIdTest, PrintableAsciiWithoutSpacesAtMostForty) {
  // The accepted bytes run from 0x21 (!) to 0x7E (~), so 0x1F, 0x7F and 0x80 are refused; the last
  // is negative where char is signed. The text with a NUL is built with its length, 5, as it would
  // otherwise end at TE and be accepted.
  const struct {
    std::string id;
    bool accepted;
  } cases[] = {
      {"IARU-R1-VHF", true},
      {std::string(40, 'X'), true},
      {std::string(41, 'X'), false},
      {"", false},
      {"!~", true}, // the first and last printable bytes but the space
      {"MY CONTEST", false},
      {"MY\tCONTEST", false},
      {"TEST\x7F", false},
      {"TEST\x1F", false},
      {"T\xC3\xBC" "R", false},
      {"TEST\x80", false},
      {std::string("TE\0ST", 5), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(IsContestId(c.id), c.accepted);
    // The two functions differ in one case: an empty text is no contest id, yet Start has no
    // objection to it, as none is then written.
    EXPECT_EQ(ContestIdProblem(1, c.id) == nullptr, c.accepted || c.id.empty());
  }
}

// Start's flow with a fake toolkit that records what a window would be asked
// to do, and a real run of the core.
class RecordingFlow : public StartFlow, public ConversionHost {
public:
  std::size_t choice = 0;
  std::string contestId, source;
  bool answer = false;
  std::vector<std::string> calls;

  using StartFlow::Start;
  void ShowProgress() override {}
  void SetProgressMax(std::int32_t) override {}
  void SetProgressPosition(std::int32_t) override {}
  void HideProgress() override {}
  void ProcessPendingEvents() override {}
  void ShowErrorBox(const std::string &text) override { calls.push_back("error: " + text); }
  // WithNotes joins the notes kept by ShowNote to the text, so only notes that came before this
  // box can be in it.
  void ShowInformationBox(const std::string &text) override {
    calls.push_back("information: " + WithNotes(text));
  }
  // NotePlainBox tells StartFlow what the run showed. A window that left it out would keep the
  // flow from learning of "No valid band!", on which the follow-up depends.
  void ShowPlainBox(const std::string &text) override {
    NotePlainBox(text);
    calls.push_back("plain: " + text);
  }
  void ShowNote(const std::string &text) override { KeepNote(text); }

protected:
  std::size_t FormatChoice() const override { return choice; }
  std::string ContestIdText() const override { return contestId; }
  // Reads the fields anew at each call, so after ChooseFormat the second run gets ADIF 3 and the
  // contest id with it.
  ConversionOptions CurrentOptions() const override {
    return OptionsFrom(source, "", [](const char *) { return true; }, choice, contestId);
  }
  void RefuseContestId(const char *rule) override { calls.push_back(std::string("refused: ") + rule); }
  // Records the format before the run, so that it precedes the run's boxes in calls; this same
  // object is the run's host.
  void Convert(const ConversionOptions &options) override {
    calls.push_back(std::string("convert ") + kFormatChoices[ChoiceFor(options.Format)].stored);
    RunConversion(options, *this);
  }
  void ShowFollowUp(const std::string &text) override { calls.push_back("follow-up: " + text); }
  bool AskFollowUp(const std::string &question) override {
    calls.push_back("asked: " + question);
    return answer;
  }
  // Has to change choice itself and not just record the call: the id check and the second run that
  // follow read it through FormatChoice and CurrentOptions.
  void ChooseFormat(std::size_t chosen) override {
    calls.push_back(std::string("chose ") + kFormatChoices[chosen].stored);
    choice = chosen;
  }
};

TEST(StartFlowTest, TheContestIdRunsAndTheFollowUpAfterNoValidBand) {
  test::TempDir dir;
  const std::string qso = "030524;1405;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;";
  // The bare 144 leads to "No valid band!" under DX4WIN while 144 MHz in good.edi converts; the
  // band value is all that differs between the two logs.
  const std::string band144 = dir.Write("band144.edi", test::SampleLog("144", "[QSORecords;1]", {qso}));
  const std::string good = dir.Write("good.edi", test::SampleLog("144 MHz", "[QSORecords;1]", {qso}));
  const std::string letter = dir.Write("letter.txt", "Dear OM,\r\ntnx fer QSO.\r\n");
  const std::string question =
      "asked: PBand=144 is read as 2m in standard ADIF 3.\nConvert this log as ADIF 3 now?";
  const std::string summary = "information: Number of records: 1\nOutput file: ";
  const struct {
    const char *name;
    std::string source;
    std::size_t choice;
    std::string contestId;
    bool answer;
    // Holds the complete sequence, so a box too many or in the wrong order fails just as a missing
    // one does.
    std::vector<std::string> calls;
    // The format left chosen at the end: 1 after Yes, even when the contest id is then refused.
    std::size_t choiceAfter;
  } cases[] = {
      {"DX4WIN converts; a contest id is not looked at", good, 0, "MY CONTEST", false,
       {"convert dx4win", summary + dir / "good_new.adi"}, 0},
      {"ADIF 3 refuses a contest id against the rule before any run", good, 1, "MY CONTEST", true,
       {std::string("refused: ") + kContestIdRule}, 1},
      {"No after No valid band! leaves it", band144, 0, "", false,
       {"convert dx4win", "plain: No valid band!", question}, 0},
      {"Yes chooses ADIF 3 and converts again", band144, 0, "IARU-R1-VHF", true,
       {"convert dx4win", "plain: No valid band!", question, "chose adif3", "convert adif3",
        summary + dir / "band144_new.adi"},
       1},
      // The id was typed under ADIF 3, then DX4WIN chosen: Yes checks it again.
      {"Yes checks the contest id before the ADIF 3 run", band144, 0, "MY CONTEST", true,
       {"convert dx4win", "plain: No valid band!", question, "chose adif3",
        std::string("refused: ") + kContestIdRule},
       1},
      {"a file that is no EDI log gets the sentence", letter, 0, "", true,
       {"convert dx4win", "plain: No valid band!",
        "follow-up: \"" + letter +
            "\" is not an EDI log: it has no [REG1TEST line and no PBand line."},
       0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so an output file left by an earlier case is removed first;
    // remove just returns false when there is none.
    std::filesystem::remove(dir / "band144_new.adi");
    RecordingFlow flow;
    flow.source = c.source;
    flow.choice = c.choice;
    flow.contestId = c.contestId;
    flow.answer = c.answer;
    flow.Start();
    EXPECT_EQ(flow.calls, c.calls);
    EXPECT_EQ(flow.choice, c.choiceAfter);
  }
}

} // namespace
} // namespace velmora::form
