// The QSOs scored again by the rule, as a manager recomputes a claim: each
// line's points, duplicates and N flags, the totals, the best DX; and the
// one rule the claimed points follow where it is not the rule checked by.

#include "conversion/check/check_parts.h"

#include "conversion/scoring/dxcc.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace velmora::check {
namespace {

// Scores a log's QSOs again and sets the result against what the log claims. Each QSO is first
// measured by itself, for its entity, distance and points by rule, and then added in time order to
// a running score that decides duplicates and first QSOs. While adding, its claim is compared and
// counted for the rules that would explain it. Finishing takes the totals from the running score,
// compares them and the best DX, and names another rule when nine in ten claims follow it. Without
// an own locator there is no running score and these comparisons are left out.
std::string Plural(std::int64_t n, const char *one, const char *many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void CompareTotals(CheckedLog &log, bool unknownEntities) {
  // One table serves claim and result, as both are CheckTotals: a row's member pointer picks the
  // same total from either.
  const struct {
    const char *key, *what;
    std::optional<std::int64_t> CheckTotals::*total;
  } totals[] = {{"CQSOs", "QSOs", &CheckTotals::Qsos},
                {"CQSOs", "band multiplier", &CheckTotals::BandMultiplier},
                {"CQSOP", "QSO points", &CheckTotals::Points},
                {"CWWLs", "large squares", &CheckTotals::Squares},
                {"CWWLB", "large squares' bonus", &CheckTotals::SquareBonus},
                {"CExcs", "exchanges", &CheckTotals::Exchanges},
                {"CExcB", "exchanges' bonus", &CheckTotals::ExchangeBonus},
                {"CDXCs", "DXCC entities", &CheckTotals::Dxccs},
                {"CDXCB", "DXCC entities' bonus", &CheckTotals::DxccBonus},
                {"CToSc", "total", &CheckTotals::Total}};
  for (const auto &[key, what, total] : totals) {
    const auto &claimed = log.Claimed.*total, &recomputed = log.Recomputed.*total;
    // With calls the country file does not know, more entities may be right.
    const bool entities = total == &CheckTotals::Dxccs || total == &CheckTotals::DxccBonus;
    // The squares rule has no bonus a square: a claimed one is said, not cut.
    const bool squareBonus = total == &CheckTotals::SquareBonus && log.Rule == ScoringRule::Squares;
    // A missing claim is noted and not compared. With unknown calls and 10 entities recomputed, a
    // claim of 12 is a note, but a claim of 9 is still a matter of points.
    if (!claimed)
      Add(log, Severity::Note, 0, key, std::string("no ") + what + " claimed: robots count them", "claim-missing");
    else if (recomputed && *claimed != *recomputed && entities && unknownEntities && *claimed > *recomputed)
      Add(log, Severity::Note, 0, key,
          std::string("claims ") + std::to_string(*claimed) + " " + what + ", " + std::to_string(*recomputed) +
              " by the country file, which knows not every call of the log",
          "total");
    else if (recomputed && *claimed != *recomputed)
      Add(log, squareBonus ? Severity::Note : Severity::Points, 0, key,
          std::string("claims ") + std::to_string(*claimed) + " " + what + ", the log holds " +
              std::to_string(*recomputed),
          "total");
  }
}

// The best DX: within 1 km agrees (programs truncate or add 1).
void CompareOdx(CheckedLog &log) {
  // Gives three fields in capitals, those not there left empty: "a;b" becomes "A", "B" and "".
  // Setting at past the end after the last field is what stops the loop.
  const auto parts = [](const std::string &odx) {
    std::vector<std::string> fields(3);
    std::size_t at = 0;
    for (std::size_t i = 0; i < 3 && at <= odx.size(); ++i) {
      const std::size_t end = std::min(odx.find(';', at), odx.size());
      fields[i] = odx.substr(at, end - at);
      for (char &c : fields[i])
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
      at = end + 1;
    }
    return fields;
  };
  if (log.OdxRecomputed.empty() || log.OdxClaimed == log.OdxRecomputed)
    return;
  const auto claimed = parts(log.OdxClaimed), recomputed = parts(log.OdxRecomputed);
  // atol gives 0 for a text without a number. With the same call and locator, 812 claimed against
  // 813 agrees, 811 does not.
  const long km = std::atol(claimed[2].c_str()), again = std::atol(recomputed[2].c_str());
  if (claimed[0] == recomputed[0] && claimed[1] == recomputed[1] && std::labs(km - again) <= 1)
    return;
  Add(log, Severity::Note, 0, "CODXC",
      "claims \"" + log.OdxClaimed + "\" as the best DX, the log's is " + log.OdxRecomputed, "odx");
}

using Candidate = ScoreCheck::Candidate;

std::string PatternText(const Candidate &best, const std::string &share, const CheckOptions &options,
                        CheckFinding &finding) {
  const std::string rule = ScoringRuleName(best.rule);
  if (best.below)
    return "one below the km rule on " + share + ": the program rounds instead of truncating + 1";
  const std::string times = std::to_string(best.times);
  // The same rule here means another multiplier, since the constructor leaves out the pair in use.
  if (best.rule == options.Rule) {
    finding.Advice = CheckAdvice::BandMultiplier;
    finding.AdviceValue = best.times;
    return times + "\u00d7 the " + rule + " rule on " + share + ": a band multiplier of " + times + "?";
  }
  finding.Advice = best.rule == ScoringRule::Km    ? CheckAdvice::ScoringKm
                   : best.rule == ScoringRule::Mgm ? CheckAdvice::ScoringMgm
                                                   : CheckAdvice::ScoringSquares;
  const std::string contest = (best.rule == ScoringRule::Mgm ? "an " : "a ") + rule + " contest";
  if (best.times != options.BandMultiplier)
    return "the claimed points are the " + rule + " rule's times " + times + " on " + share + ": is this " +
           contest + " with a band multiplier of " + times + "?";
  return "the claimed points are the " + rule + " rule's on " + share + ": is this " + contest + "?";
}


} // namespace

ScoreCheck::ScoreCheck(const HeaderFacts &facts, const CheckOptions &options, CheckedLog &log)
    : facts_(facts), options_(options), log_(log) {
  log.Rule = options.Rule;
  if (!facts.OwnLocator.empty())
    running_.emplace(facts.OwnLocator, options.Rule, options.BandMultiplier);
  // Has to stay at index 0, where CountPattern looks for it.
  candidates_.push_back({ScoringRule::Km, options.BandMultiplier, true});
  for (ScoringRule rule : {ScoringRule::Km, ScoringRule::Mgm, ScoringRule::Squares}) {
    candidateOf_[static_cast<int>(rule)][0] = -1;
    for (int k = 1; k <= 10; ++k) {
      candidateOf_[static_cast<int>(rule)][k] = -1;
      // The rule and multiplier checked by keep -1 and get no candidate, so matches_ counts other
      // explanations alone. With a multiplier of 1 to 10 that makes 1 + 30 - 1 = 30 candidates.
      if (rule != options.Rule || k != options.BandMultiplier) {
        candidateOf_[static_cast<int>(rule)][k] = static_cast<int>(candidates_.size());
        candidates_.push_back({rule, k, false});
      }
    }
  }
  matches_.assign(candidates_.size(), 0);
}

void ScoreCheck::Add(const QsoRead &qso) {
  // Has to run before Rate, which counts up added_. Equal minutes are in order; a QSO out of order
  // is scored all the same, and InOrder then tells that the score does not hold.
  if (added_ > 0 && qso.Minute < last_)
    inOrder_ = false;
  last_ = qso.Minute;
  // Ahead of the returns below, so that QSOs past the six hours, or of a log without an own
  // locator, still count for the rate.
  Rate(qso.Minute);
  if (!running_)
    return; // nothing to measure from: refused already
  // A QSO past the six hours never reaches running_, so it is no first QSO of a square and makes
  // no later one a duplicate.
  if (facts_.SixHours && !six_.Counts(qso.Minute)) {
    OutsideSixHours(qso);
    return;
  }
  scored_.Call = qso.Call;
  scored_.Locator = qso.Locator;
  scored_.Exchange = qso.Exchange;
  scored_.Dxcc = qso.Dxcc;
  scored_.Km = qso.Km;
  // Has to come first: the lines below read the points and flags it leaves in scored_.
  running_->AddMeasured(scored_, qso.Line);
  CompareLine(qso);
  CountPattern(qso);
  if (options_.KeepScores)
    log_.Scores.push_back({qso.Line, scored_.Points, scored_.NewExchange, scored_.NewWwl, scored_.NewDxcc,
                           scored_.Duplicate, scored_.Dxcc > 0});
  // The text is built only when the best QSO has changed, which the QSO just added brought about,
  // so its call, locator and distance are kept.
  if (running_->BestTag() != bestTag_) {
    bestTag_ = running_->BestTag();
    log_.OdxRecomputed = qso.Call + ";" + qso.Locator + ";" + std::to_string(scored_.Km);
  }
}

// Notes go to the log given, not to log_, and the table of places is the caller's: measuring side
// by side needs one of each for every thread.
void ScoreCheck::Measure(QsoRead &qso, PlaceCheck &places, CheckedLog &log) const {
  qso.Dxcc = DxccOf(qso.Call);
  if (const auto entity = places.FarFrom(qso.Dxcc, qso.Locator))
    check::Add(log, Severity::Note, qso.Line, "locator",
               qso.Locator.substr(0, 4) + " lies more than " + std::to_string(PlaceCheck::kFarKm) + " km from " +
                   std::string(*entity) + ", the entity of " + qso.Call + ": a wrong call or locator?",
               "far-locator");
  if (!running_)
    return;
  qso.Km = running_->Measure(qso.Locator);
  // RulePoints keep what they held, perhaps from another line. CountPattern turns such QSOs away
  // by the same two tests, so the tests must stay alike.
  if (qso.Locator.empty() || qso.ClaimedPoints <= 0)
    return; // no claim for the pattern to explain
  // A distance of -1 becomes 0 points under the rule checked by, and CountPattern skips a rule
  // that gives 0.
  for (const ScoringRule rule : {ScoringRule::Km, ScoringRule::Mgm, ScoringRule::Squares}) {
    // The rule's own distance is measured already.
    qso.RulePoints[static_cast<int>(rule)] = rule == options_.Rule && rule != ScoringRule::Squares
                                                 ? std::max<std::int64_t>(qso.Km, 0)
                                                 : running_->Points(rule, qso.Locator);
  }
}

// Past the six hours of the 6 HOURS section: in the log, at 0 points.
void ScoreCheck::OutsideSixHours(const QsoRead &qso) {
  ++outsideSix_;
  if (options_.KeepScores)
    log_.Scores.push_back({qso.Line, 0, false, false, false, false, true});
  if (qso.ClaimedPoints > 0)
    check::Add(log_, Severity::Points, qso.Line, "time",
               "past the 6 HOURS section's six hours: scores 0, not the " + std::to_string(qso.ClaimedPoints) +
                   " claimed",
               "six-hours");
}

// More than 15 QSOs in 10 minutes: robots flag the rate.
void ScoreCheck::Rate(std::int64_t minute) {
  const std::size_t size = std::size(recent_);
  // Before it is overwritten, the slot holds the QSO 15 back. The 16th QSO finds the first there:
  // minutes 100 and 109 mean 16 QSOs in under 10 minutes, 100 and 110 do not. Until 15 are in, the
  // slots hold no real minutes.
  if (added_ >= static_cast<std::int64_t>(size) && minute - recent_[added_ % size] < 10)
    fast_ = true;
  recent_[added_ % size] = minute;
  ++added_;
}

// The line against what the rule gives it.
void ScoreCheck::CompareLine(const QsoRead &qso) {
  const ScoredQso &again = scored_;
  const std::int64_t line = qso.Line, first = running_->FirstTag();
  // Said alone: the return keeps the same duplicate from being told again as wrong points and
  // wrong flags.
  if (again.Duplicate && !qso.Duplicate && qso.ClaimedPoints > 0) {
    check::Add(log_, Severity::Points, line, "duplicate",
        qso.Call + " again (first on line " + std::to_string(first) + "), not marked D, claims " +
            Plural(qso.ClaimedPoints, "point", "points") + ": managers charge a duplicate's points",
        "duplicate");
    return;
  }
  // Reached by a D on a first QSO, and by an unmarked duplicate that claims no points.
  if (again.Duplicate != qso.Duplicate)
    check::Add(log_, Severity::Note, line, "duplicate",
        qso.Duplicate ? "marked D, but the first QSO with " + std::string(BaseCall(qso.Call)) + " on the band"
                      : qso.Call + " again (first on line " + std::to_string(first) + "), not marked D",
        "duplicate-flag");
  if (again.Points != qso.ClaimedPoints && !(again.Duplicate && qso.Duplicate && qso.ClaimedPoints == 0))
    check::Add(log_, Severity::Points, line, "points",
        "claims " + Plural(qso.ClaimedPoints, "point", "points") + ", the " + ScoringRuleName(log_.Rule) + " rule gives " +
            std::to_string(again.Points),
        "points");
  const struct {
    bool claimed, recomputed;
    const char *key, *what;
  } flags[] = {{qso.NewWwl, again.NewWwl, "new-locator", "large square"},
               {qso.NewExchange, again.NewExchange, "new-exchange", "exchange"},
               {qso.NewDxcc, again.NewDxcc, "new-dxcc", "DXCC entity"}};
  for (const auto &flag : flags) {
    // A call of no entity the country file knows: the claim cannot be told wrong.
    if (std::string_view(flag.key) == "new-dxcc" && again.Dxcc == 0)
      continue;
    if (flag.claimed != flag.recomputed)
      check::Add(log_, Severity::Note, line, flag.key,
          std::string(flag.recomputed ? "the first QSO of its " : "marked N, but not the first of its ") +
              flag.what + (flag.recomputed ? ", not marked N" : ""),
          flag.key);
  }
}

// How many claims each other rule explains.
void ScoreCheck::CountPattern(const QsoRead &qso) {
  // These QSOs tell nothing of a rule and would water down the nine in ten that NamePattern asks
  // for.
  if (scored_.Duplicate || qso.Locator.empty() || qso.ClaimedPoints <= 0)
    return;
  ++counted_;
  own_ += qso.ClaimedPoints == scored_.Points;
  // A rule explains a claim that is its points times 1 to 10: one division a rule.
  for (int rule = 0; rule < 3; ++rule) {
    const std::int64_t p = qso.RulePoints[rule];
    // A claim of 900 on 300 points counts for that rule times 3; 3300 would be times 11, beyond
    // the table's last column. One claim may count for several rules.
    if (p > 0 && qso.ClaimedPoints % p == 0 && qso.ClaimedPoints / p <= 10) {
      if (const int c = candidateOf_[rule][qso.ClaimedPoints / p]; c >= 0)
        ++matches_[static_cast<std::size_t>(c)];
    }
  }
  const Candidate &below = candidates_[0];
  const std::int64_t km = qso.RulePoints[static_cast<int>(ScoringRule::Km)];
  // With 301 points by the km rule and a multiplier of 1, a claim of 300 counts.
  matches_[0] += km > 0 && qso.ClaimedPoints == (km - 1) * below.times;
}

// The one rule the claims follow where it is not the rule checked by: another
// rule, another band multiplier, or the km rule rounded.
void ScoreCheck::NamePattern() {
  // Nine in ten, in whole numbers: of 100 claims, 90 that agree with the rule checked by end this,
  // 89 do not.
  if (counted_ < 5 || own_ * 10 >= counted_ * 9)
    return;
  // Among equals the first wins, so the candidates' order decides: the rounded km rule, then the
  // km rule by rising multiplier, then the others.
  const auto best = std::max_element(matches_.begin(), matches_.end()) - matches_.begin();
  if (matches_[best] * 10 < counted_ * 9)
    return;
  CheckFinding finding;
  finding.Level = Severity::Points;
  finding.Key = "points";
  finding.Kind = "pattern";
  finding.Text = PatternText(candidates_[best],
                             std::to_string(matches_[best]) + " of " + std::to_string(counted_) + " QSOs", options_,
                             finding);
  log_.Findings.push_back(std::move(finding));
}

void ScoreCheck::Finish() {
  // Said before the test of running_, as the rate needs no locator.
  if (fast_)
    check::Add(log_, Severity::Note, 0, "time", "more than 15 QSOs in 10 minutes: robots ask managers to look", "rate");
  if (!running_)
    return;
  if (outsideSix_ > 0)
    check::Add(log_, Severity::Note, 0, "PSect",
               Plural(outsideSix_, "QSO", "QSOs") + " past the 6 HOURS section's six hours: they score 0",
               "six-hours-count");
  const LogScore score = running_->Score();
  CheckTotals &again = log_.Recomputed;
  again.Qsos = score.Qsos;
  again.BandMultiplier = options_.BandMultiplier;
  again.Points = score.Points;
  again.Squares = score.Squares;
  // The bonus for each new one is the header's own: 20 squares at a claimed 500 give 10000.
  again.SquareBonus = score.Squares * facts_.SquareBonus;
  again.Exchanges = score.Exchanges;
  again.ExchangeBonus = score.Exchanges * facts_.ExchangeBonus;
  again.Dxccs = score.Dxccs;
  again.DxccBonus = score.Dxccs * facts_.DxccBonus;
  // Under the squares rule the running score's own total is taken; under the others the points and
  // the three bonuses just worked out are added.
  again.Total = options_.Rule == ScoringRule::Squares
                    ? score.Total
                    : score.Points + *again.SquareBonus + *again.ExchangeBonus + *again.DxccBonus;
  log_.UnknownEntities = score.UnknownDxcc > 0;
  CompareTotals(log_, log_.UnknownEntities);
  CompareOdx(log_);
  NamePattern();
}

// The QSOs must have been measured, as Add does not do it. Finish is called here, so the caller
// must not call it again.
void ScoreInTimeOrder(std::vector<QsoRead> &qsos, ScoreCheck &score, CheckedLog &log) {
  const auto earlier = [](const QsoRead &a, const QsoRead &b) { return a.Minute < b.Minute; };
  if (const auto late = std::is_sorted_until(qsos.begin(), qsos.end(), earlier); late != qsos.end()) {
    // late is the first QSO earlier than the one before it; its line is read before the sort moves
    // the elements.
    Add(log, Severity::Note, late->Line, "time", "out of time order: scored in time order", "order");
    // Stable, so that QSOs of the same minute stay in file order: of two with one call, the
    // earlier line remains the first and the later the duplicate.
    std::stable_sort(qsos.begin(), qsos.end(), earlier);
  }
  for (const QsoRead &qso : qsos)
    score.Add(qso);
  score.Finish();
}

} // namespace velmora::check
