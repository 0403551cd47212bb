/*
 * Measures the conversion's throughput in both directions, from single lines up to whole runs. The
 * translator benchmarks work on lines held in memory through TranslateLines, while the others read
 * generated files that LogWithLines and LogbookWithRecords write to the temporary folder on first
 * use. Input is prepared before the timed loop, so generating it never counts. Each benchmark
 * reports bytes of input per second, which lets a whole run be set against its parts.
 */
#include "bench/log_generator.h"
#include "conversion/adif/adif3.h"
#include "conversion/adif/adif_reader.h"
#include "conversion/adif/dx4win.h"
#include "conversion/run/conversion_run.h"
#include "conversion/to_edi/edi_run.h"
#include "conversion/to_edi/qso_selection.h"
#include "conversion/edi/line_reader.h"
#include "conversion/platform/line_writer.h"
#include "tests/support/null_host.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace velmora {
namespace {

// Generated logs, made once per size for the whole benchmark run.
const std::string &LogWithLines(std::size_t count) {
  static std::map<std::size_t, std::string> logs;
  // A new count gets an empty path here, which marks its file as not yet written. The library may
  // call a benchmark function several times with growing iteration counts, and the static map
  // spares it writing the file again. References into a std::map outlast later insertions, so the
  // returned one stays good.
  auto &path = logs[count];
  if (path.empty()) {
    const auto folder = std::filesystem::temp_directory_path() / "velmora-bench";
    std::filesystem::create_directories(folder);
    path = (folder / ("log-" + std::to_string(count))).string();
    bench::WriteLog(path, count);
  }
  return path;
}

const std::string &LogbookWithRecords(std::size_t count) {
  static std::map<std::size_t, std::string> logbooks;
  auto &path = logbooks[count];
  if (path.empty()) {
    const auto folder = std::filesystem::temp_directory_path() / "velmora-bench";
    std::filesystem::create_directories(folder);
    path = (folder / ("logbook-" + std::to_string(count) + ".adi")).string();
    bench::WriteAdifLogbook(path, count);
  }
  return path;
}

// A fixed header built in memory, so that the translators' benchmarks need no file.
HeaderInfo Header() {
  HeaderInfo header;
  header.Band = "2M";
  header.CommentPrefix = "Call:QY2XYZ|Loc:JO91AB|QTH:Main Street 5|";
  header.RecordsLine = "[QSORECORDS;1]";
  header.BandLine = "PBand=2m";
  header.OwnCall = "QY2XYZ";
  header.OwnLocator = "JO91AB";
  header.OwnQth = "Main Street 5";
  return header;
}
const HeaderInfo kHeader = Header();

// Lines as the line reader gives them: followed by bytes that may be read.
template <typename Translator = RecordTranslator>
void TranslateLines(benchmark::State &state, const std::vector<std::string> &lines) {
  Translator translator(kHeader, ConversionOptions());
  std::vector<std::string> padded;
  std::size_t room = 0;
  for (const auto &line : lines) {
    // The tail is there because Translate is told below that it may read past the line's end.
    padded.push_back(line + std::string(LineReader::kReadableTail, '\r'));
    // One buffer serves all lines, so it takes the largest room any of them asks for.
    room = std::max(room, translator.Room(line));
  }
  std::string record(room, '\0');
  std::size_t bytes = 0, i = 0;
  for (auto _ : state) {
    // Goes round the lines: with 1024 of them, iteration 1024 is back at index 0. The list must
    // not be empty, or the remainder divides by zero.
    const auto at = i++ % lines.size();
    // The length comes from the unpadded line, so the tail is neither translated nor counted in
    // the bytes.
    const std::string_view line(padded[at].data(), lines[at].size());
    benchmark::DoNotOptimize(translator.Translate(line, record.data(), true));
    bytes += line.size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_TranslateTypicalLine(benchmark::State &state) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < 1024; ++i)
    lines.push_back(bench::QsoLine(i));
  TranslateLines(state, lines);
}
BENCHMARK(BM_TranslateTypicalLine);

// The same 1024 lines as BM_TranslateTypicalLine, so the two formats' times can be compared
// directly.
void BM_TranslateTypicalLineAdif3(benchmark::State &state) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < 1024; ++i)
    lines.push_back(bench::QsoLine(i));
  TranslateLines<Adif3Translator>(state, lines);
}
BENCHMARK(BM_TranslateTypicalLineAdif3);

void BM_TranslateLongLine(benchmark::State &state) {
  TranslateLines(state, {bench::QsoLine(1) + std::string(4000, 'x') + ";;;"});
}
BENCHMARK(BM_TranslateLongLine);

void BM_TranslateLineWithManySpaces(benchmark::State &state) {
  std::string spaced;
  // Two spaces after every character make the line three times as long: 80 characters become 240.
  for (char c : bench::QsoLine(2))
    spaced.append(1, c).append("  ");
  TranslateLines(state, {spaced});
}
BENCHMARK(BM_TranslateLineWithManySpaces);

void BM_LineReader(benchmark::State &state) {
  const auto &path = LogWithLines(100'000);
  const auto size = std::filesystem::file_size(path);
  // Opening and closing the file are timed too, as each iteration reads it from the start.
  for (auto _ : state) {
    LineReader reader;
    reader.Open(path);
    std::size_t lines = 0;
    while (!reader.AtEnd()) {
      benchmark::DoNotOptimize(reader.ReadLine());
      ++lines;
    }
    reader.Close();
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_LineReader)->Unit(benchmark::kMillisecond);

// The way back's two passes over a logbook: reading every record, and
// reading while selecting one contest's QSOs.
void BM_AdifReader(benchmark::State &state) {
  const auto &path = LogbookWithRecords(100'000);
  for (auto _ : state) {
    AdifReader reader;
    reader.Open(path);
    AdifRecord record;
    std::size_t fields = 0;
    while (reader.Next(record))
      fields += record.Size();
    reader.Close();
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}
BENCHMARK(BM_AdifReader)->Unit(benchmark::kMillisecond);

// What reading the logbook's bytes costs, for the two above.
void BM_ReadLogbookBytes(benchmark::State &state) {
  const auto &path = LogbookWithRecords(100'000);
  // The reader's own block size, so that the difference to BM_AdifReader is not due to larger or
  // smaller reads.
  std::vector<char> block(AdifReader::kBlockSize);
  for (auto _ : state) {
    FileHandle file;
    file.OpenForReading(path);
    while (file.Read(block.data(), block.size()) > 0)
      benchmark::ClobberMemory();
    file.Close();
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadLogbookBytes)->Unit(benchmark::kMillisecond);

void BM_QsoSelection(benchmark::State &state) {
  const auto &path = LogbookWithRecords(100'000);
  for (auto _ : state) {
    // Made anew in each iteration, or the QSOs of earlier passes would pile up in it. The bounds
    // are the contest weekend that WriteAdifLogbook fills with a QSO a minute; if that moves,
    // these and the ones in BM_RunEdiConversion must follow.
    QsoSelection selection({ParseUtcMoment("2025-06-07T14:00"), ParseUtcMoment("2025-06-08T14:00"), {}, false});
    AdifReader reader;
    reader.Open(path);
    AdifRecord record;
    while (reader.Next(record))
      selection.Add(record);
    reader.Close();
    benchmark::DoNotOptimize(selection.Qsos().size());
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}
BENCHMARK(BM_QsoSelection)->Unit(benchmark::kMillisecond);

void BM_RunEdiConversion(benchmark::State &state) {
  EdiRunOptions options;
  options.SourceFile = LogbookWithRecords(100'000);
  options.From = ParseUtcMoment("2025-06-07T14:00");
  options.To = ParseUtcMoment("2025-06-08T14:00");
  for (auto _ : state)
    benchmark::DoNotOptimize(RunEdiConversion(options).Logs.size());
  // Counts the logbook read, not the logs written.
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(options.SourceFile)));
}
BENCHMARK(BM_RunEdiConversion)->Unit(benchmark::kMillisecond);

void BM_RunConversion(benchmark::State &state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  ConversionOptions options;
  options.SourceFile = LogWithLines(count);
  test::NullHost host;
  // The options name no output, so the path to remove is worked out from the source.
  const std::string output = OutputPathFor(options.SourceFile);
  for (auto _ : state) {
    // A new output each time: emptying the last one is the file system's cost.
    state.PauseTiming();
    // Before the first run there may be no such file; remove then returns false and does not
    // throw.
    std::filesystem::remove(output);
    state.ResumeTiming();
    RunConversion(options, host);
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(options.SourceFile)));
  // Items are QSO lines: 3 iterations over 10'000 lines count as 30'000.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
// Steps of ten in the line count show whether the time grows in proportion.
BENCHMARK(BM_RunConversion)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora

BENCHMARK_MAIN();
