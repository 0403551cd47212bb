#ifndef VELMORA_CONVERSION_EDI_EDI_HEADER_H
#define VELMORA_CONVERSION_EDI_EDI_HEADER_H

// The header an EDI log is written with: its keys in their order, and its
// remarks; read from any EDI file as a template.

#include "conversion/text/decoding.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// The keys of an EDI log's header, in their spelling and order.
inline constexpr std::array<std::string_view, 36> kEdiHeaderKeys = {
    "TName", "TDate", "PCall", "PWWLo", "PExch", "PAdr1", "PAdr2", "PSect", "PBand",
    "PClub", "RName", "RCall", "RAdr1", "RAdr2", "RPoCo", "RCity", "RCoun", "RPhon",
    "RHBBS", "MOpe1", "MOpe2", "STXEq", "SPowe", "SRXEq", "SAnte", "SAntH", "CQSOs",
    "CQSOP", "CWWLs", "CWWLB", "CExcs", "CExcB", "CDXCs", "CDXCB", "CToSc", "CODXC"};

struct EdiHeader {
  std::array<std::string, kEdiHeaderKeys.size()> Values;
  std::vector<std::string> Remarks;
  bool Transliterated = false; ///< Set changed text beyond ASCII
  int KeysRead = 0;            ///< the header keys a template gave

  /// The index of a key, in any case; nothing for a key that is none.
  static std::optional<std::size_t> KeyIndex(std::string_view key);
  std::string &operator[](std::string_view key) { return Values[*KeyIndex(key)]; }
  const std::string &operator[](std::string_view key) const { return Values[*KeyIndex(key)]; }
  /// Sets a key from "KEY=VALUE" as a user or a template gives it: the key in
  /// any case, the value as printable ASCII, a locator in capitals. False
  /// when the text names no key.
  /// Text that is not UTF-8 is read as decoding says.
  bool Set(std::string_view key, std::string_view value, const TextDecoding &decoding = {});
  /// Adds a line to the remarks as printable ASCII; a blank one is none.
  void AddRemark(std::string_view text, const TextDecoding &decoding = {});
};

/// Reads the keys and the remarks of an EDI file, up to its records, as real
/// logs are written: keys in any case, the last of a key given twice, text
/// beyond ASCII transliterated, from UTF-8 or the code page the forward
/// direction would guess for the file. A file that cannot be read throws
/// ConversionError naming it.
EdiHeader ReadEdiHeaderTemplate(const std::string &path);

/// The value as an EDI field holds it: trimmed, printable ASCII, ";" (which
/// would split it) made ","; *transliterated is set when text beyond ASCII
/// had to change.
std::string EdiFieldText(std::string_view text, bool *transliterated = nullptr);

} // namespace velmora

#endif
