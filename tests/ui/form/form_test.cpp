#include "ui/form/form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace velmora::form {
namespace {

TEST(FormTest, EveryFocusableControlIsInTheTabOrderOnce) {
  std::set<std::string> focusable;
  for (const auto &control : kControls) {
    if (control.kind == ControlKind::Edit || control.kind == ControlKind::Button ||
        control.kind == ControlKind::CheckBox)
      focusable.insert(control.name);
    if (control.parent != nullptr) {
      const Control *parent = Find(control.parent);
      ASSERT_NE(parent, nullptr) << control.name;
      EXPECT_EQ(parent->kind, ControlKind::GroupBox) << control.name;
      EXPECT_LT(parent, &control) << "parents come first: " << control.name;
    }
  }
  const std::set<std::string> ordered(kTabOrder.begin(), kTabOrder.end());
  EXPECT_EQ(ordered.size(), kTabOrder.size());
  EXPECT_EQ(ordered, focusable);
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
    const auto options = OptionsFrom("cup.edi", "Tnx", [&](const char *name) {
      return std::string(name) == c.box;
    });
    EXPECT_EQ(options.SourceFile, "cup.edi");
    EXPECT_EQ(options.CommonComment, "Tnx");
    for (const auto &other : cases)
      EXPECT_EQ(options.*other.option, other.option == c.option) << other.box;
  }
}

TEST(FormTest, PlacesChildrenWithinTheirGroupBox) {
  const Rect place = WindowPlace(*Find("CheckBox7"));
  EXPECT_EQ(place.left, 152 + 8);
  EXPECT_EQ(place.top, 96 + 64);
  EXPECT_EQ(place.width, 81);
  EXPECT_EQ(WindowPlace(*Find("Button1")).left, 288);
}

TEST(FormTest, InfoTextHasTheProgramsLines) {
  const std::string text = InfoText();
  EXPECT_TRUE(text.starts_with("This program is designed to convert EDI file\n"
                               "to ADIF file designed for DX4WIN.\n"
                               " Valid frequencies are from 6m to 3cm. \n\n\n"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << "six lines in all";
}

TEST(DecodeCoreTextTest, ReadsUtf8ElseLatin1) {
  const struct {
    const char *name;
    std::string text;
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
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeCoreText(c.text), c.shown);
  }
}

TEST(ProgressStepsTest, TheBarLooksAsEveryPositionSays) {
  // A bar set only when Changes says so must show, after every position, as
  // many pixels as that position would.
  for (const std::int64_t width : {1, 7, 441, 958}) {
    for (const std::int64_t maximum : {0, 1, 7, 440, 441, 442, 5000, 99'991}) {
      ProgressSteps steps;
      steps.Reset();
      std::int64_t shown = 0;
      for (std::int64_t position = 1; position <= maximum; ++position) {
        if (steps.Changes(position)) {
          shown = position;
          steps.Shown(position, maximum, width);
        }
        ASSERT_EQ(shown * width / maximum, position * width / maximum)
            << "width " << width << ", maximum " << maximum << ", position " << position;
      }
      EXPECT_EQ(shown, maximum);
    }
  }
}

} // namespace
} // namespace velmora::form
