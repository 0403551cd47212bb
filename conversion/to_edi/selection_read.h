#ifndef VELMORA_CONVERSION_TO_EDI_SELECTION_READ_H
#define VELMORA_CONVERSION_TO_EDI_SELECTION_READ_H

// An ADIF log read through a QSO selection. A large logbook is read in parts
// side by side, one thread a part: each part after the first begins after an
// <EOR>, a guess at a place between records that the part before must reach
// exactly, at a record's end, for the guess to hold; where it does not (an
// <EOR> inside a value), that part reads on to the end of the file and the
// later parts are dropped. Either way the result is the one a single reader
// gives.

#include "conversion/adif/adif_reader.h"
#include "conversion/to_edi/qso_selection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

struct SelectionRead {
  QsoSelection Selection;
  bool SawField = false;                ///< the file is ADIF
  std::vector<AdifNote> ReaderNotes;    ///< what the reader mended, by record number
  unsigned Parts = 1;                   ///< the parts read whose reading held
};

struct ReadParts {
  unsigned Parts = 0;                    ///< at most; 0: 4, or 1 on a machine of one core
  std::uint64_t MinPartBytes = 4u << 20; ///< a smaller file is read as one part
};

/// Reads the log; a file that cannot be read throws ConversionError naming it.
SelectionRead ReadSelection(const std::string &path, const QsoFilter &filter, ReadParts parts = {});

} // namespace velmora

#endif
