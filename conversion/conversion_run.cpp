#include "conversion/conversion_run.h"

#include "conversion/edi/header.h"
#include "conversion/edi/line_reader.h"
#include "conversion/formats/adif3.h"
#include "conversion/formats/adif3_band.h"
#include "conversion/formats/adif3_header.h"
#include "conversion/formats/dx4win.h"
#include "conversion/line_writer.h"
#include "conversion/platform/file_system.h"
#include "conversion/text/ascii.h"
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

// Where the file name starts: after the last "/" (on Windows also after the
// last "\\" or a drive prefix such as "C:").
std::size_t FileNameStart(std::string_view path) {
#ifdef _WIN32
  const std::size_t separator = path.find_last_of("/\\");
  if (separator == std::string_view::npos && path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
    return 2;
#else
  const std::size_t separator = path.rfind('/');
#endif
  return separator == std::string_view::npos ? 0 : separator + 1;
}

// The output's header lines; in ADIF 3 they name the logs whose records follow.
std::vector<std::string> HeaderLines(OutputFormat format, const std::vector<std::string> &logs) {
  if (format == OutputFormat::Adif3) {
    std::string names;
    for (const std::string &log : logs) {
      if (!names.empty())
        names += ", ";
      names += std::string_view(log).substr(FileNameStart(log));
    }
    return Adif3HeaderLines(names, CreationTime(), logs.size());
  }
  const auto lines = OutputHeaderLines();
  return {lines.begin(), lines.end()};
}

void WriteHeader(LineWriter &writer, OutputFormat format, const std::vector<std::string> &logs) {
  for (const auto &line : HeaderLines(format, logs))
    writer.WriteLine(line);
}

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

// What the records section held, for the run's notes.
class SectionTally {
public:
  // Lines named one by one; the rest are counted.
  static constexpr int kNamedLines = 10;

  void Skipped(std::int64_t lineNumber, NoRecord reason) {
    if (named_.size() < kNamedLines)
      named_.push_back("line " + std::to_string(lineNumber) + ": no record (" +
                       std::string(NoRecordText(reason)) + ")");
    else
      ++unnamed_;
  }
  void ShortTime(std::int64_t lineNumber, std::string_view time) {
    if (shortTimes_++ == 0)
      firstShortTime_ = "line " + std::to_string(lineNumber) + ": the time " + std::string(time) +
                        " read as 0" + std::string(time);
  }

  std::int64_t lines = 0;   // QSO lines: blank lines are none
  std::int64_t records = 0; // records written

  // The notes in the order the user reads them: what the count said, what
  // was written, then the lines themselves.
  void AddNotes(std::vector<std::string> &notes, const std::optional<std::int32_t> &declared,
                std::string_view countText, std::int64_t summarised) const {
    const auto qsoLines = [](std::int64_t count) {
      return std::to_string(count) + (count == 1 ? " QSO line" : " QSO lines");
    };
    if (!declared) {
      notes.push_back("the [QSORecords] line gives no QSO count" +
                      (countText.empty() ? std::string() : " ('" + std::string(countText) + "')") +
                      ": " + qsoLines(lines) + " read");
    } else if (*declared != lines) {
      const std::string claim = "the log declares " + std::to_string(*declared) +
                                (*declared == 1 ? " QSO" : " QSOs") + " and holds ";
      notes.push_back(lines == 0   ? claim + "none"
                      : lines == 1 ? claim + "1 QSO line"
                                   : claim + qsoLines(lines) + ": all " +
                                         std::to_string(lines) + " read");
    }
    if (records != summarised)
      notes.push_back(std::to_string(records) + (records == 1 ? " record" : " records") +
                      " written");
    notes.insert(notes.end(), named_.begin(), named_.end());
    if (unnamed_ > 0)
      notes.push_back("and " + std::to_string(unnamed_) +
                      (unnamed_ == 1 ? " more line makes" : " more lines make") + " no record");
    if (shortTimes_ > 0)
      notes.push_back(firstShortTime_ +
                      (shortTimes_ == 1 ? std::string()
                                        : ", and " + std::to_string(shortTimes_ - 1) +
                                              " more 3-digit " +
                                              (shortTimes_ == 2 ? "time" : "times") + " alike"));
  }

private:
  std::vector<std::string> named_;
  std::int64_t unnamed_ = 0;
  std::int64_t shortTimes_ = 0;
  std::string firstShortTime_;
};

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
    WriteHeader(own, options.Format, {options.SourceFile});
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
  const std::string countText = RecordCountText(header.RecordsLine);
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

} // namespace

std::string OutputPathFor(const std::string &sourcePath, std::string_view suffix) {
  // Beside the source: a "." in a folder name must not move the output.
  const std::size_t name = FileNameStart(sourcePath);
  const std::size_t dot = sourcePath.find('.', name);
  return sourcePath.substr(0, dot).append(suffix);
}

std::string OutputHeader(OutputFormat format, const std::vector<std::string> &logNames) {
  std::string header;
  for (const auto &line : HeaderLines(format, logNames))
    header.append(line).append("\r\n");
  return header;
}

std::string CombinedOutputName(const std::vector<std::string> &contestNames) {
  constexpr std::string_view kFallback = "velmora-all";
  std::string name;
  if (!contestNames.empty() &&
      std::all_of(contestNames.begin(), contestNames.end(),
                  [&](const std::string &each) { return each == contestNames.front(); })) {
    // Whatever a file system or a browser's download would refuse or read
    // otherwise (separators, wildcards, control bytes) becomes "_"; spaces
    // and dots do not start or end it.
    std::string ascii;
    AppendPrintableAscii(contestNames.front(), ascii);
    for (const char c : ascii) {
      const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        std::string_view(" -_.,()+&'!").find(c) != std::string_view::npos;
      if (c == ' ' && (name.empty() || name.back() == ' '))
        continue;
      name += kept ? c : '_';
    }
    if (name.size() > 100)
      name.resize(100);
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
      name.pop_back();
    while (!name.empty() && name.front() == '.')
      name.erase(0, 1);
    // Windows keeps these names for its devices, with any extension.
    std::string upper = name.substr(0, name.find('.'));
    UpperCaseInPlace(upper);
    static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    const bool device = std::find(std::begin(kDevices), std::end(kDevices), upper) !=
                            std::end(kDevices) ||
                        (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
                         upper[3] >= '1' && upper[3] <= '9');
    if (device)
      name += '_';
  }
  if (name.empty())
    name = kFallback;
  return name + ".adi";
}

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

namespace {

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

  const auto count = Convert(options, output, host, shared);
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

SharedOutput::SharedOutput(const std::string &path, OutputFormat format,
                           const std::vector<std::string> &logNames)
    : path_(path), name_(path == "-" ? "standard output" : path),
      writer_(std::make_unique<LineWriter>()) {
  if (IsStandardOutput())
    writer_->CreateStandardOutput();
  else
    writer_->Create(path);
  WriteHeader(*writer_, format, logNames);
}

SharedOutput::~SharedOutput() = default;

void SharedOutput::Close() { writer_->Close(); }

void SharedOutput::Discard() noexcept { writer_->Discard(); }

} // namespace velmora
