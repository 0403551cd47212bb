#ifndef VELMORA_CONVERSION_CONVERSION_RUN_H
#define VELMORA_CONVERSION_CONVERSION_RUN_H

#include "conversion/conversion_error.h"
#include "conversion/conversion_options.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// What a run shows of itself. The window implements it; so does the
/// command-line tool. Every call comes from the thread that started the run.
class ConversionHost {
public:
  virtual ~ConversionHost() = default;
  virtual void ShowProgress() = 0;
  virtual void SetProgressMax(std::int32_t maximum) = 0;
  virtual void SetProgressPosition(std::int32_t position) = 0;
  virtual void HideProgress() = 0;
  virtual void ProcessPendingEvents() = 0;
  virtual void ShowErrorBox(const std::string &text) = 0;
  virtual void ShowInformationBox(const std::string &text) = 0;
  virtual void ShowPlainBox(const std::string &text) = 0;
  /// A remark on the output that needs no answer, such as data some records
  /// had to leave out; after the records, before the summary. A host without
  /// a place for it leaves it.
  virtual void ShowNote(const std::string &text) { (void)text; }
};

/// The plain box of a run that found no band it converts.
inline constexpr char kNoValidBand[] = "No valid band!";

/// What a front end offers after a run that ended in kNoValidBand.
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

/// The output path for a source path: the source's folder part as typed, then
/// its file name up to the name's first ".", then suffix.
std::string OutputPathFor(const std::string &sourcePath, std::string_view suffix = "_new.adi");

/// Converts one EDI file to ADIF. Expected outcomes are shown through the host;
/// failures throw ConversionError after the files are closed and the progress is hidden.
/// The output is put in place only by a run that ends with its summary: any
/// other end leaves an earlier file at the output path as it was. Every QSO
/// line of the records section is read, whatever its count; the notes (see
/// ShowNote) name each line that makes no record.
void RunConversion(const ConversionOptions &options, ConversionHost &host);

/// The bytes an output begins with, before its records: for one log's own
/// output, or for a shared output of several logs (see SharedOutput).
std::string OutputHeader(OutputFormat format, const std::vector<std::string> &logNames);

/// The name of one file holding the records of several logs: the contest's
/// name (TName) when every log gives the same, made safe for any file system,
/// else "velmora-all"; then ".adi".
std::string CombinedOutputName(const std::vector<std::string> &contestNames);

class LineWriter;

/// One output that several runs write into, for a command that puts many logs
/// into one file: its header is written once, when it is opened, and each run
/// adds its records. A run that ends before its records (no band, a count
/// that is no number) adds nothing.
class SharedOutput {
public:
  /// "-" is the standard output. The ADIF 3 header names every log.
  SharedOutput(const std::string &path, OutputFormat format,
               const std::vector<std::string> &logNames);
  ~SharedOutput();
  SharedOutput(const SharedOutput &) = delete;
  SharedOutput &operator=(const SharedOutput &) = delete;

  /// As the summaries name it.
  const std::string &Name() const { return name_; }
  bool IsStandardOutput() const { return path_ == "-"; }
  const std::string &Path() const { return path_; }
  LineWriter &Writer() { return *writer_; }
  /// Puts the file in its place; until then a file at the path stays as it
  /// was, and without Close it stays so.
  void Close();
  /// Leaves a file at the path as it was (nothing for the standard output).
  void Discard() noexcept;

private:
  std::string path_, name_;
  std::unique_ptr<LineWriter> writer_;
};

/// The same with the records going into output, which stays open.
void RunConversion(const ConversionOptions &options, ConversionHost &host, SharedOutput &output);

} // namespace velmora

#endif
