// The way back's form rules for the page's own thread, where they answer as
// the user types: the checks of the header's fields, of From and To and of
// the band multiplier, whether the days follow the contest chosen, and what
// Forget leaves. Each answer is one JSON text, the rules those of the
// windows' flow.
#include "app/web/form_state.h"

#include "conversion/to_edi/qso_selection.h"
#include "ui/form/way_back_flow.h"
#include "ui/form/way_back_form.h"

#include <emscripten.h>

#include <string>

namespace {

namespace form = velmora::form;
using velmora::web::Json;

std::string answer; // the last answer, read by the page before the next call

const char *Answered(std::string json) {
  answer = std::move(json);
  return answer.c_str();
}

// "2025-06-07T14:00", as the core's runs take From and To; empty for none.
std::string Moment(const std::optional<std::int64_t> &minute) {
  if (!minute)
    return {};
  std::string text = velmora::MinuteText(*minute);
  text[10] = 'T';
  return text;
}

} // namespace

/// Every header field's problem ("" for none) and whether its warning shows.
extern "C" EMSCRIPTEN_KEEPALIVE const char *velmora_form_check(const char *fields, const char *filled,
                                                               const char *automatic) {
  const velmora::web::FormState form(fields, filled, automatic);
  std::string problems, warnings;
  for (const std::string &key : form::HeaderKeys()) {
    problems += (problems.empty() ? "" : ",") + Json(key) + ":" +
                Json(form::FieldProblem(form.State(), key).value_or(""));
    if (const form::HeaderField *field = form::FindField(key); field && field->warning)
      warnings += (warnings.empty() ? "" : ",") + Json(key) + ":" +
                  (form.State().value(key).empty() ? "true" : "false");
  }
  return Answered("{\"problems\":{" + problems + "},\"warnings\":{" + warnings + "}}");
}

/// From and To as typed: each one's problem, each as a moment the run
/// takes, and where they are right the days they give and whether they are
/// typed over the chosen period's (chosenFrom, chosenTo).
extern "C" EMSCRIPTEN_KEEPALIVE const char *velmora_form_period(const char *from, const char *to,
                                                                const char *chosenFrom, const char *chosenTo) {
  const form::PeriodProblems problems = form::CheckPeriod(from, to);
  std::string json = "{\"from\":" + Json(problems.from) + ",\"to\":" + Json(problems.to) +
                     ",\"fromMoment\":" + Json(Moment(form::TypedMoment(from))) +
                     ",\"toMoment\":" + Json(Moment(form::TypedMoment(to)));
  if (const auto typed = form::TypedSpan(from, to)) {
    form::ChoiceSpan chosen;
    chosen.from = chosenFrom;
    chosen.to = chosenTo;
    json += ",\"firstDay\":" + Json(typed->firstDay) + ",\"lastDay\":" + Json(typed->lastDay) +
            ",\"typed\":" + (form::TypedOver(*typed, chosen) ? "true" : "false");
  }
  return Answered(json + "}");
}

/// The band multiplier's problem, "" for none.
extern "C" EMSCRIPTEN_KEEPALIVE const char *velmora_form_multiplier(const char *text) {
  return Answered(Json(form::TypedMultiplier(text) ? "" : form::kMultiplierRule));
}

/// True where a new contest's days replace the days shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char *velmora_form_days_follow(const char *fields, const char *filled,
                                                                     const char *automatic) {
  const velmora::web::FormState form(fields, filled, automatic);
  return Answered(form::DaysFollowTheContest(form.State()) ? "true" : "false");
}

/// Every field's text once the details are forgotten, and the scoring's.
extern "C" EMSCRIPTEN_KEEPALIVE const char *velmora_form_forgotten(const char *automatic) {
  const velmora::web::FormState form("", "", automatic);
  std::string fields;
  for (const std::string &key : form::HeaderKeys())
    fields += (fields.empty() ? "" : ",") + Json(key) + ":" + Json(form::ForgottenText(form.State(), key));
  return Answered("{\"fields\":{" + fields + "},\"scoring\":" + Json(form::kScoringChoices[0].stored) +
                  ",\"multiplier\":\"1\"}");
}

/// What the window says of the files dropped beside the first, which is read.
extern "C" EMSCRIPTEN_KEEPALIVE const char *velmora_form_dropped(const char *name, const char *count) {
  return Answered(Json(form::DroppedFilesNote(name, static_cast<std::size_t>(std::stoul(count)))));
}

/// The fields as KEY=VALUE lines for planning the hints: a value not yet
/// right plans nothing (the checks stay on this thread, out of the worker).
extern "C" EMSCRIPTEN_KEEPALIVE const char *velmora_form_planned(const char *fields, const char *filled,
                                                                 const char *automatic) {
  const velmora::web::FormState form(fields, filled, automatic);
  std::string lines;
  for (const std::string &key : form::HeaderKeys()) {
    if (!form::FieldProblem(form.State(), key))
      lines += key + "=" + form.State().value(key) + "\n";
  }
  return Answered(Json(lines));
}
