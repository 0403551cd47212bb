/*
 * Reads the header keys and remarks of an EDI file into an EdiHeader, and makes text fit for an
 * EDI field. A template is read twice: in full to guess the code page of text that is not UTF-8,
 * then again up to its records, each line going to Set or AddRemark under that guess. Both only
 * ever raise Transliterated, so it tells of a change in any value so far.
 */
#include "conversion/edi/edi_header.h"

#include "conversion/edi/line_reader.h"
#include "conversion/text/ascii.h"
#include "conversion/text/byte_text.h"
#include "conversion/text/encoding_guess.h"

#include <algorithm>

namespace velmora {
namespace {

// Folds A to Z only, whatever the locale; other bytes must match exactly.
bool SameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

std::string Printable(std::string_view text, bool &changed, const TextDecoding &decoding) {
  std::string out;
  changed |= AppendPrintableAscii(Trim(text), out, decoding);
  return out;
}

// The code page of the file's text that is not UTF-8, guessed from all of it.
TextDecoding GuessDecoding(const std::string &path) {
  LineReader reader;
  reader.Open(path);
  EncodingGuesser guesser;
  while (!reader.AtEnd())
    guesser.Add(reader.ReadLine());
  reader.Close();
  return guesser.Decoding();
}

} // namespace

std::optional<std::size_t> EdiHeader::KeyIndex(std::string_view key) {
  for (std::size_t i = 0; i < kEdiHeaderKeys.size(); ++i) {
    if (SameKey(key, kEdiHeaderKeys[i]))
      return i;
  }
  return std::nullopt;
}

bool EdiHeader::Set(std::string_view key, std::string_view value, const TextDecoding &decoding) {
  const auto index = KeyIndex(Trim(key));
  if (!index)
    return false;
  std::string text = Printable(value, Transliterated, decoding);
  // The table's spelling is tested, not the caller's: "pcall" finds index 2, and "PCall" there
  // asks for capitals.
  if (kEdiHeaderKeys[*index] == "PWWLo" || kEdiHeaderKeys[*index] == "PCall" ||
      kEdiHeaderKeys[*index] == "RCall")
    UpperCaseInPlace(text);
  Values[*index] = std::move(text);
  return true;
}

void EdiHeader::AddRemark(std::string_view text, const TextDecoding &decoding) {
  if (!Trim(text).empty())
    Remarks.push_back(Printable(text, Transliterated, decoding));
}

EdiHeader ReadEdiHeaderTemplate(const std::string &path) {
  const TextDecoding decoding = GuessDecoding(path);
  EdiHeader header;
  LineReader reader;
  reader.Open(path);
  bool remarks = false;
  while (!reader.AtEnd()) {
    const std::string_view line = reader.ReadLine();
    const std::string_view trimmed = Trim(line);
    if (trimmed.starts_with('[')) {
      std::string section(trimmed);
      UpperCaseInPlace(section);
      if (section.starts_with("[QSORECORDS"))
        break;
      // Any other section ends the remarks, and its lines are tried as keys again.
      remarks = section.starts_with("[REMARKS");
      continue;
    }
    if (remarks) {
      header.AddRemark(line, decoding);
      continue;
    }
    // Split at the first "=", so "PAdr1=A=B" keeps "A=B" as its value. A key given twice counts
    // twice in KeysRead.
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos && header.Set(line.substr(0, equals), line.substr(equals + 1), decoding))
      ++header.KeysRead;
  }
  reader.Close();
  return header;
}

std::string EdiFieldText(std::string_view text, bool *transliterated) {
  std::string out;
  const bool changed = AppendPrintableAscii(Trim(text), out);
  // Never cleared here, so one flag can serve many fields; the caller starts it at false.
  if (transliterated)
    *transliterated |= changed;
  std::replace(out.begin(), out.end(), ';', ',');
  return out;
}

} // namespace velmora
