#ifndef VELMORA_CONVERSION_TO_EDI_LOG_NOTES_H
#define VELMORA_CONVERSION_TO_EDI_LOG_NOTES_H

// The notes of a plan, worded: what the reader mended, for the records that
// make a line only, alike ones folded; and what each log left out or scored
// nothing for.

#include "conversion/adif/adif_reader.h"
#include "conversion/to_edi/edi_lines.h"
#include "conversion/to_edi/edi_note.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

/// The reader's notes on the header and the file as a whole, and on the
/// records given (sorted): of alike ones the first ten named, then "and N
/// more alike"; those on other records counted in one note.
void AddReaderNotes(const std::vector<AdifNote> &notes, const std::vector<std::int64_t> &records,
                    std::vector<EdiNote> &out);

/// The notes on one log, the log'th of the run.
void AddLogNotes(std::size_t log, const LogLines &lines, std::vector<EdiNote> &out);

} // namespace velmora

#endif
