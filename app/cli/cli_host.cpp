#include "cli_host.h"

#include "conversion/edi/header.h"
#include "conversion/edi/line_reader.h"
#include "conversion/formats/adif3_band.h"

namespace velmora {
namespace {

// Texts may carry bytes from a log; they go out unchanged.
void WriteLine(std::FILE *stream, const std::string &text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

// The band the ADIF 3 format would read from a log's header, as a hint for a
// DX4WIN run that found none; empty when it would read none either.
std::string Adif3BandHint(const std::string &source) {
  try {
    LineReader reader;
    reader.Open(source);
    const Adif3BandReading band =
        ReadAdif3Band(ScanHeader(reader, ConversionOptions{}, NamesAdif3Band));
    if (!band.Band.empty())
      return band.Line + " is read as " + std::string(band.Band) + " by --format adif3";
  } catch (const std::exception &) { // the run said what matters already
  }
  return {};
}

} // namespace

CliHost::Outcome CliHost::Convert(const ConversionOptions &options) {
  boxShown_ = false;
  noBand_ = false;
  try {
    RunConversion(options, *this);
  } catch (const std::exception &error) { // out of memory on a giant line, too
    Complain(ApplicationErrorText(error));
    return Outcome::Failure;
  }
  if (noBand_ && options.Format == OutputFormat::Dx4win) {
    if (const std::string hint = Adif3BandHint(options.SourceFile); !hint.empty())
      WriteLine(stderr, "velmora-cli: " + hint);
  }
  return boxShown_ ? Outcome::Box : Outcome::Summary;
}

void CliHost::ShowErrorBox(const std::string &text) { Complain(text); }

void CliHost::ShowPlainBox(const std::string &text) {
  noBand_ = text == "No valid band!"; // the only plain box
  Complain(text);
}

void CliHost::ShowNote(const std::string &text) { WriteLine(stderr, "velmora-cli: " + text); }

void CliHost::ShowInformationBox(const std::string &text) { WriteLine(stdout, text); }

void CliHost::Complain(const std::string &text) {
  boxShown_ = true;
  WriteLine(stderr, "velmora-cli: " + text);
}

} // namespace velmora
