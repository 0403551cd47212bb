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

const char *RuleName(ScoringRule rule) {
  return rule == ScoringRule::Km ? "km" : rule == ScoringRule::Mgm ? "mgm" : "squares";
}

std::string Plural(std::int64_t n, const char *one, const char *many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Each line against what the rule gives it.
void CompareLines(const std::vector<QsoRead> &qsos, const std::vector<ScoredQso> &scored, CheckedLog &log) {
  std::map<std::string, std::int64_t> firstOf; // a base call's first line
  for (std::size_t i = 0; i < qsos.size(); ++i) {
    const QsoRead &qso = qsos[i];
    const ScoredQso &again = scored[i];
    const std::int64_t line = qso.Line;
    const auto [first, added] = firstOf.emplace(std::string(BaseCall(qso.Call)), line);
    if (again.Duplicate && !qso.Duplicate && qso.ClaimedPoints > 0) {
      Add(log, Severity::Points, line, "duplicate",
          qso.Call + " again (first on line " + std::to_string(first->second) + "), not marked D, claims " +
              Plural(qso.ClaimedPoints, "point", "points") + ": managers charge a duplicate's points",
          "duplicate");
      continue;
    }
    if (again.Duplicate != qso.Duplicate)
      Add(log, Severity::Note, line, "duplicate",
          qso.Duplicate ? "marked D, but the first QSO with " + std::string(BaseCall(qso.Call)) + " on the band"
                        : qso.Call + " again (first on line " + std::to_string(first->second) + "), not marked D",
          "duplicate-flag");
    if (again.Points != qso.ClaimedPoints && !(again.Duplicate && qso.Duplicate && qso.ClaimedPoints == 0))
      Add(log, Severity::Points, line, "points",
          "claims " + Plural(qso.ClaimedPoints, "point", "points") + ", the " + RuleName(log.Rule) + " rule gives " +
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
        Add(log, Severity::Note, line, flag.key,
            std::string(flag.recomputed ? "the first QSO of its " : "marked N, but not the first of its ") +
                flag.what + (flag.recomputed ? ", not marked N" : ""),
            flag.key);
    }
  }
}

void CompareTotals(CheckedLog &log, bool unknownEntities) {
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
    if (!claimed)
      Add(log, Severity::Note, 0, key, std::string("no ") + what + " claimed: robots count them", "claim-missing");
    else if (recomputed && *claimed != *recomputed && entities && unknownEntities && *claimed > *recomputed)
      Add(log, Severity::Note, 0, key,
          std::string("claims ") + std::to_string(*claimed) + " " + what + ", " + std::to_string(*recomputed) +
              " by the country file, which knows not every call of the log",
          "total");
    else if (recomputed && *claimed != *recomputed)
      Add(log, Severity::Points, 0, key,
          std::string("claims ") + std::to_string(*claimed) + " " + what + ", the log holds " +
              std::to_string(*recomputed),
          "total");
  }
}

// The best DX: within 1 km agrees (programs truncate or add 1).
void CompareOdx(CheckedLog &log) {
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
  const long km = std::atol(claimed[2].c_str()), again = std::atol(recomputed[2].c_str());
  if (claimed[0] == recomputed[0] && claimed[1] == recomputed[1] && std::labs(km - again) <= 1)
    return;
  Add(log, Severity::Note, 0, "CODXC",
      "claims \"" + log.OdxClaimed + "\" as the best DX, the log's is " + log.OdxRecomputed, "odx");
}

// The one rule the claims follow where it is not the rule checked by: another
// rule, another band multiplier, or the km rule rounded.
struct Candidate {
  ScoringRule rule;
  int times;
  bool below; // one below the km rule: rounded, not truncated + 1
};

std::string PatternText(const Candidate &best, const std::string &share, const CheckOptions &options,
                        CheckFinding &finding) {
  const std::string rule = RuleName(best.rule);
  if (best.below)
    return "one below the km rule on " + share + ": the program rounds instead of truncating + 1";
  const std::string times = std::to_string(best.times);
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

void NamePattern(const std::vector<QsoRead> &qsos, const std::vector<ScoredQso> &scored,
                 const HeaderFacts &facts, const CheckOptions &options, CheckedLog &log) {
  std::vector<Candidate> candidates{{ScoringRule::Km, options.BandMultiplier, true}};
  for (ScoringRule rule : {ScoringRule::Km, ScoringRule::Mgm, ScoringRule::Squares}) {
    for (int k = 1; k <= 10; ++k) {
      if (rule != options.Rule || k != options.BandMultiplier)
        candidates.push_back({rule, k, false});
    }
  }
  std::vector<std::int64_t> matches(candidates.size());
  std::int64_t counted = 0, own = 0;
  for (std::size_t i = 0; i < qsos.size(); ++i) {
    if (scored[i].Duplicate || qsos[i].Locator.empty() || qsos[i].ClaimedPoints <= 0)
      continue;
    ++counted;
    own += qsos[i].ClaimedPoints == scored[i].Points;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
      const Candidate &candidate = candidates[c];
      const std::int64_t points = QsoPoints(candidate.rule, facts.OwnLocator, qsos[i].Locator);
      matches[c] += points > 0 && qsos[i].ClaimedPoints == (points - (candidate.below ? 1 : 0)) * candidate.times;
    }
  }
  if (counted < 5 || own * 10 >= counted * 9)
    return;
  const auto best = std::max_element(matches.begin(), matches.end()) - matches.begin();
  if (matches[best] * 10 < counted * 9)
    return;
  CheckFinding finding;
  finding.Level = Severity::Points;
  finding.Key = "points";
  finding.Kind = "pattern";
  finding.Text = PatternText(candidates[best], std::to_string(matches[best]) + " of " + std::to_string(counted) +
                                                   " QSOs",
                             options, finding);
  log.Findings.push_back(std::move(finding));
}

// More than 15 QSOs in 10 minutes: robots flag the rate.
void CheckRate(const std::vector<QsoRead> &qsos, CheckedLog &log) {
  std::vector<std::int64_t> minutes;
  for (const QsoRead &qso : qsos)
    minutes.push_back(qso.Minute);
  std::sort(minutes.begin(), minutes.end());
  for (std::size_t start = 0, end = 0; end < minutes.size(); ++end) {
    while (minutes[end] - minutes[start] >= 10)
      ++start;
    if (end - start + 1 > 15) {
      Add(log, Severity::Note, 0, "time", "more than 15 QSOs in 10 minutes: robots ask managers to look", "rate");
      return;
    }
  }
}

} // namespace

void CheckScore(std::vector<QsoRead> &qsos, const HeaderFacts &facts, const CheckOptions &options,
                CheckedLog &log) {
  log.Rule = options.Rule;
  if (!std::is_sorted(qsos.begin(), qsos.end(), [](const QsoRead &a, const QsoRead &b) { return a.Minute < b.Minute; })) {
    const auto late = std::is_sorted_until(qsos.begin(), qsos.end(),
                                           [](const QsoRead &a, const QsoRead &b) { return a.Minute < b.Minute; });
    Add(log, Severity::Note, late->Line, "time", "out of time order: scored in time order", "order");
    std::stable_sort(qsos.begin(), qsos.end(), [](const QsoRead &a, const QsoRead &b) { return a.Minute < b.Minute; });
  }
  CheckRate(qsos, log);
  if (facts.OwnLocator.empty())
    return; // nothing to measure from: refused already
  std::vector<ScoredQso> scored(qsos.size());
  for (std::size_t i = 0; i < qsos.size(); ++i)
    scored[i] = {qsos[i].Call, qsos[i].Locator, qsos[i].Exchange, DxccOf(qsos[i].Call)};
  const LogScore score = ScoreLog(scored, facts.OwnLocator, options.Rule, options.BandMultiplier);
  CompareLines(qsos, scored, log);
  if (options.KeepScores) {
    for (std::size_t i = 0; i < qsos.size(); ++i)
      log.Scores.push_back({qsos[i].Line, scored[i].Points, scored[i].NewExchange, scored[i].NewWwl,
                            scored[i].NewDxcc, scored[i].Duplicate, scored[i].Dxcc > 0});
  }
  CheckTotals &again = log.Recomputed;
  again.Qsos = score.Qsos;
  again.BandMultiplier = options.BandMultiplier;
  again.Points = score.Points;
  again.Squares = score.Squares;
  again.SquareBonus = score.Squares * facts.SquareBonus;
  again.Exchanges = score.Exchanges;
  again.ExchangeBonus = score.Exchanges * facts.ExchangeBonus;
  again.Dxccs = score.Dxccs;
  again.DxccBonus = score.Dxccs * facts.DxccBonus;
  again.Total = options.Rule == ScoringRule::Squares
                    ? score.Total
                    : score.Points + *again.SquareBonus + *again.ExchangeBonus + *again.DxccBonus;
  if (score.BestIndex >= 0) {
    const auto best = static_cast<std::size_t>(score.BestIndex);
    log.OdxRecomputed = qsos[best].Call + ";" + qsos[best].Locator + ";" + std::to_string(scored[best].Km);
  }
  log.UnknownEntities = score.UnknownDxcc > 0;
  CompareTotals(log, log.UnknownEntities);
  CompareOdx(log);
  NamePattern(qsos, scored, facts, options, log);
}

} // namespace velmora::check
