/*
 * Scans the source's header again after a run that found no valid band and picks what to tell the
 * user. Cases without a match, and a source that throws on reading, keep Kind::None.
 */
#include "conversion/run/no_band_follow_up.h"

#include "conversion/adif/adif3_band.h"
#include "conversion/edi/header.h"
#include "conversion/edi/line_reader.h"

#include <exception>

namespace velmora {

NoBandFollowUp FollowUpAfterNoBand(const ConversionOptions &options) {
  NoBandFollowUp followUp;
  try {
    LineReader reader;
    reader.Open(options.SourceFile);
    const HeaderInfo header = ScanHeader(reader, options, NamesAdif3Band);
    reader.Close();
    if (!header.LooksLikeEdi) {
      followUp.What = NoBandFollowUp::Kind::NotAnEdiLog;
      followUp.Text = "\"" + options.SourceFile +
                      "\" is not an EDI log: it has no [REG1TEST line and no PBand line.";
    } else if (const Adif3BandReading band = ReadAdif3Band(header);
               !band.Band.empty() && options.Format == OutputFormat::Dx4win) {
      // A DX4WIN run on a log with PBand=144 gets here with the band 2m; the same log run in
      // another format is offered nothing.
      followUp.What = NoBandFollowUp::Kind::OfferAdif3;
      followUp.BandLine = band.Line;
      followUp.Band = band.Band;
      followUp.Text = band.Line + " is read as " + followUp.Band +
                      " in standard ADIF 3.\nConvert this log as ADIF 3 now?";
    }
  } catch (const std::exception &) { // the run said what matters already
  }
  return followUp;
}

} // namespace velmora
