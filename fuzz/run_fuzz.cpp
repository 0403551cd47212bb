// Any file as a log: the run ends with a box, a summary or a ConversionError,
// never anything else, with the progress hidden and no file left open.
#include "conversion/adif/dx4win.h"
#include "conversion/run/conversion_run.h"
#include "fuzz/fuzz_support.h"

#include <filesystem>

#include <dirent.h>

namespace {

using velmora::fuzz::Check;

int OpenDescriptors() {
  int count = 0;
  if (DIR *folder = ::opendir("/proc/self/fd")) {
    while (::readdir(folder))
      ++count;
    ::closedir(folder);
  }
  return count;
}

class QuietHost : public velmora::ConversionHost {
public:
  void ShowProgress() override {
    Check(!shown, "progress shown twice");
    shown = true;
  }
  // Any count is fine: the QSO lines end with the input, whatever it declares.
  void SetProgressMax(std::int32_t maximum) override {
    Check(maximum >= 0, "negative progress maximum");
  }
  void SetProgressPosition(std::int32_t) override { Check(shown, "position without progress"); }
  void HideProgress() override {
    Check(shown, "progress hidden but not shown");
    shown = false;
  }
  void ProcessPendingEvents() override {}
  void ShowErrorBox(const std::string &) override { ++boxes; }
  void ShowInformationBox(const std::string &) override { ++summaries; }
  void ShowPlainBox(const std::string &) override { ++boxes; }
  bool shown = false;
  int boxes = 0, summaries = 0;
};

// No file written beside the output is ever left.
void CheckOnlyLogAndOutput() {
  for (const auto &entry : std::filesystem::directory_iterator(velmora::fuzz::ScratchFolder())) {
    const std::string name = entry.path().filename().string();
    velmora::fuzz::Check(name == "log" || name == "log_new.adi", "a file was left beside the output");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace velmora;
  velmora::ConversionOptions options;
  options.SourceFile = fuzz::WriteScratch("log", fuzz::AsText(data, size));
  const int descriptors = OpenDescriptors();
  QuietHost host;
  try {
    RunConversion(options, host);
    Check(host.boxes + host.summaries == 1, "a run must end with exactly one box");
    if (host.summaries == 0) { // an earlier output may stay; nothing else is left
      CheckOnlyLogAndOutput();
      return 0;
    }
    std::FILE *output = std::fopen((fuzz::ScratchFolder() + "/log_new.adi").c_str(), "rb");
    Check(output != nullptr, "no output file");
    char start[12] = {};
    Check(std::fread(start, 1, sizeof start, output) == sizeof start &&
              std::string_view(start, sizeof start) == OutputHeaderLines()[0].substr(0, 12),
          "output does not start with the header");
    std::fclose(output);
  } catch (const ConversionError &) {
  }
  CheckOnlyLogAndOutput();
  Check(!host.shown, "progress left visible");
  Check(OpenDescriptors() == descriptors, "a file was left open");
  return 0;
}
