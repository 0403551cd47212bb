#ifndef VELMORA_CONVERSION_TO_EDI_LOG_NOTES_H
#define VELMORA_CONVERSION_TO_EDI_LOG_NOTES_H

// The notes of a plan, worded: what the reader mended, for the records that
// make a line only, alike ones folded; and what each log left out or scored
// nothing for.

#include "conversion/adif/adif_reader.h"
#include "conversion/to_edi/edi_lines.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

/// The reader's notes on the header and the file as a whole, and on the
/// records given (sorted): of alike ones the first ten named, then "and N
/// more alike"; those on other records counted in one note.
void AddReaderNotes(const std::vector<AdifNote> &notes, const std::vector<std::int64_t> &records,
                    std::vector<std::string> &out);

/// The notes on one log, each beginning with its file's name.
void AddLogNotes(const std::string &path, const LogLines &log, std::vector<std::string> &out);

} // namespace velmora

#endif
