// The way back's contest and its period: a choice sets From and To (a
// contest of the table its rule too), a period typed leads, and the
// contest's days follow them unless the user typed others.
#include "ui/form/way_back_presenter.h"

#include "conversion/contests/contests.h"
#include "ui/form/contest_presets.h"

namespace velmora::form {

// A period fills From and To; a contest id or the whole log has none.
void WayBackPresenter::ChooseContest(std::size_t index) {
  if (!summary_ || index >= choices_.size())
    return;
  chosen_ = index;
  const ChoiceSpan span = SpanOf(*summary_, choices_[index]);
  periodEditable_ = span.period;
  restoring_ = true;
  SetPeriod(span.from, span.to, span.period);
  restoring_ = false;
  SetAutomaticDays(span.firstDay, span.lastDay);
  // A contest of the table: its rule, and its own band multipliers (1 here).
  const ContestChoice &choice = choices_[index];
  if (const Contest *contest = choice.kind == ContestChoice::Kind::Preset ? FindContest(choice.preset) : nullptr) {
    restoring_ = true;
    SetScoring(ScoringChoiceOf(contest->rule), 1);
    restoring_ = false;
    ShowMultiplierError("");
  }
  Keep(kKeptContest, choice.kind == ContestChoice::Kind::Preset ? choice.preset : "");
  for (const std::string &key : HeaderKeys()) { // a contest's own warnings and sections
    const HeaderField *field = FindField(key);
    if (field && field->warning)
      Check(key);
    if (field && !field->suggestions.empty())
      SetSuggestions(key, FieldSuggestions(key, choice.kind == ContestChoice::Kind::Preset ? choice.preset : ""));
  }
  Store();
  ShowChoice(index, false);
  if (!CheckPeriod())
    ShowHints();
  Outdate();
}

void WayBackPresenter::PeriodEdited() {
  if (restoring_)
    return;
  if (!CheckPeriod()) {
    FollowTypedPeriod();
    ShowHints();
  }
  Outdate();
}

// A period typed leads: the days follow it (unless the user typed others),
// and the list says it is typed where it is not the choice's.
void WayBackPresenter::FollowTypedPeriod() {
  const std::optional<ChoiceSpan> typed = TypedSpan(FromText(), ToText());
  if (!typed || !summary_ || !chosen_)
    return;
  ShowChoice(*chosen_, TypedOver(*typed, SpanOf(*summary_, choices_[*chosen_])));
  SetAutomaticDays(typed->firstDay, typed->lastDay);
}

// From and To as real moments in order: the one that is not right, if any.
std::optional<WayBackPlace> WayBackPresenter::CheckPeriod() {
  if (!periodEditable_) {
    ShowPeriodErrors("", "");
    return std::nullopt;
  }
  const PeriodProblems problems = form::CheckPeriod(FromText(), ToText());
  ShowPeriodErrors(problems.from, problems.to);
  if (!problems.from.empty())
    return WayBackPlace::From;
  if (!problems.to.empty())
    return WayBackPlace::To;
  return std::nullopt;
}

// The chosen contest's days, unless the user typed others.
void WayBackPresenter::SetAutomaticDays(const std::string &first, const std::string &last) {
  if (DaysFollowTheContest(State())) {
    SetField(kFirstDay, first);
    SetField(kLastDay, last);
  }
  automaticFirst_ = first;
  automaticLast_ = last;
  Check(kFirstDay);
  Check(kLastDay);
}

} // namespace velmora::form
