#ifndef VELMORA_CONVERSION_CHECK_LINE_CHUNKS_H
#define VELMORA_CONVERSION_CHECK_LINE_CHUNKS_H

// A log's QSO lines checked a chunk at a time: the lines of a chunk side by
// side on the cores (their checks, and what their scores need of them
// alone), then each QSO that scores handed on in the file's order, to be
// scored one after the other. A chunk's memory is all a log takes.

#include "conversion/check/check_parts.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora::check {

class LineChunks {
public:
  /// What takes each QSO that scores, in the file's order.
  class Taker {
  public:
    virtual ~Taker() = default;
    virtual void Take(const QsoRead &qso) = 0;
    /// A QSO a few ahead of the one taken next.
    virtual void Ahead(const QsoRead &) {}
  };

  LineChunks(const HeaderFacts &facts, const CheckOptions &options, const ScoreCheck &measures, CheckedLog &log,
             Taker &taker);
  void Add(std::int64_t line, std::string_view text);
  /// The lines given so far checked and handed on.
  void Flush();

private:
  static constexpr std::size_t kChunk = 32768, kPartLines = 4096, kAhead = 8;
  struct Line {
    std::int64_t number;
    std::size_t start, size; // in text_
  };
  struct Part {
    Part(const HeaderFacts &facts, const CheckOptions &options) : lines(facts, options, found) {}
    CheckedLog found; // the part's findings and line scores
    LineChecker lines;
    PlaceCheck places;
    std::vector<QsoRead> qsos; // the part's QSOs that score, storage reused
    std::size_t scoring = 0;
  };
  void Check(Part &part, std::size_t from, std::size_t to);
  std::size_t PartsFor(std::size_t lines) const;

  const HeaderFacts &facts_;
  const CheckOptions &options_;
  const ScoreCheck &measures_;
  CheckedLog &log_;
  Taker &taker_;
  std::string text_;
  std::vector<Line> lines_;
  std::vector<std::unique_ptr<Part>> parts_;
};

} // namespace velmora::check

#endif
