#ifndef VELMORA_CONVERSION_RUN_NO_BAND_FOLLOW_UP_H
#define VELMORA_CONVERSION_RUN_NO_BAND_FOLLOW_UP_H

// What a front end offers after a run that ended in "No valid band!".

#include "conversion/conversion_options.h"

#include <string>

namespace velmora {

struct NoBandFollowUp {
  enum class Kind {
    None,        ///< nothing to add
    OfferAdif3,  ///< a DX4WIN run: ADIF 3 reads a band from the log; Text asks
    NotAnEdiLog, ///< the file is no EDI log at all; Text says so
  };
  Kind What = Kind::None;
  std::string Text;     ///< the question or the information, for a box
  std::string BandLine; ///< OfferAdif3: the PBand line, trimmed ("PBand=144")
  std::string Band;     ///< OfferAdif3: ADIF 3's band for it ("2m")
};

/// Reads the source's header again to say which follow-up applies after a run
/// with these options ended in kNoValidBand. A source that cannot be read
/// gets none: the run has said what went wrong.
NoBandFollowUp FollowUpAfterNoBand(const ConversionOptions &options);

} // namespace velmora

#endif
