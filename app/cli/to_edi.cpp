/*
 * Runs the conversion once per source file and turns each result into console lines and one shared
 * exit status. Notes are printed first, whatever the outcome, then the written logs or the
 * refusal. A refusal or a caught exception ends that file's turn alone, so the files after it are
 * still converted.
 */
#include "to_edi.h"

#include "cli_words.h"
#include "conversion/conversion_error.h"
#include "conversion/platform/output_path.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace velmora {
namespace {

void Say(std::FILE *stream, const std::string &text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  // Flushed each time so that stdout and stderr lines keep their order on a shared terminal.
  std::fflush(stream);
}

// A message that names its file already needs no prefix naming it again.
std::string Named(const std::string &file, const std::string &message) {
  // The name must stand in quotes: "a.adi" in the message drops the prefix, a bare a.adi keeps it.
  const bool names = message.find("\"" + file + "\"") != std::string::npos;
  return "velmora-cli: " + (names ? std::string() : file + ": ") + message;
}

std::string LogName(const EdiLogWritten &log) { return log.Path.substr(FileNameStart(log.Path)); }

} // namespace

int ConvertToEdi(EdiRunOptions options, const std::vector<std::string> &files) {
  int status = 0;
  for (const auto &file : files) {
    options.SourceFile = file;
    const std::string prefix = "velmora-cli: " + file + ": ";
    try {
      const EdiRunResult result = RunEdiConversion(options);
      for (const auto &note : result.Notes) {
        // An index past the written logs gives a note without a log name.
        const std::string log = note.Log < result.Logs.size() ? LogName(result.Logs[note.Log]) + ": " : "";
        Say(stderr, prefix + log + CliNote(note));
      }
      switch (result.What) {
      case EdiRunResult::Outcome::Written:
        for (const auto &log : result.Logs)
          Say(stdout, "Number of QSOs: " + std::to_string(log.Qsos) + "\nOutput file: " + log.Path);
        break;
      case EdiRunResult::Outcome::Refused:
        Say(stderr, Named(file, CliRefusal(result)));
        for (const auto &line : result.Details)
          Say(stderr, prefix + "  " + line);
        // The highest status wins: 1, then 2, then a good file returns 2.
        status = std::max(status, 1);
        break;
      case EdiRunResult::Outcome::MissingKey:
      case EdiRunResult::Outcome::BadUsage:
        Say(stderr, Named(file, CliRefusal(result)));
        status = std::max(status, 64);
        break;
      }
    } catch (const std::exception &failure) {
      Say(stderr, Named(file, ApplicationErrorText(failure)));
      status = std::max(status, 2);
    }
  }
  return status;
}

} // namespace velmora
