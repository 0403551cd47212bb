/*
 * Stands in for a window so that the way back's flow can be tested without a toolkit. The base
 * class runs the flow, and the overrides store what it shows in public members or hand it their
 * present text. A test sets a member and then calls the matching edit notice, or uses the helpers
 * that do both. Texts set by the flow land in the same members that the getters read, so the flow
 * meets its own values again as a control's text. Kept values live in a map that a test can copy
 * into a second view to play the next start.
 */
#ifndef VELMORA_TESTS_UI_FORM_WAY_BACK_FAKE_VIEW_H
#define VELMORA_TESTS_UI_FORM_WAY_BACK_FAKE_VIEW_H

// The way back's view that only records what the flow shows and keeps, for
// its tests: fields as typed, their errors, hints and warnings, the rows.

#include "ui/form/way_back_presenter.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace velmora::form {

// The EDI logs in a folder, by name.
inline std::map<std::string, std::string> EdiLogs(const std::filesystem::path &folder) {
  std::map<std::string, std::string> logs;
  // The walk does not enter subfolders, so logs written to a folder inside this one are not
  // listed. A folder that does not exist throws.
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    // A test may put its header template beside the logs; counted as a log, it would upset
    // comparisons of what a run wrote.
    if (entry.path().extension() == ".edi" && entry.path().filename() != "template.edi")
      logs[entry.path().filename().string()] = test::ReadFile(entry.path().string());
  }
  return logs;
}

class FakeView : public WayBackPresenter {
public:
  std::map<std::string, std::string> fields, errors, hints, kept;
  // The multiplier starts at "1" because an empty text is no valid multiplier and would hold up a
  // write.
  std::string from, to, multiplier = "1", status, notes, problem, summaryLine, focus, folder;
  std::vector<std::string> remarks;
  // Both are positions: scoring in the list of rules, where 0 is km and 1 is mgm, and chosen in
  // Choices().
  std::size_t scoring = 0, chosen = 0;
  std::map<std::string, std::string> warnings;
  std::map<std::string, std::vector<std::string>> suggestions;
  bool editable = false, sectionWarning = false, shownLog = false;
  std::string fromError, toError;
  bool periodTyped = false;
  std::string multiplierError;
  std::vector<EdiLogWritten> rows;
  LogNotes rowNotes;

  // The user typing into a control.
  void Type(const std::string &key, const std::string &text) {
    // The text is stored first, since FieldEdited gets just the key and the flow reads the text
    // back through FieldText.
    fields[key] = text;
    FieldEdited(key);
  }
  void TypePeriod(const std::string &typedFrom, const std::string &typedTo) {
    from = typedFrom;
    to = typedTo;
    // One notice after both ends are set, so the flow does not judge a new From against an old To.
    PeriodEdited();
  }
  void Choose(const std::string &starting) {
    for (std::size_t i = 0; i < Choices().size(); ++i) {
      // The text may stand anywhere in the label, and the first match wins. Without a match the
      // test fails but runs on.
      if (Choices()[i].label.find(starting) != std::string::npos)
        return ChooseContest(i);
    }
    ADD_FAILURE() << "no choice " << starting;
  }

protected:
  std::string FieldText(const std::string &key) const override {
    // A field not yet touched reads as empty, like a blank control; find leaves the map unchanged
    // in this const method.
    const auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
  }
  std::string FromText() const override { return from; }
  std::string ToText() const override { return to; }
  std::vector<std::string> RemarkLines() const override { return remarks; }
  std::size_t ScoringShown() const override { return scoring; }
  std::string MultiplierText() const override { return multiplier; }
  std::string FolderText() const override { return folder; }
  void SetFolder(const std::string &text) override { folder = text; }
  void SetFieldText(const std::string &key, const std::string &text) override {
    fields[key] = text;
    FieldEdited(key); // as a toolkit's change signal calls back: the flow ignores its own
  }
  void ShowFieldError(const std::string &key, const std::string &error) override { errors[key] = error; }
  void SetFieldHint(const std::string &key, const std::string &hint) override { hints[key] = hint; }
  void SetSuggestions(const std::string &key, const std::vector<std::string> &offered) override {
    suggestions[key] = offered;
  }
  void ShowWarning(const std::string &key, const std::string &text) override {
    const bool shown = !text.empty();
    warnings[key] = text;
    // The tests hold the flow to warnings about the section; one for another key fails the test.
    EXPECT_EQ(key, "PSect");
    sectionWarning = shown;
  }
  void SetRemarks(const std::vector<std::string> &lines) override { remarks = lines; }
  void SetScoring(std::size_t choice, int times) override {
    scoring = choice;
    multiplier = std::to_string(times);
  }
  void ShowMultiplierError(const std::string &error) override { multiplierError = error; }
  void ShowLog(const std::string &, const std::string &said) override {
    problem = said;
    // An empty message means the log was read; otherwise it is the reason it was not.
    shownLog = said.empty();
  }
  void ShowSummary(const std::string &line, const AdifLogSummary &, const std::vector<ContestChoice> &,
                   std::size_t selected) override {
    summaryLine = line;
    chosen = selected;
  }
  void SetPeriod(const std::string &typedFrom, const std::string &typedTo, bool takesInput) override {
    from = typedFrom;
    to = typedTo;
    editable = takesInput;
    // Calls back as a toolkit's signal would, once the texts are stored; the flow must not take
    // its own period for a typed one.
    PeriodEdited();
  }
  void ShowPeriodErrors(const std::string &fromProblem, const std::string &toProblem) override {
    fromError = fromProblem;
    toError = toProblem;
  }
  void ShowChoice(std::size_t shown, bool typed) override {
    chosen = shown;
    periodTyped = typed;
  }
  void SetStatus(const std::string &text) override { status = text; }
  void ShowNotes(const std::string &text) override { notes = text; }
  void ShowLogs(const std::vector<EdiLogWritten> &logs, const LogNotes &logNotes) override {
    rows = logs;
    rowNotes = logNotes;
  }
  void FocusField(const std::string &key) override { focus = key; }
  void Focus(WayBackPlace place) override {
    // Shares focus with FocusField, so a test sees the last place asked for, field or not. A place
    // not named here reads as "multiplier".
    focus = place == WayBackPlace::From      ? "from"
            : place == WayBackPlace::To      ? "to"
            : place == WayBackPlace::Contest ? "contest"
            : place == WayBackPlace::Path    ? "path"
            : place == WayBackPlace::Folder  ? "folder"
                                             : "multiplier";
  }
  std::string Kept(const std::string &name) const override {
    const auto found = kept.find(name);
    return found == kept.end() ? std::string() : found->second;
  }
  void Keep(const std::string &name, const std::string &value) override { kept[name] = value; }
  void ForgetKept() override { kept.clear(); }
};

} // namespace velmora::form

#endif
