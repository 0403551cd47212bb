#ifndef VELMORA_CONVERSION_RUN_SHARED_OUTPUT_H
#define VELMORA_CONVERSION_RUN_SHARED_OUTPUT_H

// An output's header, and the one output that several logs' records go into.

#include "conversion/conversion_options.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class LineWriter;

/// The bytes an output begins with, before its records: for one log's own
/// output, or for a shared output of several logs (see SharedOutput).
std::string OutputHeader(OutputFormat format, const std::vector<std::string> &logNames);

/// Writes OutputHeader's lines.
void WriteOutputHeader(LineWriter &writer, OutputFormat format,
                       const std::vector<std::string> &logNames);

/// The name of one file holding the records of several logs: the contest's
/// name (TName) when every log gives the same, made safe for any file system,
/// else "velmora-all"; then ".adi".
std::string CombinedOutputName(const std::vector<std::string> &contestNames);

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
  /// Runs a log's conversion into the output; a log that fails partway has
  /// its records taken back out, so that the file holds whole logs only. On
  /// the standard output, where nothing can be taken back, the failure is
  /// all there is to tell. Where taking back fails, the output is dropped
  /// (an earlier file stays as it was) and later logs fail.
  template <typename Conversion> auto Whole(Conversion conversion) {
    const std::uint64_t mark = Mark();
    try {
      return conversion();
    } catch (...) {
      TakeBack(mark);
      throw;
    }
  }
  /// Puts the file in its place, or fails when it was dropped; until then a file at the path stays as it
  /// was, and without Close it stays so.
  void Close();
  /// Leaves a file at the path as it was (nothing for the standard output).
  void Discard() noexcept;

private:
  std::uint64_t Mark() const;
  void TakeBack(std::uint64_t mark) noexcept;

  std::string path_, name_;
  std::unique_ptr<LineWriter> writer_;
  bool dropped_ = false; // a failed log's records could not be taken back
};

} // namespace velmora

#endif
