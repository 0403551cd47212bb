#include "conversion/run/conversion_run.h"

#include "conversion/adif/adif3.h"
#include "conversion/adif/adif3_band.h"
#include "conversion/adif/dx4win.h"
#include "conversion/edi/header.h"
#include "conversion/edi/line_reader.h"
#include "conversion/platform/file_system.h"
#include "conversion/platform/line_writer.h"
#include "conversion/run/section_tally.h"
#include "conversion/text/byte_text.h"
#include "conversion/text/encoding_guess.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace velmora {
namespace {

// Shows the progress for its lifetime, so every way out of a run hides it.
class ProgressShown {
public:
  explicit ProgressShown(ConversionHost &host) : host_(host) { host_.ShowProgress(); }
  ProgressShown(const ProgressShown &) = delete;
  ProgressShown &operator=(const ProgressShown &) = delete;
  ~ProgressShown() { host_.HideProgress(); }

private:
  ConversionHost &host_;
};

// How an ADIF 3 run reads the log's text: as the user chose, or as guessed
// from the whole log, which is read once more for it only when it holds a
// byte beyond ASCII. The guess is noted when it was needed.
TextDecoding LogDecoding(const ConversionOptions &options, std::string &note) {
  if (options.Encoding)
    return TextDecoding::Forced(*options.Encoding);
  {
    FileHandle file;
    file.OpenForReading(options.SourceFile);
    std::vector<char> block(LineReader::kDefaultBlockSize);
    bool beyondAscii = false;
    while (const std::size_t got = file.Read(block.data(), block.size())) {
      if (HasBytesBeyondAscii(block.data(), got)) {
        beyondAscii = true;
        break;
      }
    }
    file.Close();
    if (!beyondAscii)
      return {true, TextEncoding::Windows1252}; // nothing to decode
  }
  LineReader reader;
  reader.Open(options.SourceFile);
  EncodingGuesser guesser;
  while (!reader.AtEnd())
    guesser.Add(reader.ReadLine());
  reader.Close();
  if (guesser.SawEightBitText())
    note = "text that is not UTF-8 read as " + std::string(EncodingName(guesser.EightBit()));
  return guesser.Decoding();
}

bool IsBlank(std::string_view line) { return Trim(line).empty(); }

// The time field of a raw QSO line, spaces removed, for a note.
std::string TimeOf(std::string_view line) {
  std::string time(AfterFirst(line, ';').substr(0, AfterFirst(line, ';').find(';')));
  RemoveSpacesInPlace(time);
  return time;
}

// Translates and writes every QSO line of the records section: up to the
// next section (no QSO line begins with "["; a count left too large after
// QSOs were deleted by hand must not turn what follows into records) or the
// end of the file, whatever the count says. Progress runs to the count.
template <typename Translator>
void WriteRecords(LineReader &source, LineWriter &target, Translator &translator,
                  std::int32_t progressMax, ConversionHost &host, SectionTally &tally) {
  // Lines from the reader may be read past their end, as the translator's scan wants.
  static_assert(LineReader::kReadableTail >= QsoLine::kReadableTail);
  std::int64_t shortTimes = 0;
  while (!source.AtEnd()) {
    const std::string_view line = source.ReadLine();
    if (line.starts_with('['))
      break;
    char *room = target.ReserveLine(translator.Room(line));
    if (const char *end = translator.Translate(line, room, true)) {
      target.CommitLine(end);
      ++tally.records;
      if (translator.ShortTimes() != shortTimes) [[unlikely]] {
        shortTimes = translator.ShortTimes();
        tally.ShortTime(source.LineNumber(), TimeOf(line));
      }
    } else if (translator.Skipped() == NoRecord::NoCall && IsBlank(line)) {
      continue; // a blank line holds no QSO
    } else {
      tally.Skipped(source.LineNumber(), translator.Skipped());
    }
    ++tally.lines;
    host.SetProgressPosition(
        static_cast<std::int32_t>(std::min<std::int64_t>(tally.lines, progressMax)));
  }
}

// Writes the output from an existing source, into a file of its own at output
// or into shared; returns the number for the summary, or nothing when the run
// ended with a box. The files are closed (by their destructors on a failure,
// which leave an earlier output as it was) before the progress is hidden.
std::optional<std::int64_t> Convert(const ConversionOptions &options, const std::string &output,
                                    ConversionHost &host, SharedOutput *shared = nullptr) {
  const bool adif3 = options.Format == OutputFormat::Adif3;
  std::string decodingNote;
  const TextDecoding decoding = adif3 ? LogDecoding(options, decodingNote) : TextDecoding{};
  ProgressShown progress(host);
  LineReader source;
  LineWriter own;
  LineWriter &target = shared ? shared->Writer() : own;
  source.Open(options.SourceFile);
  if (!shared) {
    own.Create(output);
    WriteOutputHeader(own, options.Format, {options.SourceFile});
  }

  const HeaderInfo header = ScanHeader(source, options, adif3 ? BandTest(NamesAdif3Band) : nullptr);
  const bool band = !(adif3 ? ReadAdif3Band(header).Band : header.Band).empty();
  if (!band || header.RecordsLine.empty()) {
    // The box shows while the progress does and both files are open; an
    // earlier output stays as it was, and no new one is left.
    if (!band)
      host.ShowPlainBox(kNoValidBand);
    else
      host.ShowErrorBox("No [QSORecords] line found!");
    source.Close();
    own.Discard();
    return std::nullopt;
  }

  // Every QSO line is read whatever the count; one that is no number of
  // lines only says so.
  const std::string countText = RecordCountText(header.RecordsLineAsWritten);
  std::optional<std::int32_t> declared = ParseRecordCount(header.RecordsLine);
  if (declared && *declared < 0)
    declared.reset();
  const std::int32_t progressMax = declared.value_or(0);
  host.SetProgressMax(progressMax);
  SectionTally tally;
  std::vector<std::string> formatNotes;
  if (adif3) {
    Adif3Translator translator(header, options, decoding);
    WriteRecords(source, target, translator, progressMax, host, tally);
    formatNotes = Adif3OmissionNotes(translator.Omissions());
    if (!decodingNote.empty())
      formatNotes.push_back(std::move(decodingNote));
  } else {
    RecordTranslator translator(header, options);
    WriteRecords(source, target, translator, progressMax, host, tally);
  }
  source.Close();
  own.Close();
  const std::int64_t summarised = declared ? *declared : tally.lines;
  std::vector<std::string> notes;
  tally.AddNotes(notes, declared, countText, summarised);
  notes.insert(notes.end(), formatNotes.begin(), formatNotes.end());
  for (const auto &note : notes)
    host.ShowNote(note);
  return summarised;
}


void Run(const ConversionOptions &options, ConversionHost &host, SharedOutput *shared) {
  const std::string &source = options.SourceFile;
  if (source.empty()) {
    host.ShowErrorBox("No source file set!");
    return;
  }
  const std::string output = shared ? shared->Path() : OutputPathFor(source);
  if (IsFolder(source)) {
    host.ShowErrorBox("\"" + source + "\" is a folder, not a log.");
    return;
  }
  if (!FileExists(source)) {
    host.ShowErrorBox("\"" + source + "\" file not found.");
    return;
  }
  {
    // Fails early, before anything is shown or created, when the source is unreadable.
    LineReader probe;
    probe.Open(source);
    probe.Close();
  }
  // The path rule can name the source itself (e.g. "./_new.adi"); creating the
  // output would then empty the user's log before it is read.
  if ((!shared || !shared->IsStandardOutput()) && SameFile(output, source)) {
    host.ShowErrorBox("Output file \"" + output + "\" is the source file!");
    return;
  }

  const auto count = shared ? shared->Whole([&] { return Convert(options, output, host, shared); })
                            : Convert(options, output, host, shared);
  if (!count)
    return;
  host.ProcessPendingEvents();
  host.ShowInformationBox("Number of records: " + std::to_string(*count) + "\nOutput file: " +
                          (shared ? shared->Name() : output));
}

} // namespace

void RunConversion(const ConversionOptions &options, ConversionHost &host) {
  Run(options, host, nullptr);
}

void RunConversion(const ConversionOptions &options, ConversionHost &host, SharedOutput &output) {
  Run(options, host, &output);
}

} // namespace velmora
