// Dates and times in both formats: each read up to its ";", so that the call
// and every later field keep their places whatever the date and time hold.
#include "conversion/adif/adif3.h"
#include "conversion/adif/dx4win.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace velmora {
namespace {

// The record, or why there is none.
template <typename Translator> std::string Translated(Translator &translator, const std::string &line) {
  // Serves both translators, as each has Room, Translate and Skipped. The line goes in as it is,
  // with no readable tail behind it and the third argument left out.
  std::string record(translator.Room(line), '\0');
  const char *end = translator.Translate(line, record.data());
  // Skipped is asked after a null pointer, when it holds the reason why this line gave no record.
  return end ? record.substr(0, static_cast<std::size_t>(end - record.data()))
             : "(none: " + std::string(NoRecordText(translator.Skipped())) + ")";
}

// A new translator for each call, so rows do not influence one another. With QRB off and no prefix
// the records have no COMMENT; the serial and locator switches stay at their defaults, which are
// on, as the expected texts show.
std::string Dx4win(const std::string &line) {
  HeaderInfo header{"2M", "", "[QSORECORDS;1]"};
  ConversionOptions options;
  options.CommentQrb = false;
  RecordTranslator translator(header, options);
  return Translated(translator, line);
}

std::string Adif3(const std::string &line) {
  // The own call, locator and QTH stay empty, so the records hold none of the fields made from
  // them.
  HeaderInfo header;
  // No band name is set, just the log's line that gives it; the 2m in the expected records is
  // worked out from its 144 MHz.
  header.BandLine = "PBand=144 MHz";
  ConversionOptions options;
  options.Format = OutputFormat::Adif3;
  options.CommentQrb = false;
  Adif3Translator translator(header, options);
  return Translated(translator, line);
}

// Six digits get a century: 030524 becomes 20030524 and 991231 becomes 19991231. Eight digits are
// copied as they are. A three-digit time is filled up, 851 to 0851, while two or five digits are
// refused, and so is a date of seven. Spaces go before the digits are counted, so 2016 0508 has
// eight. The reason for a refusal has to be the same text in both formats.
TEST(QsoDateTest, DatesAndTimesAreReadAsFieldsInBothFormats) {
  const struct {
    const char *name;
    std::string line;
    // The formats differ in more than the band's case: the first writes STX between the two RSTs
    // and gives empty fields length 0, the second puts STX after both and leaves empty fields out.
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
      {"a 3-digit time gets its leading zero", "260117;851;OK2BQZ;2;;030;;;;;0;;;;",
       "<QSO_DATE:8>20260117 <TIME_ON:4>0851 <CALL:6>OK2BQZ <BAND:2>2M <MODE:2>CW <RST_SENT:0> "
       "<STX:3>030 <RST_RCVD:0> <SRX:0> <GRIDSQUARE:0> <EOR>",
       "<QSO_DATE:8>20260117 <TIME_ON:4>0851 <CALL:6>OK2BQZ <BAND:2>2m <MODE:2>CW <STX:3>030 "
       "<EOR>"},
      {"an empty time is no QSO: the call stays in its place",
       "260117;;OK2BQZ;2;;030;;;;;0;;;;", "(none: no time)", "(none: no time)"},
      {"a time of two digits", "260117;51;OK2BQZ;2;;030;;;;;0;", "(none: the time is not HHMM)",
       "(none: the time is not HHMM)"},
      {"a time of five digits", "260117;12051;OK2BQZ;2;;030;;;;;0;",
       "(none: the time is not HHMM)", "(none: the time is not HHMM)"},
      {"a time that is not digits", "260117;12h5;OK2BQZ;2;;030;;;;;0;",
       "(none: the time is not HHMM)", "(none: the time is not HHMM)"},
      {"eight digits without a call is no QSO", "20160508;0603;;1;59;007;59;001;;KN27FH;58",
       "(none: no call)", "(none: no call)"},
      {"seven digits are no date", "2016050;0603;YO5PVA;1;59;1;59;2;;KN27FH;5",
       "(none: the date is not YYMMDD or YYYYMMDD)", "(none: the date is not YYMMDD or YYYYMMDD)"},
      {"eight characters that are not all digits are no date",
       "2016O508;0603;YO5PVA;1;59;1;59;2;;KN27FH;5", "(none: the date is not YYMMDD or YYYYMMDD)",
       "(none: the date is not YYMMDD or YYYYMMDD)"},
      {"a non-digit at the date's end", "2016050x;0603;YO5PVA;1;59;1;59;2;;KN27FH;5",
       "(none: the date is not YYMMDD or YYYYMMDD)", "(none: the date is not YYMMDD or YYYYMMDD)"},
      {"an empty date", ";0603;YO5PVA;1;59;1;59;2;;KN27FH;5",
       "(none: the date is not YYMMDD or YYYYMMDD)", "(none: the date is not YYMMDD or YYYYMMDD)"},
      {"a line marked ERROR", "260606;2308;QX8TA;6;59;021;57;285;;JN60TX;135;ERROR;;",
       "(none: marked ERROR)", "(none: marked ERROR)"},
      {"error in small letters is no mark", "260606;2308;QX8TA;6;59;021;57;285;;JN60TX;135;error;;",
       "<QSO_DATE:8>20260606 <TIME_ON:4>2308 <CALL:5>QX8TA <BAND:2>2M <MODE:2>FM "
       "<RST_SENT:2>59 <STX:3>021 <RST_RCVD:2>57 <SRX:3>285 <GRIDSQUARE:6>JN60TX <EOR>",
       "<QSO_DATE:8>20260606 <TIME_ON:4>2308 <CALL:5>QX8TA <BAND:2>2m <MODE:2>FM "
       "<RST_SENT:2>59 <RST_RCVD:2>57 <STX:3>021 <SRX:3>285 <GRIDSQUARE:6>JN60TX <EOR>"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Dx4win(c.line), c.dx4win);
    EXPECT_EQ(Adif3(c.line), c.adif3);
    // No record holds a date that is not eight digits, a time that is not
    // four, or a call with a ";".
    for (const std::string &record : {Dx4win(c.line), Adif3(c.line)}) {
      // A reason in place of a record has no fields to check.
      if (record.starts_with("(none"))
        continue;
      // Takes one byte more than the field should have. For <QSO_DATE:8>20030524 and its space,
      // the first non-digit is at index 8 and is that space; seven digits or nine would move it.
      // The comparison with size comes first, so data[size] is read when such a byte exists.
      const auto digits = [&record](const char *field, std::size_t size) {
        const std::size_t at = record.find(field);
        // Without this check npos plus the field's length would wrap round to a small offset, and
        // other text would be tested.
        if (at == std::string::npos)
          return false;
        const std::string data = record.substr(at + std::strlen(field), size + 1);
        return data.find_first_not_of("0123456789") == size && data[size] == ' ';
      };
      EXPECT_TRUE(digits("<QSO_DATE:8>", 8)) << record;
      EXPECT_TRUE(digits("<TIME_ON:4>", 4)) << record;
      const std::size_t call = record.find("<CALL:");
      // The slice runs from <CALL: to the next space. A semicolon in it would mean that a
      // separator had been taken for data and the fields had shifted.
      EXPECT_EQ(record.substr(call, record.find(' ', call) - call).find(';'), std::string::npos);
    }
  }
}

} // namespace
} // namespace velmora
