/*
 * Reads the command line and runs one of four jobs: listing contests, checking logs, writing EDI
 * logs from ADIF, or converting EDI logs to ADIF. All options are declared first and parsed
 * together; each job then refuses options that belong to another and returns, so the code after it
 * can rely on that job not being asked for. The conversion to ADIF comes last. It goes through one
 * CliHost, file by file, into a separate output each or one SharedOutput, and the worst outcome
 * becomes the exit status.
 */
#include "cli_host.h"
#include "check.h"
#include "contests.h"
#include "to_edi.h"

#include <CLI/CLI.hpp>

#include "conversion/adif/contest_id.h"
#include "conversion/edi/edi_header.h"
#include "conversion/edi/header_checks.h"
#include "conversion/edi/edi_log.h"
#include "conversion/scoring/dxcc.h"
#include "conversion/platform/file_system.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace {

// Differs from 0, 1 and 2, so a script can tell a mistyped command from a log with problems.
constexpr int kUsageError = 64; // EX_USAGE
constexpr std::size_t kMaxCommentCharacters = 40;

// UTF-8 characters: every byte that does not continue a sequence starts one.
std::size_t CharacterCount(const std::string &text) {
  // Continuation bytes have the form 10xxxxxx. "é" is C3 A9: C3 masked with C0 gives C0 and
  // counts, A9 gives 80 and does not, so the result is 1.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The arguments as UTF-8, the encoding the core takes paths in. On Windows
// argv is in the ANSI code page, so the wide command line is converted instead.
std::vector<std::string> Utf8Arguments(int argc, char **argv) {
#ifdef _WIN32
  int count = 0;
  wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // If the split fails, the code falls through to argv below. The array is one block owned by this
  // function and is given back with LocalFree.
  if (wide != nullptr) {
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
      // With -1 as the length the size includes the closing zero, so the string is made one byte
      // shorter and that zero lands on the string's own terminator. A size of 0 means failure and
      // leaves the argument empty.
      const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
      std::string argument(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
      ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), size, nullptr, nullptr);
      arguments.push_back(std::move(argument));
    }
    ::LocalFree(wide);
    return arguments;
  }
#endif
  // The program's name is skipped here, as in the loop for Windows.
  return {argv + 1, argv + argc};
}

// One spelling for every path to the same place, so that two sources whose
// outputs coincide are found however they were typed.
std::string PlaceOf(const std::string &path) {
  try {
    // A path built from char8_t is read as UTF-8 on every platform; from plain char, Windows would
    // take it in its own code page.
    const std::u8string bytes(path.begin(), path.end());
    std::string place;
    // weakly_canonical also accepts a path whose last parts do not exist, which an output not yet
    // written needs.
    for (const char8_t c : std::filesystem::weakly_canonical(std::filesystem::absolute(bytes)).u8string())
      place += static_cast<char>(c);
#ifdef _WIN32
    for (char &c : place) // Windows' file names ignore case
      c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
#endif
    return place;
  } catch (const std::exception &) {
    // A path that cannot be resolved stands for itself, so it still matches the same spelling.
    return path;
  }
}

// Returns the status so that a caller can report and leave main in one statement.
int UsageError(const std::string &message) {
  std::cerr << "velmora-cli: " << message << "\nRun velmora-cli --help for more information.\n";
  return kUsageError;
}

} // namespace

int main(int argc, char **argv) {
  velmora::ConversionOptions options;
  std::vector<std::string> files;
  // The flags switch parts off, while ConversionOptions says what to put in; they are turned round
  // just before the conversion.
  bool noSerialSent = false, noSerialReceived = false, noWwl = false, noUsedCall = false,
       noOwnQth = false, noOwnWwl = false, noQrb = false;

  CLI::App app{"Converts EDI contest logs (REG1TEST) to ADIF files: for DX4WIN by default,\n"
               "or standard ADIF 3 for other logbooks (--format adif3).\n"
               "Each FILE is written beside it: its name up to the name's first \".\", plus\n"
               "\"_new.adi\" (logs.2003/cup.edi gives logs.2003/cup_new.adi). Logs whose\n"
               "outputs would be the same file (a.1.edi and a.2.edi both give a_new.adi) are\n"
               "converted once: the first one; rename the others, or put every log into one\n"
               "file with --output, to convert them.",
               "velmora-cli"};
  app.set_version_flag("--version", "velmora-cli " VELMORA_VERSION " (country file " +
                                         std::string(velmora::DxccTableVersion()) + ")");
  app.add_option("-c,--comment", options.CommonComment,
                 "comment for all QSOs (at most 40 characters; encoded as UTF-8)");
  app.add_flag("--no-serial-sent", noSerialSent, "do not write the serial sent (STX)");
  app.add_flag("--no-serial-received", noSerialReceived, "do not write the serial received (SRX; adif3: and the exchange)");
  app.add_flag("--no-wwl", noWwl, "do not write the locator worked (GRIDSQUARE)");
  app.add_flag("--no-used-call", noUsedCall, "leave the own call out of the comment (adif3: STATION_CALLSIGN)");
  app.add_flag("--no-own-qth", noOwnQth, "leave the own QTH out of the comment (adif3: NOTES)");
  app.add_flag("--no-own-wwl", noOwnWwl, "leave the own locator out of the comment (adif3: MY_GRIDSQUARE)");
  app.add_flag("--no-qrb", noQrb, "leave the QSO distance out of the comment (adif3: DISTANCE)");
  std::string format = "dx4win";
  app.add_option("--format", format,
                 "dx4win (the default): the ADIF dialect DX4WIN imports, as the window\n"
                 "writes it. 3 cm is a frequency, and own call, locator and QTH go into COMMENT.\n"
                 "adif3: standard ADIF 3.1 for other logbooks and LoTW uploads. Own station,\n"
                 "exchange and distance get fields of their own; every byte is printable ASCII.")
      ->check(CLI::IsMember({"dx4win", "adif3"}));
  // The option's pointer is kept because its count tells "given but empty" from "not given", which
  // the string alone cannot.
  auto *contestId = app.add_option("--contest-id", options.ContestId,
                                   "with --format adif3: the CONTEST_ID of every record "
                                   "(printable ASCII, no spaces, at most 40 characters);\n"
                                   "with --to-edi: the contest, by the CONTEST_ID of its QSOs");
  std::string encoding;
  auto *encodingOption = app.add_option(
      "--encoding", encoding,
      "with --format adif3: the encoding of the log's text, one of utf-8,\n"
      "windows-1250, windows-1251 or windows-1252; guessed from the log when not given");
  encodingOption->check(CLI::IsMember({"utf-8", "windows-1250", "windows-1251", "windows-1252"},
                                      CLI::ignore_case));
  std::string output;
  auto *outputOption = app.add_option(
      "-o,--output", output,
      "write every log's records into this one file (one header), instead of a file\n"
      "beside each log; - is standard output, and the summaries then go to standard error");
  auto *fileOption =
      app.add_option("FILE", files, "EDI logs to convert, each by its own run (with --to-edi: ADIF logs)")->required();

  // The way back.
  velmora::EdiRunOptions edi;
  bool toEdi = false;
  std::vector<std::string> settings;
  // The default makes the text useless as a sign that the user chose a rule; the code below asks
  // for the count of --scoring instead.
  std::string from, to, scoring = "km";
  app.add_flag("--to-edi", toEdi,
               "the way back: write the EDI logs of one contest from each ADIF FILE, one per band,\n"
               "named as contest managers ask (QX1ABC_144MHz_20260606.edi) beside it");
  app.add_option("--header", edi.HeaderFile,
                 "with --to-edi: take the header's keys and [Remarks] from this EDI file");
  app.add_option("--set", settings, "with --to-edi: KEY=VALUE, a header key over the template "
                                    "(repeatable)");
  app.add_option("--remark", edi.Remarks, "with --to-edi: a line of [Remarks], after the "
                                          "template's (repeatable)");
  app.add_option("--from", from, "with --to-edi: the contest's start, UTC: YYYY-MM-DD (the whole "
                                 "day) or YYYY-MM-DDTHH:MM (inclusive)");
  app.add_option("--to", to, "with --to-edi: the contest's end, UTC: YYYY-MM-DD (the whole day) "
                             "or YYYY-MM-DDTHH:MM (exclusive)");
  app.add_option("--scoring", scoring,
                 "with --to-edi: km (the default: km + 1 between 6-character locators),\n"
                 "mgm (between large squares' centres) or squares (2 + the ring of large squares)")
      ->check(CLI::IsMember({"km", "mgm", "squares"}));
  app.add_option("--band-multiplier", edi.BandMultiplier,
                 "with --to-edi: each QSO's points times K (default 1)")
      ->check(CLI::Range(1, 1000));
  app.add_flag("--latest", edi.Latest,
               "with --to-edi: the contest is the most recent period of activity (QSOs with no\n"
               "gap over 12 hours)");
  app.add_flag("--with-eme", edi.WithEme, "with --to-edi: keep EME QSOs");
  bool check = false, json = false, mend = false, contests = false;
  std::string contestName;
  std::optional<int> year;
  app.add_flag("--contests", contests, "list the contests --contest knows: id, name, the year's dates (UTC), "
                                       "bands, rule");
  app.add_option("--contest", contestName,
                 "with --to-edi or --check: the contest by its id (--contests lists them): its period,\n"
                 "rule and name; --from, --to, --scoring and --set still override");
  app.add_option("--year", year, "with --contest: that year's contest (by default the log's); with --contests: "
                                 "that year's dates")
      ->check(CLI::Range(1900, 2999));
  app.add_flag("--check", check,
               "check each EDI FILE as contest robots and managers do: every problem at once, the\n"
               "score recomputed by --scoring (km by default) and --band-multiplier; status 0 when\n"
               "nothing is refused and the claimed score stands, 1 otherwise");
  app.add_flag("--json", json, "with --check: the report as JSON, every finding listed");
  app.add_flag("--mend", mend,
               "with --check and --scoring: write a mended copy of each log beside it (NAME_mended.edi;\n"
               "-o FILE for one log): the identifier, the records count, 15 fields, CR LF and every\n"
               "computed field by the rule; then check the copy");

  try {
    // The arguments are searched before parsing, because the parser itself checks for required
    // options and would refuse --contests without a FILE.
    auto arguments = Utf8Arguments(argc, argv);
    // The list of contests needs no FILE.
    if (std::find(arguments.begin(), arguments.end(), "--contests") != arguments.end())
      fileOption->required(false);
    std::reverse(arguments.begin(), arguments.end()); // CLI11 takes them last first
    app.parse(arguments);
  } catch (const CLI::CallForHelp &help) {
    // Help and version arrive as exceptions derived from ParseError, so they must be caught before
    // it; otherwise asking for help would end as a usage error.
    return app.exit(help);
  } catch (const CLI::CallForVersion &version) {
    return app.exit(version);
  } catch (const CLI::ParseError &error) {
    return UsageError(error.what());
  }
  if (contests) {
    // Without --year the current year is taken: seconds divided by 60 give minutes, and the first
    // four characters of their text are the year.
    velmora::ListContests(year.value_or(std::stoi(velmora::MinuteText(std::time(nullptr) / 60).substr(0, 4))),
                          std::cout);
    return 0;
  }
  // Stays null when no contest was named; the check and the way back both take null as "no
  // preset".
  const velmora::Contest *contest = nullptr;
  if (!contestName.empty()) {
    contest = velmora::FindContest(contestName);
    if (contest == nullptr)
      return UsageError("--contest: " + contestName + " is no contest of " + velmora::ContestIds());
    if (!toEdi && !check)
      return UsageError("--contest is for --to-edi and --check");
  } else if (year) {
    // Reached when no contest was named; --contests, which also takes a year, has already
    // returned.
    return UsageError("--year is for --contest and --contests");
  }
  if ((json || mend) && !check)
    return UsageError("--json and --mend are for --check");
  if (check) {
    // The counts are added up, so one option that does not belong is enough for the refusal. -o
    // counts as foreign unless --mend gives it a copy to name.
    if (toEdi || app.count("--format") + app.count("--encoding") + app.count("--comment") + app.count("--header") +
                         app.count("--set") + app.count("--remark") + (mend ? 0 : outputOption->count()) >
                     0)
      return UsageError("--check takes --scoring, --band-multiplier, --from, --to, --json and --mend (with -o)");
    // A guessed rule never rewrites points.
    if (mend && app.count("--scoring") == 0)
      return UsageError("--mend: give the contest's rule with --scoring");
    if (mend && json)
      return UsageError("--mend writes a copy and its report: not with --json");
    // One name cannot hold the copies of several logs, and the copy is read again for its check,
    // so it must be a file and not standard output.
    if (mend && outputOption->count() > 0 && (files.size() > 1 || output.empty() || output == "-"))
      return UsageError("--output: with --mend, a file name for the copy of one log");
    // The values follow the order of CheckRequest's fields. Several neighbours share a type, so a
    // swapped pair would still compile; a new field needs its place in both.
    const velmora::CheckRequest request{scoring, app.count("--scoring") > 0, edi.BandMultiplier,
                                        app.count("--band-multiplier") > 0, from, to, json, mend, output, contest,
                                        year};
    std::string usage;
    const int status = velmora::CheckCommand(request, files, usage);
    // A filled usage text outranks the status, which means nothing in that case.
    return usage.empty() ? status : UsageError(usage);
  }
  if (toEdi) {
    if (app.count("--format") + app.count("--encoding") + app.count("--comment") > 0)
      return UsageError("--format, --encoding and --comment are for EDI to ADIF, not --to-edi");
    for (const auto &setting : settings) {
      // Splits at the first "=", so a value may contain more of them: TName=A=B sets TName to
      // "A=B". The test for a missing "=" must come first, since the position is used to cut the
      // text.
      const std::size_t equals = setting.find('=');
      if (equals == std::string::npos || !velmora::EdiHeader::KeyIndex(setting.substr(0, equals)))
        return UsageError("--set: " + setting + " is no KEY=VALUE of an EDI header key");
      if (const auto problem = velmora::SettingProblem(setting.substr(0, equals), setting.substr(equals + 1)))
        return UsageError("--set: " + setting + ": " + *problem);
      edi.Settings.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
    }
    for (const auto &[text, moment, end] : {std::tuple{&from, &edi.From, false},
                                             std::tuple{&to, &edi.To, true}}) {
      if (text->empty())
        continue;
      bool wholeDay = false;
      *moment = velmora::ParseUtcMoment(*text, &wholeDay);
      if (!*moment) {
        // NoSuchMoment may have a more exact reason; when it returns an empty text, the message
        // names the expected forms.
        const std::string none = velmora::NoSuchMoment(*text);
        return UsageError(std::string(end ? "--to" : "--from") + ": " +
                          (none.empty() ? *text + " is no YYYY-MM-DD or YYYY-MM-DDTHH:MM" : none));
      }
      // Moments are minutes and the end is exclusive, so a bare date moves on by a day: --to
      // 2026-06-07 ends at 00:00 on 8 June.
      if (end && wholeDay)
        **moment += 1440; // the whole day
    }
    // Compared after the whole day was added, so the same date for both is a valid period of one
    // day, while the same date and time for both is refused.
    if (edi.From && edi.To && *edi.To <= *edi.From)
      return UsageError("--to: " + to + " is not after --from " + from);
    if (edi.Latest && (edi.From || edi.To))
      return UsageError("--latest chooses the period itself: not with --from or --to");
    // On the way back the id chooses the QSOs of a contest; it does not label the records as it
    // does with adif3.
    edi.ContestId = options.ContestId;
    edi.Scoring = scoring == "mgm"       ? velmora::ScoringRule::Mgm
                  : scoring == "squares" ? velmora::ScoringRule::Squares
                                         : velmora::ScoringRule::Km;
    if (outputOption->count() > 0) {
      if (files.size() > 1 || output.empty() || output == "-")
        return UsageError("--output: with --to-edi, a file name for the one log of one ADIF FILE");
      edi.Output = output;
    }
    edi.Version = VELMORA_VERSION;
    // Keeps a typed multiplier of 1 apart from the default of 1.
    edi.BandMultiplierGiven = app.count("--band-multiplier") > 0;
    if (contest) {
      try {
        // Comes after the typed options are in edi, because ApplyContest fills the gaps they leave
        // and reports the ones that override it. It may read the first log, hence the try: an
        // exception gives 2, a log without the contest gives 1.
        const std::string wrong = velmora::ApplyContest(*contest, year, files, app.count("--scoring") > 0,
                                                        edi.From || edi.To, edi);
        if (!wrong.empty()) {
          std::cerr << "velmora-cli: " << wrong << "\n";
          return 1;
        }
      } catch (const std::exception &error) {
        std::cerr << "velmora-cli: " << velmora::ApplicationErrorText(error) << "\n";
        return 2;
      }
    }
    return velmora::ConvertToEdi(edi, files);
  }
  // From here on the job is EDI to ADIF. Options of the other jobs are refused, not ignored, so
  // nobody takes the output for something they limited or scored.
  if (app.count("--header") + app.count("--set") + app.count("--remark") + app.count("--from") +
          app.count("--to") +
          app.count("--scoring") + app.count("--band-multiplier") + app.count("--with-eme") +
          app.count("--latest") >
      0)
    return UsageError("--header, --set, --remark, --from, --to, --latest, --scoring, "
                      "--band-multiplier and --with-eme are for --to-edi");
  // The limit is in characters: 40 letters "é" pass although they take 80 bytes.
  if (CharacterCount(options.CommonComment) > kMaxCommentCharacters)
    return UsageError("--comment: at most 40 characters are allowed");
  options.Format =
      format == "adif3" ? velmora::OutputFormat::Adif3 : velmora::OutputFormat::Dx4win;
  if (contestId->count() > 0 && !toEdi) {
    if (options.Format != velmora::OutputFormat::Adif3)
      return UsageError("--contest-id: only with --format adif3");
    if (!velmora::IsContestId(options.ContestId))
      return UsageError(std::string("--contest-id: ") + velmora::kContestIdRule);
  }

  if (encodingOption->count() > 0) {
    if (options.Format != velmora::OutputFormat::Adif3)
      return UsageError("--encoding: only with --format adif3");
    // The parser has already limited the name to the four encodings, in upper or lower case.
    options.Encoding = velmora::EncodingNamed(encoding);
  }

  options.PutSerialSent = !noSerialSent;
  options.PutSerialReceived = !noSerialReceived;
  options.PutWwl = !noWwl;
  options.CommentUsedCall = !noUsedCall;
  options.CommentOwnQth = !noOwnQth;
  options.CommentOwnWwl = !noOwnWwl;
  options.CommentQrb = !noQrb;

  // One host serves the whole run, so sending the summaries to standard error holds for every
  // file.
  velmora::CliHost host;
  int status = 0;
  // Every log into one output: never one of the logs themselves.
  std::unique_ptr<velmora::SharedOutput> shared;
  // Goes by the count, so that an empty name is refused and not taken for "no --output".
  if (outputOption->count() > 0) {
    if (output.empty())
      return UsageError("--output: a file name, or - for standard output");
    if (output != "-") {
      // Either test is enough to refuse, and both must run before SharedOutput is given the name,
      // or a log could be lost before it is read.
      for (const auto &file : files) {
        if (PlaceOf(file) == PlaceOf(output) || velmora::SameFile(file, output))
          return UsageError("--output: \"" + output + "\" is one of the logs");
      }
      // A slip for one more log must not replace a contest log with ADIF.
      if (velmora::LooksLikeEdiLog(output))
        return UsageError("--output: \"" + output + "\" is an EDI log");
    }
    try {
      // Set up before the first log, so an output that cannot be opened ends the command with
      // nothing converted.
      shared = std::make_unique<velmora::SharedOutput>(output, options.Format, files);
    } catch (const std::exception &error) {
      std::cerr << "velmora-cli: " << velmora::ApplicationErrorText(error) << "\n";
      return 2;
    }
    // Summaries never mix into the records: also not through a name of the
    // standard output (/dev/stdout, a pipe's /proc/self/fd/1).
    bool intoStandardOutput = shared->IsStandardOutput();
#ifndef _WIN32
    intoStandardOutput = intoStandardOutput || velmora::SameFile(output, "/dev/stdout");
#endif
    if (intoStandardOutput)
      host.SummariesToStandardError();
  }
  std::map<std::string, std::string> converted; // output place -> the source that wrote it
  bool anyConverted = false;
  for (const auto &file : files) {
    // One command never overwrites what it wrote: a later log with the same
    // output is refused, and the first output stays.
    if (!shared && velmora::FileExists(file)) {
      // A file that does not exist skips this block: it claims no output, and the conversion below
      // reports it.
      const std::string output = velmora::OutputPathFor(file);
      // emplace leaves an existing entry alone, so first->second is the earlier source. After
      // a.1.edi, a.2.edi finds a_new.adi taken and is refused. The place is claimed before the
      // conversion, whatever its outcome.
      const auto [first, isNew] = converted.emplace(PlaceOf(output), file);
      // The same log named twice is no clash; it is converted again into its own output.
      if (!isNew && !velmora::SameFile(file, first->second)) {
        std::cerr << "velmora-cli: \"" << file << "\" not converted: its output \"" << output
                  << "\" is that of \"" << first->second << "\"; rename one of the logs\n";
        status = std::max(status, 1);
        continue;
      }
    }
    // The options are shared by all files; the source is the one field that changes.
    options.SourceFile = file;
    switch (host.Convert(options, shared.get())) {
    case velmora::CliHost::Outcome::Summary:
      // Box and Failure leave this false, and it decides below whether a shared file is kept.
      anyConverted = true;
      break;
    case velmora::CliHost::Outcome::Box:
      status = std::max(status, 1);
      break;
    case velmora::CliHost::Outcome::Failure:
      // 2 is the highest status, so a plain assignment cannot lower it.
      status = 2;
      break;
    }
  }
  // Runs once after the last log. Standard output is closed even when nothing was converted, and
  // an error at this point still turns the status into 2.
  if (shared) {
    try {
      // A command that converted nothing leaves an earlier FILE as it was.
      if (anyConverted || shared->IsStandardOutput())
        shared->Close();
      else
        shared->Discard();
    } catch (const std::exception &error) {
      std::cerr << "velmora-cli: " << velmora::ApplicationErrorText(error) << "\n";
      status = 2;
    }
  }
  return status;
}
