// The core's entry for the web page, run in a Web Worker: one conversion per
// call, everything it shows posted to the page (ui/web/worker.js forwards it).
#include "conversion/conversion_run.h"
#include "ui/form/form.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// clang-format off
EM_JS(void, velmora_post, (const char *kind, const char *text, double value), {
  Module.onHostCall(UTF8ToString(kind), UTF8ToString(text), value);
});
EM_JS(double, velmora_now, (), { return performance.now(); });
// clang-format on

void Post(const char *kind, const std::string &text = {}, double value = 0) {
  velmora_post(kind, text.c_str(), value);
}

// The page's host: progress at most a few times a second, boxes and notes as
// messages, shown by the page in the order they were posted.
class PageHost : public velmora::ConversionHost {
public:
  void ShowProgress() override {
    steps_.Reset();
    Post("progress-show");
  }
  void SetProgressMax(std::int32_t maximum) override {
    maximum_ = maximum;
    steps_.Reset();
    Post("progress-max", {}, maximum);
  }
  void SetProgressPosition(std::int32_t position) override {
    // A thousandth of the run at most a step, and not more often than the
    // eye can follow; the last position always.
    if (!steps_.Changes(position))
      return;
    steps_.Shown(position, maximum_, 1000);
    const double now = velmora_now();
    if (position < maximum_ && now - lastPost_ < kInterval)
      return;
    lastPost_ = now;
    Post("progress-position", {}, position);
  }
  void HideProgress() override { Post("progress-hide"); }
  void ProcessPendingEvents() override {}
  void ShowErrorBox(const std::string &text) override { Post("error-box", text); }
  void ShowInformationBox(const std::string &text) override { Post("information-box", text); }
  void ShowPlainBox(const std::string &text) override {
    noBand = noBand || text == velmora::kNoValidBand;
    Post("plain-box", text);
  }
  void ShowNote(const std::string &text) override { Post("note", text); }

  bool noBand = false; // the run showed "No valid band!"

private:
  static constexpr double kInterval = 250; // milliseconds
  velmora::form::ProgressSteps steps_;
  std::int32_t maximum_ = 100;
  double lastPost_ = -kInterval;
};

} // namespace

std::unique_ptr<velmora::SharedOutput> shared; // the page's one file for several logs

/// One run: the source path as typed (it names the picked file), the comment,
/// the names of the checked check boxes (",CheckBox2,CheckBox7,"), the format
/// (an index into the form's choices), the contest id, and whether the records
/// go into the open shared output. A failure shows the application error box;
/// the worker stays usable. After "No valid band!" the follow-up the core
/// decides on is posted. Returns 1 when the contest id was refused (no log
/// converts with it), else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int velmora_run(const char *sourceFile, const char *comment,
                                                const char *checked, int format,
                                                const char *contestId, int intoShared) {
  const auto choice = static_cast<std::size_t>(format < 0 ? 0 : format);
  if (const char *problem = velmora::form::ContestIdProblem(choice, contestId)) {
    Post("contest-id-refused", problem); // an error box, whatever the number of logs
    return 1;
  }
  const std::string names = checked;
  const auto options = velmora::form::OptionsFrom(
      sourceFile, comment,
      [&](const char *name) {
        return names.find("," + std::string(name) + ",") != std::string::npos;
      },
      choice, contestId);
  PageHost host;
  try {
    if (intoShared != 0 && shared)
      velmora::RunConversion(options, host, *shared);
    else
      velmora::RunConversion(options, host);
    if (host.noBand) {
      const velmora::NoBandFollowUp followUp = velmora::FollowUpAfterNoBand(options);
      if (followUp.What == velmora::NoBandFollowUp::Kind::NotAnEdiLog)
        Post("follow-up-box", followUp.Text);
      else if (followUp.What == velmora::NoBandFollowUp::Kind::OfferAdif3)
        Post("follow-up-question", followUp.Text);
    }
  } catch (const std::exception &error) {
    Post("application-error-box", velmora::ApplicationErrorText(error));
  }
  return 0;
}

/// The output a log's run writes; the page refuses a later log with the same
/// one, as velmora-cli does.
extern "C" EMSCRIPTEN_KEEPALIVE const char *velmora_output_for(const char *sourceFile) {
  static std::string path;
  path = velmora::OutputPathFor(sourceFile);
  return path.c_str();
}

/// Opens the one file for several logs, named after the first log as its own
/// output is, with "_all.adi" ("cup.edi" gives "cup_all.adi"); logNames are
/// every log's name, one a line, for the ADIF 3 header. Returns its name, or
/// an empty text after showing why it could not be opened.
extern "C" EMSCRIPTEN_KEEPALIVE const char *velmora_shared_open(int format, const char *logNames) {
  static std::string name;
  std::vector<std::string> logs;
  for (std::string_view rest = logNames; !rest.empty();) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    logs.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  name.clear();
  try {
    if (logs.empty())
      throw velmora::ConversionError("no logs");
    const auto &choices = velmora::form::kFormatChoices;
    const auto choice = static_cast<std::size_t>(format);
    const std::string path = velmora::OutputPathFor(logs.front(), "_all.adi");
    shared = std::make_unique<velmora::SharedOutput>(
        path, choice < choices.size() ? choices[choice].format : choices[0].format, logs);
    name = path;
  } catch (const std::exception &error) {
    shared.reset();
    Post("application-error-box", velmora::ApplicationErrorText(error));
  }
  return name.c_str();
}

/// Closes the one file; the page gets it as the output.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_shared_close() {
  try {
    if (shared)
      shared->Close();
  } catch (const std::exception &error) {
    Post("application-error-box", velmora::ApplicationErrorText(error));
  }
  shared.reset();
}

/// The page's stored format (a choice's stored name) and contest id, as the
/// window takes them: what is not valid is ignored. Posts "stored" with the
/// choice's index and the contest id.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_stored(const char *format, const char *contestId) {
  const velmora::form::StoredChoices choices = velmora::form::ReadStoredChoices(format, contestId);
  Post("stored", choices.contestId, static_cast<double>(choices.formatChoice));
}
