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

CliHost::Outcome CliHost::Convert(const ConversionOptions &options) {
  boxShown_ = false;
  try {
    RunConversion(options, *this);
  } catch (const std::exception &error) { // out of memory on a giant line, too
    Complain(ApplicationErrorText(error));
    return Outcome::Failure;
  }
  return boxShown_ ? Outcome::Box : Outcome::Summary;
}

void CliHost::ShowErrorBox(const std::string &text) { Complain(text); }

void CliHost::ShowPlainBox(const std::string &text) { Complain(text); }

void CliHost::ShowInformationBox(const std::string &text) { WriteLine(stdout, text); }

void CliHost::Complain(const std::string &text) {
  boxShown_ = true;
  WriteLine(stderr, "velmora-cli: " + text);
}

} // namespace velmora
