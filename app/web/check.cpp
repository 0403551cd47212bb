// The check of an EDI log in the page: the windows' presenter, its view the
// page. Each event comes with what the page's controls hold; what the
// presenter shows goes back as one JSON answer ("check-state"), only the
// parts it showed, for the page to put in place.
#include "app/web/form_state.h"
#include "ui/form/check_form.h"
#include "ui/form/check_presenter.h"

#include <emscripten.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using velmora::web::Json;
using velmora::web::JsonList;

// clang-format off
EM_JS(void, velmora_check_post, (const char *json), {
  Module.onHostCall("check-state", UTF8ToString(json), 0);
});
// How far a long log's check is, in thousandths, with what it has shown so
// far (its findings); -1 when it is done. The page cancels by ending the worker.
EM_JS(void, velmora_check_progress, (int permille, const char *json), {
  Module.onHostCall("check-progress", UTF8ToString(json), permille);
});
// clang-format on

class PageCheck final : public velmora::form::CheckPresenter {
public:
  std::size_t scoring = 0, sort = 0;
  std::string multiplier = "1";
  std::string kept; // the contest the page keeps

  /// The parts shown since the last call, as one JSON object.
  std::string TakeState() {
    std::string json = "{";
    for (const auto &[key, value] : parts_)
      json += (json.size() > 1 ? "," : "") + Json(key) + ":" + value;
    parts_.clear();
    return json + "}";
  }

protected:
  std::size_t ScoringShown() const override { return scoring; }
  std::string MultiplierText() const override { return multiplier; }
  std::size_t SortShown() const override { return sort; }

  void ShowLog(const std::string &path, const std::string &problem) override {
    parts_["log"] = "{\"name\":" + Json(path) + ",\"problem\":" + Json(problem) + "}";
  }
  void ShowContests(const std::vector<std::string> &labels, std::size_t chosen) override {
    parts_["contests"] = "{\"labels\":" + JsonList(labels) + ",\"chosen\":" + std::to_string(chosen) + "}";
  }
  void SetScoring(std::size_t choice, int value) override {
    scoring = choice;
    multiplier = std::to_string(value);
    parts_["scoring"] = "{\"choice\":" + std::to_string(choice) + ",\"multiplier\":" + multiplier + "}";
  }
  void ShowSummary(const std::string &lines, const std::vector<velmora::form::TotalRow> &totals) override {
    std::string rows = "[";
    for (const auto &total : totals)
      rows += (rows.size() > 1 ? "," : "") + std::string("[") + Json(total.what) + "," + Json(total.claimed) +
              "," + Json(total.recomputed) + "," + (total.differs ? "true" : "false") + "]";
    parts_["summary"] = "{\"lines\":" + Json(lines) + ",\"totals\":" + rows + "]}";
  }
  void ShowPattern(const std::string &text, const std::string &fix) override {
    parts_["pattern"] = "{\"text\":" + Json(text) + ",\"fix\":" + Json(fix) + "}";
  }
  void ShowFindings(const std::vector<velmora::form::FindingRow> &rows, bool folded) override {
    std::string json = "[";
    for (const auto &row : rows) {
      json += json.size() > 1 ? ",[" : "[";
      for (const std::string *cell : {&row.line, &row.field, &row.severity, &row.text, &row.fix})
        json += Json(*cell) + ",";
      json += std::to_string(static_cast<int>(row.level)) + "," + (row.fold ? "true" : "false") + "]";
    }
    parts_["findings"] = "{\"rows\":" + json + "],\"folded\":" + (folded ? "true" : "false") + "}";
  }
  void SetStatus(const std::string &text) override { parts_["status"] = Json(text); }
  void OpenAtLine(const std::string &path, std::int64_t line) override {
    parts_["line"] = "{\"name\":" + Json(path) + ",\"number\":" + std::to_string(line) + "}";
  }
  bool ShowProgress(int permille) override {
    velmora_check_progress(permille, TakeState().c_str());
    return true;
  }
  void HideProgress() override { velmora_check_progress(-1, "{}"); }
  std::string KeptContest() const override { return kept; }
  void KeepContest(const std::string &id) override {
    kept = id;
    parts_["kept"] = Json(id);
  }

private:
  std::map<std::string, std::string> parts_;
};

PageCheck &Presenter() {
  static PageCheck presenter;
  return presenter;
}

} // namespace

/// An event of the check's mode: "open" (the log named path), "contest"
/// (choice index), "options", "sort", "fold", "line" (of row index),
/// "pattern", "mend". scoring, multiplier and sort are what the page's
/// controls hold, kept the contest the page keeps (answered as "kept" when
/// another is chosen).
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_check(const char *event, const char *path, int index, int scoring,
                                                   const char *multiplier, int sort, const char *kept) {
  PageCheck &presenter = Presenter();
  presenter.kept = kept;
  presenter.scoring = scoring < 0 ? 0 : static_cast<std::size_t>(scoring);
  presenter.multiplier = multiplier;
  presenter.sort = sort < 0 ? 0 : static_cast<std::size_t>(sort);
  const std::string_view what = event;
  const auto at = index < 0 ? 0 : static_cast<std::size_t>(index);
  if (what == "open")
    presenter.Open(path);
  else if (what == "contest")
    presenter.ChooseContest(at);
  else if (what == "options")
    presenter.OptionsEdited();
  else if (what == "sort")
    presenter.SortEdited();
  else if (what == "fold")
    presenter.ToggleFold();
  else if (what == "line")
    presenter.ShowLineOfRow(at);
  else if (what == "pattern")
    presenter.UsePattern();
  else if (what == "mend")
    presenter.Mend();
  velmora_check_post(presenter.TakeState().c_str());
}
