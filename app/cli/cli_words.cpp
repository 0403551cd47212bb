/*
 * Adds to each note or refusal the command line option that acts on its advice. CliRefusal hands
 * CliNote to WithReasons, so the reasons inside a refusal are worded the same way, and then adds
 * the advice of the refusal itself. Advice without a case of its own leaves the text as it is.
 */
#include "cli_words.h"

#include <string_view>

namespace velmora {
namespace {

// What --set gives a key the log may lack, as an example.
const char *ExampleOf(std::string_view key) {
  // Any key not named here gets the example locator.
  return key == "PSect" ? "SINGLE" : key == "TName" ? "IARU-VHF" : key == "PCall" ? "CALL" : "JO62QM";
}

// The ADIF field that gives the own station's key.
const char *AdifFieldOf(std::string_view key) { return key == "PCall" ? "STATION_CALLSIGN" : "MY_GRIDSQUARE"; }

// example: a value that fits the contest; else one that fits most.
std::string SetKey(const std::string &key, const std::string &example = {}) {
  const std::string value = example.empty() ? ExampleOf(key) : example;
  // A value with a space is put in quotes so that a shell passes it as one argument: --set
  // TName="MY CONTEST".
  return "--set " + key + "=" + (value.find(' ') == std::string::npos ? value : "\"" + value + "\"");
}

} // namespace

std::string CliNote(const EdiNote &note) {
  std::string text = note.Typed ? "--set " + note.Text : note.Text;
  switch (note.Hint) {
  case Advice::KeepEme:
    return text + " (--with-eme keeps them)";
  case Advice::ScoreMgm:
    return text + " (--scoring mgm scores them)";
  case Advice::GiveKey:
    return text + "; give it with " + SetKey(note.Key, note.Example);
  default:
    return text;
  }
}

std::string CliRefusal(const EdiRunResult &result) {
  // The reasons go in first, so the advice added below ends the message.
  const std::string text = WithReasons(result, CliNote);
  switch (result.Hint) {
  case Advice::GiveKey:
    return text + ": give " + AdifFieldOf(result.Key) + " in the log, --header FILE or " + SetKey(result.Key);
  case Advice::MendKey:
    return text + ": give one with " + SetKey(result.Key);
  case Advice::ChooseContest:
    return text + ": choose one with --from and --to, --latest, --contest or --contest-id. The periods, the most recent first:";
  case Advice::ConvertToAdif:
    return text + ": velmora-cli without --to-edi converts it to ADIF.";
  case Advice::TemplateFile:
    return "--header: " + text;
  case Advice::OneOutput:
    return "--output: " + text + "; leave --output out to write each beside the ADIF log";
  default:
    return text;
  }
}

} // namespace velmora
