#ifndef VELMORA_CONVERSION_SCORING_DXCC_H
#define VELMORA_CONVERSION_SCORING_DXCC_H

// DXCC entities of calls, by the country file contest loggers share
// (cty.csv, built into the program).

#include <string_view>

namespace velmora {

/// The ADIF DXCC number of the entity a call (in capitals) belongs to: an
/// exact call of the file first, else its longest prefix; 0 when none.
int DxccOf(std::string_view call);

/// The country file's version, as its VER entry gives it ("20230502").
std::string_view DxccTableVersion();

} // namespace velmora

#endif
