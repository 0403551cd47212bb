// The way back's advice in the command line's words, as velmora-cli has
// always said it: each by the option that takes it.
#include "cli_words.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(CliWordsTest, NotesNameTheOptionThatHelps) {
  // Every row is a note and the whole text CliNote must make of it, compared exactly, so brackets
  // and punctuation count. KeepEme and ScoreMgm add their option in brackets; GiveKey adds "; give
  // it with --set", the note's own key and a sample value. The two rows with Advice::None differ
  // by the key and the final true: with these, --set goes in front of the text, which already
  // begins PCall=QY2ABC, and without them the text stays as it is.
  const struct {
    EdiNote note;
    const char *said;
  } cases[] = {
      {EdiNote("1 QSO via EME left out", Advice::KeepEme), "1 QSO via EME left out (--with-eme keeps them)"},
      {EdiNote("2 QSOs with a 4-character locator score 0: a contact needs 6", Advice::ScoreMgm),
       "2 QSOs with a 4-character locator score 0: a contact needs 6 (--scoring mgm scores them)"},
      {EdiNote("TName is empty: contest robots refuse a log without it", Advice::GiveKey, "TName"),
       "TName is empty: contest robots refuse a log without it; give it with --set TName=IARU-VHF"},
      {EdiNote("PCall=QY2ABC holds over the ADIF log's STATION_CALLSIGN QY2XYZ", Advice::None, "PCall", true),
       "--set PCall=QY2ABC holds over the ADIF log's STATION_CALLSIGN QY2XYZ"},
      {EdiNote("1 QSO cross-band left out", Advice::None), "1 QSO cross-band left out"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(CliNote(c.note), c.said);
}

TEST(CliWordsTest, RefusalsNameTheOptionThatHelps) {
  // Makes a refused result with the fields CliRefusal words. The key is left empty where the
  // advice needs none, and Reasons stays empty, which is why the one case with reasons is built
  // apart.
  const auto refusal = [](std::string message, Advice advice, std::string key = {}) {
    EdiRunResult result;
    result.What = EdiRunResult::Outcome::Refused;
    result.Message = std::move(message);
    result.Hint = advice;
    result.Key = std::move(key);
    return result;
  };
  // The message has no full stop because the reasons follow it: a colon, the notes joined by
  // commas, then the stop. Each reason keeps its own advice, so --with-eme stands right behind the
  // EME QSO, in the middle of the list.
  EdiRunResult reasons = refusal("\"a.adi\" holds no QSO from 50 MHz up that makes a line", Advice::None);
  reasons.Reasons = {EdiNote("2 satellite QSOs", Advice::None), EdiNote("1 EME QSO", Advice::KeepEme),
                     EdiNote("1 repeater QSO", Advice::None)};
  // TemplateFile and OneOutput put their option in front of the message, the other advice goes
  // behind it. The last row ends in a full stop already and must not get a second.
  const struct {
    EdiRunResult result;
    const char *said;
  } cases[] = {
      {reasons, "\"a.adi\" holds no QSO from 50 MHz up that makes a line: 2 satellite QSOs, 1 EME QSO "
                "(--with-eme keeps them), 1 repeater QSO."},
      {refusal("\"a.adi\" gives no own call (PCall)", Advice::GiveKey, "PCall"),
       "\"a.adi\" gives no own call (PCall): give STATION_CALLSIGN in the log, --header FILE or --set PCall=CALL"},
      {refusal("the own locator (PWWLo) JO62 is no 6-character locator", Advice::MendKey, "PWWLo"),
       "the own locator (PWWLo) JO62 is no 6-character locator: give one with --set PWWLo=JO62QM"},
      {refusal("\"a.edi\" is an EDI log", Advice::ConvertToAdif),
       "\"a.edi\" is an EDI log: velmora-cli without --to-edi converts it to ADIF."},
      {refusal("\"t.edi\" is no EDI log: it holds no header key", Advice::TemplateFile),
       "--header: \"t.edi\" is no EDI log: it holds no header key"},
      {refusal("the selection makes 2 logs", Advice::OneOutput),
       "--output: the selection makes 2 logs; leave --output out to write each beside the ADIF log"},
      {refusal("\"a.adi\" holds no QSO from 50 MHz up.", Advice::None), "\"a.adi\" holds no QSO from 50 MHz up."},
  };
  for (const auto &c : cases)
    EXPECT_EQ(CliRefusal(c.result), c.said);
}

} // namespace
} // namespace velmora
