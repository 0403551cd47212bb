// Six- and eight-digit dates in both formats: the date, the time, the call
// and every later field are read at their own places.
#include "conversion/formats/adif3.h"
#include "conversion/formats/dx4win.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmora {
namespace {

// Runs one log line through TranslateRecord with a fixed 2M header. A refused line comes back as
// "(none)", so the table below can state acceptance and refusal alike as plain strings.
std::string Dx4win(const std::string &line) {
  HeaderInfo header{"2M", "", "[QSORECORDS;1]"};
  ConversionOptions options;
  options.CommentQrb = false;
  std::string record;
  return TranslateRecord(line, header, options, record) ? record : "(none)";
}

// The same for ADIF 3, where the caller owns the buffer: Room gives the size for this line,
// Translate writes into it and returns the end of the record, or null when the line is no QSO. The
// band comes from BandLine here, so 144 MHz appears as 2m, while the other helper passes 2M
// ready-made.
std::string Adif3(const std::string &line) {
  HeaderInfo header;
  header.BandLine = "PBand=144 MHz";
  ConversionOptions options;
  options.Format = OutputFormat::Adif3;
  options.CommentQrb = false;
  Adif3Translator translator(header, options);
  std::string record(translator.Room(line), '\0');
  const char *end = translator.Translate(line, record.data());
  // The buffer has the full size Room asked for and starts out filled with NULs, so it is cut at
  // the returned end; otherwise the unused rest would be compared too.
  return end ? record.substr(0, static_cast<std::size_t>(end - record.data())) : "(none)";
}

// Worked case: 2016O508;0603;YO5PVA holds a letter O, so the six-digit places apply. Characters 0
// to 5 give 2016O5 behind the century 20, 7 to 10 give 8;06, and the call runs from 12 to the next
// semicolon, which leaves 3. Every later field is then one place late: YO5PVA falls where the mode
// belongs, and no MODE is written. With seven digits, character 12 is itself a semicolon, so the
// call is empty and the line is refused.
TEST(QsoDateTest, SixAndEightDigitDatesInBothFormats) {
  const struct {
    const char *name;
    std::string line;
    std::string dx4win, adif3; // the record up to the band
  } cases[] = {
      {"six digits, this century", "030524;1405;QX1ABC;1;59;001;59;002;;KO01AB;1;",
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M <MODE:3>SSB <RST_SENT:2>59 "
       "<STX:3>001 <RST_RCVD:2>59 <SRX:3>002 <GRIDSQUARE:6>KO01AB <EOR>",
       "<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2m <MODE:3>SSB <RST_SENT:2>59 "
       "<RST_RCVD:2>59 <STX:3>001 <SRX:3>002 <GRIDSQUARE:6>KO01AB <EOR>"},
      {"six digits, last century", "991231;2359;QX1ABC;2;599;015;579;120;;KO01AB;1;",
       "<QSO_DATE:8>19991231 <TIME_ON:4>2359 <CALL:6>QX1ABC <BAND:2>2M <MODE:2>CW "
       "<RST_SENT:3>599 <STX:3>015 <RST_RCVD:3>579 <SRX:3>120 <GRIDSQUARE:6>KO01AB <EOR>",
       "<QSO_DATE:8>19991231 <TIME_ON:4>2359 <CALL:6>QX1ABC <BAND:2>2m <MODE:2>CW "
       "<RST_SENT:3>599 <RST_RCVD:3>579 <STX:3>015 <SRX:3>120 <GRIDSQUARE:6>KO01AB <EOR>"},
      {"eight digits, as the log that lost its QSOs writes them",
       "20160508;0603;YO5PVA;1;59;007;59;001;;KN27FH;58;;;;;",
       "<QSO_DATE:8>20160508 <TIME_ON:4>0603 <CALL:6>YO5PVA <BAND:2>2M <MODE:3>SSB <RST_SENT:2>59 "
       "<STX:3>007 <RST_RCVD:2>59 <SRX:3>001 <GRIDSQUARE:6>KN27FH <EOR>",
       "<QSO_DATE:8>20160508 <TIME_ON:4>0603 <CALL:6>YO5PVA <BAND:2>2m <MODE:3>SSB <RST_SENT:2>59 "
       "<RST_RCVD:2>59 <STX:3>007 <SRX:3>001 <GRIDSQUARE:6>KN27FH <EOR>"},
      {"eight digits of the last century keep it: no century is guessed",
       "19991231;2359;qx1abc /p;2;599;015;579;120;;ko01ab;1;",
       "<QSO_DATE:8>19991231 <TIME_ON:4>2359 <CALL:8>QX1ABC/P <BAND:2>2M <MODE:2>CW "
       "<RST_SENT:3>599 <STX:3>015 <RST_RCVD:3>579 <SRX:3>120 <GRIDSQUARE:6>KO01AB <EOR>",
       "<QSO_DATE:8>19991231 <TIME_ON:4>2359 <CALL:8>QX1ABC/P <BAND:2>2m <MODE:2>CW "
       "<RST_SENT:3>599 <RST_RCVD:3>579 <STX:3>015 <SRX:3>120 <GRIDSQUARE:6>KO01AB <EOR>"},
      {"spaces in an eight-digit date go first", " 2016 0508 ;0603;YO5PVA;1;59;7;59;1;;KN27FH;5",
       "<QSO_DATE:8>20160508 <TIME_ON:4>0603 <CALL:6>YO5PVA <BAND:2>2M <MODE:3>SSB <RST_SENT:2>59 "
       "<STX:1>7 <RST_RCVD:2>59 <SRX:1>1 <GRIDSQUARE:6>KN27FH <EOR>",
       "<QSO_DATE:8>20160508 <TIME_ON:4>0603 <CALL:6>YO5PVA <BAND:2>2m <MODE:3>SSB <RST_SENT:2>59 "
       "<RST_RCVD:2>59 <STX:1>7 <SRX:1>1 <GRIDSQUARE:6>KN27FH <EOR>"},
      {"eight digits and a short line", "20160508;0603;YO5PVA;",
       "<QSO_DATE:8>20160508 <TIME_ON:4>0603 <CALL:6>YO5PVA <BAND:2>2M <RST_SENT:0> <STX:0> "
       "<RST_RCVD:0> <SRX:0> <GRIDSQUARE:0> <EOR>",
       "<QSO_DATE:8>20160508 <TIME_ON:4>0603 <CALL:6>YO5PVA <BAND:2>2m <EOR>"},
      {"eight digits without a call is no QSO", "20160508;0603;;1;59;007;59;001;;KN27FH;58",
       "(none)", "(none)"},
      {"seven digits are no full date: the six-digit places give no call here",
       "2016050;0603;YO5PVA;1;59;1;59;2;;KN27FH;5", "(none)", "(none)"},
      {"eight characters that are not all digits are read at the six-digit places",
       "2016O508;0603;YO5PVA;1;59;1;59;2;;KN27FH;5",
       "<QSO_DATE:8>202016O5 <TIME_ON:4>8;06 <CALL:1>3 <BAND:2>2M <RST_SENT:1>1 <STX:2>59 "
       "<RST_RCVD:1>1 <SRX:2>59 <GRIDSQUARE:0> <EOR>",
       "<QSO_DATE:8>202016O5 <TIME_ON:4>8;06 <CALL:1>3 <BAND:2>2m <RST_SENT:1>1 <RST_RCVD:1>1 "
       "<STX:2>59 <SRX:2>59 <SRX_STRING:1>2 <EOR>"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Both records are compared whole, down to <EOR>. This format puts STX before RST_RCVD and
    // writes empty reports, numbers and locators with length 0; ADIF 3 puts the two reports first
    // and leaves empty fields out, as the short line shows.
    EXPECT_EQ(Dx4win(c.line), c.dx4win);
    EXPECT_EQ(Adif3(c.line), c.adif3);
  }
}

} // namespace
} // namespace velmora
