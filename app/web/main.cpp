// The core's entry for the web page, run in a Web Worker: one conversion per
// call, everything it shows posted to the page (ui/web/worker.js forwards it).
#include "conversion/run/conversion_run.h"
#include "conversion/edi/header.h"
#include "conversion/edi/line_reader.h"
#include "ui/form/form.h"

#include "app/web/lines.h"

#include <emscripten.h>

#include <algorithm>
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
  void ShowInformationBox(const std::string &text) override {
    summary = true;
    Post("information-box", text);
  }
  void ShowPlainBox(const std::string &text) override {
    noBand = noBand || text == velmora::kNoValidBand;
    Post("plain-box", text);
  }
  void ShowNote(const std::string &text) override { Post("note", text); }

  bool noBand = false;  // the run showed "No valid band!"
  bool summary = false; // the run ended with its summary

private:
  static constexpr double kInterval = 250; // milliseconds
  velmora::form::ProgressSteps steps_;
  std::int32_t maximum_ = 100;
  double lastPost_ = -kInterval;
};

} // namespace

/// One run: the source path as typed (it names the picked file), the comment,
/// the names of the checked check boxes (",CheckBox2,CheckBox7,"), the format
/// (an index into the form's choices) and the contest id. A failure shows the
/// application error box; the worker stays usable. After "No valid band!" the
/// follow-up the core decides on is posted; after the summary, the contest's
/// name ("contest"). Returns 1 when the contest id was refused (no log
/// converts with it), else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int velmora_run(const char *sourceFile, const char *comment,
                                                const char *checked, int format,
                                                const char *contestId) {
  const auto choice = static_cast<std::size_t>(format < 0 ? 0 : format);
  if (const char *problem = velmora::form::ContestIdProblem(choice, contestId)) {
    Post("contest-id-refused", problem);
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
    velmora::RunConversion(options, host);
    if (host.summary) {
      // The header alone, for the name of the one file of several logs.
      velmora::LineReader reader;
      reader.Open(options.SourceFile);
      Post("contest", velmora::ScanHeader(reader, options).ContestName);
      reader.Close();
    }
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

/// What an output in the format (an index into the form's choices) begins
/// with before its records, for the logs named one a line: the page cuts a
/// log's own header off its output, and puts the header of them all before
/// the records of every log. ASCII only.
extern "C" EMSCRIPTEN_KEEPALIVE const char *velmora_header(int format, const char *logNames) {
  static std::string header;
  const auto &choices = velmora::form::kFormatChoices;
  const auto choice = static_cast<std::size_t>(format);
  header = velmora::OutputHeader(choice < choices.size() ? choices[choice].format
                                                         : choices[0].format,
                                 velmora::web::Lines(logNames));
  return header.c_str();
}

/// The name of the one file of several logs, from their contests' names,
/// one a line.
extern "C" EMSCRIPTEN_KEEPALIVE const char *velmora_combined_name(const char *contestNames) {
  static std::string name;
  name = velmora::CombinedOutputName(velmora::web::Lines(contestNames));
  return name.c_str();
}

/// The page's stored format (a choice's stored name) and contest id, as the
/// window takes them: what is not valid is ignored. Posts "stored" with the
/// choice's index and the contest id.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_stored(const char *format, const char *contestId) {
  const velmora::form::StoredChoices choices = velmora::form::ReadStoredChoices(format, contestId);
  Post("stored", choices.contestId, static_cast<double>(choices.formatChoice));
}
