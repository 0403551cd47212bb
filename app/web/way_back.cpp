// The way back in the page: what an ADIF log holds, an EDI log's header, and
// the contest's EDI logs written, each answered to the worker as one JSON
// text ("back-..." posts; ui/web/worker.js takes them). The logs themselves
// go out as outputs, as the forward direction's do.
#include "conversion/contests/contests.h"
#include "conversion/conversion_error.h"
#include "conversion/edi/edi_header.h"
#include "conversion/edi/edi_log.h"
#include "conversion/to_edi/edi_run.h"
#include "conversion/to_edi/log_summary.h"
#include "conversion/to_edi/selection_read.h"
#include "conversion/platform/output_path.h"
#include "conversion/text/byte_text.h"

#include "app/web/form_state.h"
#include "app/web/lines.h"
#include "ui/form/way_back_flow.h"
#include "ui/form/way_back_form.h"
#include "ui/form/check_report.h"
#include "ui/form/contest_presets.h"

#include <emscripten.h>

#include <algorithm>
#include <map>
#include <cstdio>
#include <optional>
#include <tuple>
#include <string>
#include <string_view>
#include <vector>

namespace {

using velmora::web::Json;
using velmora::web::JsonList;

// clang-format off
EM_JS(void, velmora_back_post, (const char *kind, const char *json), {
  Module.onHostCall(UTF8ToString(kind), UTF8ToString(json), 0);
});
// clang-format on

// "2025-06-07T14:00", as the page's date fields and ParseUtcMoment take it.
std::string Moment(std::int64_t minute) {
  std::string text = velmora::MinuteText(minute);
  text[10] = 'T';
  return text;
}

void Answer(const char *kind, const std::string &json) { velmora_back_post(kind, json.c_str()); }

// The last run's options: its logs are checked as it scored them.
velmora::EdiRunOptions &LastRun() {
  static velmora::EdiRunOptions run;
  return run;
}

void Fail(const char *kind, const std::exception &error) {
  const auto *conversion = dynamic_cast<const velmora::ConversionError *>(&error);
  Answer(kind, "{\"error\":" + Json(conversion ? conversion->Message() : error.what()) + "}");
}

} // namespace

/// What the ADIF log holds from 6 m up: each band's QSOs, first and last
/// time and contest ids, the periods of activity, and what the log says of
/// the own station, for the header form's hints; it opens with the contest
/// kept (an id of the table) where the log fits it.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_adif_summary(const char *sourceFile, const char *keptContest) {
  try {
    const velmora::AdifLogSummary summary =
        velmora::SummarizeAdifLog(velmora::ReadSelection(sourceFile, {}));
    const velmora::NotAdifKind kind =
        summary.Adif ? velmora::NotAdifKind::Other : velmora::WhatIsNotAdif(sourceFile);
    std::string json = "{\"problem\":" + Json(velmora::form::LogProblem(sourceFile, summary, kind)) +
                       ",\"line\":" + Json(velmora::form::SummaryLine(sourceFile, summary)) + ",";
    const auto choices = velmora::form::ContestChoices(summary);
    json += "\"opening\":" + std::to_string(velmora::form::OpeningChoice(choices, keptContest)) + ",\"choices\":[";
    for (const auto &choice : choices) {
      using Kind = velmora::form::ContestChoice::Kind;
      const std::string value = choice.kind == Kind::ContestId ? "id:" + choice.contestId
                                : choice.kind == Kind::WholeLog ? std::string("all")
                                : choice.kind == Kind::Preset   ? "preset:" + choice.preset + ":" + std::to_string(choice.from)
                                                                : "period:" + std::to_string(choice.period);
      // A contest of the table sets its rule too.
      const velmora::Contest *preset = choice.kind == Kind::Preset ? velmora::FindContest(choice.preset) : nullptr;
      // What the choice sets: From and To for a period, and the contest's days.
      const velmora::form::ChoiceSpan span = velmora::form::SpanOf(summary, choice);
      json += (json.back() == '[' ? "" : ",") + std::string("{\"label\":") + Json(choice.label) +
              ",\"value\":" + Json(value) + ",\"group\":" + Json(choice.group) + ",\"preset\":" +
              Json(choice.preset) + ",\"sections\":" + JsonList(velmora::form::FieldSuggestions("PSect", choice.preset)) +
              ",\"warnings\":{\"PSect\":" +
              Json(velmora::form::FieldWarning("PSect", choice.preset)) + "},\"scoring\":" +
              (preset ? std::to_string(velmora::form::ScoringChoiceOf(preset->rule)) : std::string("null")) +
              ",\"span\":{\"period\":" + (span.period ? "true" : "false") + ",\"from\":" + Json(span.from) +
              ",\"to\":" + Json(span.to) + ",\"firstDay\":" + Json(span.firstDay) +
              ",\"lastDay\":" + Json(span.lastDay) + "}}";
    }
    json += "],\"bands\":[";
    for (const auto &band : summary.Bands) {
      json += (json.back() == '[' ? "" : ",") + std::string("{\"band\":") + Json(band.Band) +
              ",\"qsos\":" + std::to_string(band.Qsos) + ",\"first\":" + Json(Moment(band.First)) +
              ",\"last\":" + Json(Moment(band.Last)) + ",\"contestIds\":" + JsonList(band.ContestIds) + "}";
    }
    json += "],\"periods\":[";
    for (const auto &period : summary.Periods) {
      // Lowest band first, as the summary's table lists them.
      std::vector<std::pair<int, std::string>> ordered;
      for (const auto &[band, count] : period.QsosPerBand)
        ordered.emplace_back(velmora::EdiBandOrder(band), "[" + Json(velmora::EdiBandFor(band)) + "," +
                                                              std::to_string(count) + "]");
      std::sort(ordered.begin(), ordered.end());
      std::string perBand = "[";
      for (const auto &[order, entry] : ordered)
        perBand += (perBand.size() > 1 ? "," : "") + entry;
      json += (json.back() == '[' ? "" : ",") + std::string("{\"from\":") + Json(Moment(period.First)) +
              ",\"last\":" + Json(Moment(period.Last)) + ",\"to\":" + Json(Moment(period.Last + 1)) +
              ",\"bands\":" + perBand + "],\"contestIds\":" + JsonList(period.ContestIds) + "}";
    }
    json += "],\"station\":{";
    for (const auto &[key, value] : summary.Hints)
      json += (json.back() == '{' ? "" : ",") + Json(key) + ":" + Json(value);
    Answer("back-summary", json + "}}");
  } catch (const std::exception &error) {
    Fail("back-summary", error);
  }
}

/// What the EDI logs' header will hold where the form leaves a field empty, by the form's keys,
/// for the period or contest chosen (from and to as velmora_to_edi takes
/// them): the first log's, planned and not written.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_back_hints(const char *sourceFile, const char *from,
                                                        const char *to, const char *contestId, const char *preset,
                                                        const char *fields, const char *filled,
                                                        const char *automatic) {
  try {
    velmora::EdiRunOptions options;
    options.SourceFile = sourceFile;
    // The page leaves out the fields that are not right yet (its form rules' velmora_form_planned).
    const velmora::web::FormState typed(fields, filled, automatic);
    options.Settings = velmora::form::HeaderSettings(typed.State());
    options.TemplateKeys = velmora::form::HeaderTemplateKeys(typed.State());
    options.ContestId = contestId;
    options.ContestPreset = preset;
    velmora::NameTheContest(options);
    options.From = *from ? velmora::ParseUtcMoment(from) : std::nullopt;
    options.To = *to ? velmora::ParseUtcMoment(to) : std::nullopt;
    const auto hints = velmora::PlannedHints(options);
    std::string json = "{\"hints\":{";
    for (const std::string &key : velmora::form::HeaderKeys())
      json += (json.back() == '{' ? "" : ",") + Json(key) + ":" + Json(velmora::form::HintOf(key, hints));
    Answer("back-hints", json + "}}");
  } catch (const std::exception &error) {
    Fail("back-hints", error);
  }
}

/// The form's fields and remarks from an EDI log's header, as --header reads
/// them (its days are another contest's and are left out).
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_edi_header(const char *sourceFile) {
  try {
    if (!velmora::BeginsAsEdiLog(sourceFile)) { // a picked file: no folder to ask
      Answer("back-header", "{\"error\":" + Json(velmora::form::NotAnEdiLog(sourceFile)) + "}");
      return;
    }
    const velmora::EdiHeader header = velmora::ReadEdiHeaderTemplate(sourceFile);
    std::string json = "{\"fields\":{";
    for (const auto &[key, value] : velmora::form::FilledFrom(header))
      json += (json.back() == '{' ? "" : ",") + Json(key) + ":" + Json(value);
    Answer("back-header", json + "},\"remarks\":" + JsonList(header.Remarks) + "}");
  } catch (const std::exception &error) {
    Fail("back-header", error);
  }
}

/// The contest's EDI logs, as velmora-cli --to-edi writes them, from the
/// form as the user left it: every field's text and the own call and
/// locator an EDI log filled in (KEY=VALUE lines, as the form's description
/// names the fields), the chosen contest's days (first;last), remarks a
/// line each, from and to YYYY-MM-DDTHH:MM (to exclusive) or empty, and the
/// scoring as the form's choice.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_to_edi(const char *sourceFile, const char *fields, const char *filled,
                                                    const char *automatic, const char *remarks, const char *from,
                                                    const char *to, const char *contestId, const char *preset,
                                                    int scoring, int multiplier, int withEme, const char *version) {
  try {
    namespace form = velmora::form;
    velmora::EdiRunOptions options;
    options.SourceFile = sourceFile;
    const velmora::web::FormState typed(fields, filled, automatic);
    const form::HeaderState &state = typed.State();
    options.TemplateKeys = form::HeaderTemplateKeys(state);
    options.Settings = form::HeaderSettings(state);
    options.Remarks = velmora::web::Lines(remarks);
    // A bound that is no moment is refused, never taken as none.
    for (const auto &[text, bound, name] : {std::tuple{from, &options.From, "From"},
                                            std::tuple{to, &options.To, "To"}}) {
      if (!*text)
        continue;
      *bound = velmora::ParseUtcMoment(text);
      if (!*bound) {
        const std::string none = velmora::NoSuchMoment(text);
        Answer("back-run", "{\"error\":" + Json(std::string(name) + ": " +
                                                (none.empty() ? text + std::string(" is no moment as YYYY-MM-DD HH:MM")
                                                              : none) + ".") + "}");
        return;
      }
    }
    options.ContestId = contestId;
    options.Scoring = form::kScoringChoices[std::min<std::size_t>(static_cast<std::size_t>(std::max(scoring, 0)),
                                                                  std::size(form::kScoringChoices) - 1)]
                          .rule;
    options.BandMultiplier = multiplier < 1 ? 1 : multiplier;
    // A contest sets each band's multiplier unless another is typed, as the windows' forms take it.
    options.ContestPreset = preset;
    options.BandMultiplierGiven = *preset && options.BandMultiplier != 1;
    velmora::NameTheContest(options);
    options.WithEme = withEme != 0;
    options.Version = version;
    LastRun() = options;
    const velmora::EdiRunResult result = velmora::RunEdiConversion(options);
    using Outcome = velmora::EdiRunResult::Outcome;
    std::string json = "{\"outcome\":";
    json += result.What == Outcome::Written  ? "\"written\""
            : result.What == Outcome::Refused ? "\"refused\""
            : result.What == Outcome::MissingKey ? "\"missing-key\""
                                                 : "\"bad-usage\"";
    // What the forms show: the status, and the refusal's place.
    const std::string name = std::string(sourceFile).substr(velmora::FileNameStart(sourceFile));
    const form::Refusal refusal = form::RefusalOf(name, result);
    json += ",\"status\":" +
            Json(result.What == Outcome::Written ? form::WrittenStatus(name, result) : refusal.status) +
            ",\"fieldKey\":" + Json(refusal.fieldKey) + ",\"fieldError\":" + Json(refusal.fieldError) +
            ",\"atContest\":" + (refusal.atContest ? "true" : "false") + ",\"details\":" + JsonList(result.Details);
    velmora::form::LogNotes notes = velmora::form::SplitNotes(result);
    for (std::string &said : velmora::form::TypedOverContest(options))
      notes.general.push_back(std::move(said));
    const auto &general = notes.general;
    const auto &own = notes.own;
    json += ",\"notes\":" + JsonList(general) + ",\"logs\":[";
    for (std::size_t i = 0; i < result.Logs.size(); ++i) {
      const auto &log = result.Logs[i];
      json += (i == 0 ? "" : ",") + std::string("{\"name\":") + Json(log.Path) +
              ",\"qsos\":" + std::to_string(log.Qsos) + ",\"band\":" + Json(log.Band) +
              ",\"own\":" + Json(log.OwnLocator) + ",\"points\":" + std::to_string(log.Points) +
              ",\"total\":" + std::to_string(log.Total) + ",\"squares\":" + JsonList(log.Squares) +
              ",\"bestDx\":" + Json(log.BestDx) + ",\"notes\":" + JsonList(own[i]) +
              ",\"offersMgm\":" + (form::OffersMgm(log, static_cast<std::size_t>(std::max(scoring, 0))) ? "true" : "false") +
              "}";
    }
    Answer("back-run", json + "]}");
  } catch (const std::exception &error) {
    Fail("back-run", error);
  }
}

/// A log the last run wrote (the worker makes it the source), checked as
/// the run scored it: its row's note, and the check mode's rule and
/// multiplier to see its findings by.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_check_written(const char *path) {
  namespace form = velmora::form;
  const velmora::CheckOptions options = form::CheckOptionsOfRun(LastRun(), path);
  std::string note;
  try {
    note = form::CheckedNote(velmora::CheckEdiFile(path, options));
  } catch (const std::exception &error) {
    note = std::string("not checked: ") + error.what();
  }
  Answer("back-checked", "{\"note\":" + Json(note) + ",\"scoring\":" + std::to_string(form::ScoringChoiceOf(options.Rule)) +
                             ",\"multiplier\":" + std::to_string(options.BandMultiplier) + "}");
}
