// The core's entry for the web page, run in a Web Worker: one conversion per
// call, everything it shows posted to the page (ui/web/worker.js forwards it).
#include "conversion/conversion_run.h"
#include "ui/form/form.h"

#include <emscripten.h>

#include <string>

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
  void ShowPlainBox(const std::string &text) override { Post("plain-box", text); }
  void ShowNote(const std::string &text) override { Post("note", text); }

private:
  static constexpr double kInterval = 250; // milliseconds
  velmora::form::ProgressSteps steps_;
  std::int32_t maximum_ = 100;
  double lastPost_ = -kInterval;
};

} // namespace

/// One run: the source path as typed (it names the picked file), the comment,
/// the names of the checked check boxes (",CheckBox2,CheckBox7,"), the format
/// (0 DX4WIN, 1 ADIF 3) and the contest id. A failure shows the application
/// error box; the worker stays usable.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_run(const char *sourceFile, const char *comment,
                                                 const char *checked, int format,
                                                 const char *contestId) {
  const std::string names = checked;
  auto options = velmora::form::OptionsFrom(sourceFile, comment, [&](const char *name) {
    return names.find("," + std::string(name) + ",") != std::string::npos;
  });
  options.Format = format == 1 ? velmora::OutputFormat::Adif3 : velmora::OutputFormat::Dx4win;
  options.ContestId = format == 1 ? contestId : "";
  PageHost host;
  try {
    velmora::RunConversion(options, host);
  } catch (const std::exception &error) {
    Post("application-error-box", velmora::ApplicationErrorText(error));
  }
  Post("done");
}
