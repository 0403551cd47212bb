#include "cli_host.h"

namespace velmora {
namespace {

// Texts may carry bytes from a log; they go out unchanged.
void WriteLine(std::FILE *stream, const std::string &text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

} // namespace

CliHost::Outcome CliHost::Convert(const ConversionOptions &options, SharedOutput *shared) {
  boxShown_ = false;
  noBand_ = false;
  // Every message of a run names its log, as a compiler names the file.
  prefix_ = "velmora-cli: ";
  if (!options.SourceFile.empty())
    prefix_ += options.SourceFile + ": ";
  try {
    if (shared)
      RunConversion(options, *this, *shared);
    else
      RunConversion(options, *this);
  } catch (const std::exception &error) { // out of memory on a giant line, too
    Complain(ApplicationErrorText(error));
    return Outcome::Failure;
  }
  if (noBand_) {
    // What a window would offer next, as a hint for the command line.
    const NoBandFollowUp followUp = FollowUpAfterNoBand(options);
    if (followUp.What == NoBandFollowUp::Kind::OfferAdif3)
      WriteLine(stderr, prefix_ + followUp.BandLine + " is read as " + followUp.Band +
                            " by --format adif3");
    else if (followUp.What == NoBandFollowUp::Kind::NotAnEdiLog)
      WriteLine(stderr, prefix_ + followUp.Text);
  }
  return boxShown_ ? Outcome::Box : Outcome::Summary;
}

void CliHost::ShowErrorBox(const std::string &text) { Complain(text); }

void CliHost::ShowPlainBox(const std::string &text) {
  noBand_ = text == kNoValidBand; // the only plain box
  Complain(text);
}

void CliHost::ShowNote(const std::string &text) { WriteLine(stderr, prefix_ + text); }

void CliHost::ShowInformationBox(const std::string &text) { WriteLine(summaries_, text); }

void CliHost::Complain(const std::string &text) {
  boxShown_ = true;
  WriteLine(stderr, prefix_ + text);
}

} // namespace velmora
