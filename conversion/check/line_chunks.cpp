#include "conversion/check/line_chunks.h"

#include <algorithm>
#include <iterator>
#include <system_error>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace velmora::check {

LineChunks::LineChunks(const HeaderFacts &facts, const CheckOptions &options, const ScoreCheck &measures,
                       CheckedLog &log, Taker &taker)
    : facts_(facts), options_(options), measures_(measures), log_(log), taker_(taker) {}

void LineChunks::Add(std::int64_t line, std::string_view text) {
  lines_.push_back({line, text_.size(), text.size()});
  text_.append(text);
  if (lines_.size() == kChunk)
    Flush();
}

std::size_t LineChunks::PartsFor(std::size_t lines) const {
#ifdef __EMSCRIPTEN__
  (void)lines;
  return 1; // the page's module runs no threads
#else
  const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  return std::clamp<std::size_t>(lines / kPartLines, 1, cores);
#endif
}

void LineChunks::Check(Part &part, std::size_t from, std::size_t to) {
  part.scoring = 0;
  if (part.qsos.size() < to - from)
    part.qsos.resize(to - from);
  for (std::size_t i = from; i < to; ++i) {
    QsoRead &qso = part.qsos[part.scoring];
    const Line &line = lines_[i];
    if (!part.lines.Check(line.number, std::string_view(text_).substr(line.start, line.size), qso))
      continue;
    measures_.Measure(qso, part.places, part.found);
    ++part.scoring;
  }
}

void LineChunks::Flush() {
  const std::size_t count = PartsFor(lines_.size());
  while (parts_.size() < count)
    parts_.push_back(std::make_unique<Part>(facts_, options_));
  const auto from = [&](std::size_t part) { return lines_.size() * part / count; };
#ifdef __EMSCRIPTEN__
  Check(*parts_[0], 0, lines_.size());
#else
  {
    std::vector<std::jthread> others;
    for (std::size_t p = 1; p < count; ++p) {
      try {
        others.emplace_back([this, p, &from] { Check(*parts_[p], from(p), from(p + 1)); });
      } catch (const std::system_error &) { // no thread to spare: checked here
        Check(*parts_[p], from(p), from(p + 1));
      }
    }
    Check(*parts_[0], 0, from(1));
  } // joined
#endif
  // The lines' findings first, in the file's order, then the scores'.
  for (std::size_t p = 0; p < count; ++p) {
    CheckedLog &found = parts_[p]->found;
    log_.Findings.insert(log_.Findings.end(), std::make_move_iterator(found.Findings.begin()),
                         std::make_move_iterator(found.Findings.end()));
    log_.Scores.insert(log_.Scores.end(), found.Scores.begin(), found.Scores.end());
    found.Findings.clear();
    found.Scores.clear();
  }
  for (std::size_t p = 0; p < count; ++p) {
    const Part &part = *parts_[p];
    for (std::size_t q = 0; q < part.scoring; ++q) {
      if (q + kAhead < part.scoring)
        taker_.Ahead(part.qsos[q + kAhead]);
      taker_.Take(part.qsos[q]);
    }
  }
  lines_.clear();
  text_.clear();
}

} // namespace velmora::check
