// velmora-window-bench LOG [REPETITIONS]: median time of a run hosted by the real
// window (progress bar updated for every record) against a host that does nothing.
#include "tests/support/null_host.h"
#include "ui/qt/main_window.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// The real window, but the summary box must not wait for a click.
class UnattendedWindow : public velmora::TForm1 {
public:
  void ShowInformationBox(const std::string &) override {}
};

// One timed run on a fresh output: emptying the last run's 200 MB file would
// add a fixed cost to both hosts and hide the difference.
double Seconds(velmora::ConversionHost &host, const velmora::ConversionOptions &options) {
  std::filesystem::remove(velmora::OutputPathFor(options.SourceFile));
  const auto start = std::chrono::steady_clock::now();
  velmora::RunConversion(options, host);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: velmora-window-bench LOG [REPETITIONS]\n");
    return 64;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  velmora::ConversionOptions options;
  options.SourceFile = argv[1];
  const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;

  UnattendedWindow window;
  window.show();
  velmora::test::NullHost nothing;
  Seconds(nothing, options); // warm the page cache
  // Alternating, so that a change in the machine's load falls on both.
  std::vector<double> bareTimes, windowTimes;
  for (int i = 0; i < repetitions; ++i) {
    bareTimes.push_back(Seconds(nothing, options));
    windowTimes.push_back(Seconds(window, options));
  }
  const double bare = Median(bareTimes);
  const double windowed = Median(windowTimes);
  std::printf("do-nothing host: %.3f s\nwindow host:     %.3f s\nratio:           %.2f\n", bare,
              windowed, windowed / bare);
  return 0;
}
