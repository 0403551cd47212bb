// The ADIF reader and the way back on any bytes: no crash; what the reader
// gives is well formed, the same read the quick or the general way, and
// reads back the same from a clean file; the QSOs selected are the same
// read in parts side by side; every EDI line written has 15 fields of
// printable ASCII.
#include "conversion/adif/adif_reader.h"
#include "conversion/to_edi/edi_run.h"
#include "conversion/to_edi/selection_read.h"
#include "conversion/text/ascii.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::pair<std::string, std::string>>>;

Records ReadRecords(const std::string &path, std::vector<std::string> *notes = nullptr,
                    bool generalOnly = false) {
  velmora::AdifReader reader;
  if (generalOnly)
    reader.UseGeneralWayOnly();
  reader.Open(path);
  velmora::AdifRecord record;
  Records records;
  while (reader.Next(record))
  {
    records.emplace_back();
    for (std::size_t i = 0; i < record.Size(); ++i)
      records.back().emplace_back(record.Name(i), record.Value(i));
  }
  reader.Close();
  if (notes)
    *notes = reader.Notes();
  return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace velmora;
  const auto bytes = fuzz::AsText(data, size);
  const auto path = fuzz::WriteScratch("log.adi", bytes);
  std::vector<std::string> notes, generalNotes;
  const Records records = ReadRecords(path, &notes);
  // The common tags' quick way reads as the general way does; it needs
  // room after a tag, which padding gives short inputs.
  fuzz::Check(ReadRecords(path, &generalNotes, true) == records && generalNotes == notes,
              "the quick way reads otherwise than the general way");
  const auto padded = fuzz::WriteScratch("padded.adi", std::string(bytes) + std::string(300, '\n'));
  std::vector<std::string> paddedNotes, paddedGeneralNotes;
  fuzz::Check(ReadRecords(padded, &paddedNotes) == ReadRecords(padded, &paddedGeneralNotes, true) &&
                  paddedNotes == paddedGeneralNotes,
              "the quick way reads a padded input otherwise than the general way");

  // Each record as a clean file writes it: the same fields back.
  std::string clean = "<EOH>";
  for (const auto &fields : records) {
    fuzz::Check(!fields.empty(), "an empty record");
    for (const auto &[name, value] : fields) {
      fuzz::Check(!name.empty() && !value.empty(), "an empty name or value");
      for (const char c : name)
        fuzz::Check((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_',
                    "a name not in capitals");
      fuzz::Check(value.back() != ' ' && value.back() != '\n' && value.back() != '\r',
                  "a value with trailing space");
      clean += "<" + name + ":" + std::to_string(value.size()) + ">" + value;
    }
    clean += "<EOR>";
  }
  // A value holding a tag reads back differently by design (it ends there).
  bool tagInValue = false;
  for (const auto &fields : records) {
    for (const auto &field : fields)
      tagInValue |= field.second.find('<') != std::string::npos;
  }
  if (!tagInValue)
    fuzz::Check(ReadRecords(fuzz::WriteScratch("clean.adi", clean)) == records,
                "a clean file reads back otherwise");

  // Read in parts, wherever they fall: what one reader reads.
  const SelectionRead one = ReadSelection(path, {}, {1, 1});
  for (const unsigned parts : {2u, 5u}) {
    const SelectionRead split = ReadSelection(path, {}, {parts, 1});
    fuzz::Check(split.Selection.Qsos() == one.Selection.Qsos() &&
                    split.Selection.Notes() == one.Selection.Notes() &&
                    split.Selection.OnVhf() == one.Selection.OnVhf() &&
                    split.Selection.StationFields() == one.Selection.StationFields() &&
                    split.ReaderNotes == one.ReaderNotes && split.SawField == one.SawField,
                "read in parts otherwise than by one reader");
  }

  EdiRunOptions options;
  options.SourceFile = path;
  options.Settings = {{"PCall", "QY2XYZ"}, {"PWWLo", "JO62QM"}};
  options.From = 0;
  options.Output = fuzz::ScratchFolder() + "/out.edi";
  options.Version = "0";
  std::remove(options.Output.c_str());
  const EdiRunResult result = RunEdiConversion(options);
  if (result.What == EdiRunResult::Outcome::Written) {
    std::ifstream in(options.Output, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    bool records = false;
    std::string line;
    while (std::getline(text, line)) {
      fuzz::Check(!line.empty() && line.back() == '\r', "a line without CR LF");
      line.pop_back();
      fuzz::Check(IsPrintableAscii(line), "a byte that is not printable ASCII");
      if (line.starts_with("[QSORecords")) {
        records = true;
      } else if (line.starts_with("[")) {
        records = false;
      } else if (records) {
        fuzz::Check(std::count(line.begin(), line.end(), ';') == 14, "a QSO line without 15 fields");
      }
    }
  }
  return 0;
}
