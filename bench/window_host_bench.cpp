// velmora-window-bench LOG [REPETITIONS]: median time of a run hosted by the real
// window (progress bar updated for every record) against a host that does nothing.
#include "tests/support/null_host.h"
#include "ui/main_window.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// The real window, but the summary box must not wait for a click.
class UnattendedWindow : public velmora::TForm1 {
public:
  void ShowInformationBox(const std::string &) override {}
};

double MedianSeconds(velmora::ConversionHost &host, const velmora::ConversionOptions &options,
                     int repetitions) {
  std::vector<double> times;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = std::chrono::steady_clock::now();
    velmora::RunConversion(options, host);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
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
  MedianSeconds(nothing, options, 1); // warm the page cache
  const double bare = MedianSeconds(nothing, options, repetitions);
  const double windowed = MedianSeconds(window, options, repetitions);
  std::printf("do-nothing host: %.3f s\nwindow host:     %.3f s\nratio:           %.2f\n", bare,
              windowed, windowed / bare);
  return 0;
}
