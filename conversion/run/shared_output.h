#ifndef VELMORA_CONVERSION_RUN_SHARED_OUTPUT_H
#define VELMORA_CONVERSION_RUN_SHARED_OUTPUT_H

// An output's header, and the one output that several logs' records go into.

#include "conversion/conversion_options.h"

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
  /// Puts the file in its place; until then a file at the path stays as it
  /// was, and without Close it stays so.
  void Close();
  /// Leaves a file at the path as it was (nothing for the standard output).
  void Discard() noexcept;

private:
  std::string path_, name_;
  std::unique_ptr<LineWriter> writer_;
};

} // namespace velmora

#endif
