/*
 * Produces the header of an ADIF output and manages one output file that takes the records of
 * several logs. The constructor opens the target and writes the header, so all log names must be
 * known before the first record. A mark taken before a log's records lets them be removed again if
 * that log fails. When removal fails the whole output is discarded, and the later Close reports
 * it.
 */
#include "conversion/run/shared_output.h"

#include "conversion/adif/adif3_header.h"
#include "conversion/conversion_error.h"
#include "conversion/adif/dx4win.h"
#include "conversion/platform/line_writer.h"
#include "conversion/platform/output_path.h"
#include "conversion/text/ascii.h"
#include "conversion/text/byte_text.h"

#include <algorithm>
#include <string_view>

namespace velmora {
namespace {

// The output's header lines; in ADIF 3 they name the logs whose records follow.
std::vector<std::string> HeaderLines(OutputFormat format, const std::vector<std::string> &logs) {
  if (format == OutputFormat::Adif3) {
    std::string names;
    for (const std::string &log : logs) {
      if (!names.empty())
        names += ", ";
      // Folders are left out: "logs/a.edi" and "logs/b.edi" become "a.edi, b.edi".
      names += std::string_view(log).substr(FileNameStart(log));
    }
    return Adif3HeaderLines(names, CreationTime(), logs.size());
  }
  // The other format has a fixed header, so the log names are not used.
  const auto lines = OutputHeaderLines();
  return {lines.begin(), lines.end()};
}

} // namespace

void WriteOutputHeader(LineWriter &writer, OutputFormat format,
                       const std::vector<std::string> &logNames) {
  for (const auto &line : HeaderLines(format, logNames))
    writer.WriteLine(line);
}

// Builds the same lines in memory, ending each with CR LF itself as no writer is involved.
std::string OutputHeader(OutputFormat format, const std::vector<std::string> &logNames) {
  std::string header;
  for (const auto &line : HeaderLines(format, logNames))
    header.append(line).append("\r\n");
  return header;
}

// Uses the contest's name when all logs agree on it. Differing names or an empty list give
// "velmora-all.adi".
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
      // Drops spaces at the start and all but the first of a run.
      if (c == ' ' && (name.empty() || name.back() == ' '))
        continue;
      name += kept ? c : '_';
    }
    // Cut before the ends are trimmed, because the cut itself can leave a space or dot last.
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
    // The part before the first dot is compared in upper case, so "nul.x" matches too. Of the
    // numbered ports, COM1 to COM9 and LPT1 to LPT9 match; "COM10" is too long and "COM0" is out
    // of range.
    const bool device = std::find(std::begin(kDevices), std::end(kDevices), upper) !=
                            std::end(kDevices) ||
                        (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
                         upper[3] >= '1' && upper[3] <= '9');
    // The mark goes right after the device's name: "NUL_.tar.gz", as
    // Windows reads "NUL.tar.gz" as the device too.
    if (device)
      name.insert(upper.size(), 1, '_');
  }
  // Also reached when trimming leaves nothing, as with a contest named "...".
  if (name.empty())
    name = kFallback;
  return name + ".adi";
}

SharedOutput::SharedOutput(const std::string &path, OutputFormat format,
                           const std::vector<std::string> &logNames)
    : path_(path), name_(path == "-" ? "standard output" : path),
      writer_(std::make_unique<LineWriter>()) {
  if (IsStandardOutput())
    writer_->CreateStandardOutput();
  else
    writer_->Create(path);
  WriteOutputHeader(*writer_, format, logNames);
}

// Defined here, where LineWriter is a complete type, as the unique_ptr needs to delete it.
SharedOutput::~SharedOutput() = default;

std::uint64_t SharedOutput::Mark() const { return writer_->Mark(); }

// Removes what was written since the mark. Standard output is left alone. If the writer reports
// failure or throws, the file would hold part of a failed log, so it is discarded and dropped_ is
// set; being noexcept, this can run while another error is being handled.
void SharedOutput::TakeBack(std::uint64_t mark) noexcept {
  if (IsStandardOutput())
    return;
  try {
    if (writer_->TakeBack(mark))
      return;
  } catch (const std::exception &) {
  }
  writer_->Discard();
  dropped_ = true;
}

// The flag is tested first, so an output given up in TakeBack ends in an error and not in a
// seemingly successful close.
void SharedOutput::Close() {
  if (dropped_)
    throw ConversionError("Cannot write \"" + path_ +
                          "\": the records of a failed log could not be taken back out");
  writer_->Close();
}

void SharedOutput::Discard() noexcept { writer_->Discard(); }

} // namespace velmora
