#ifndef VELMORA_CONVERSION_CHECK_LINE_CHUNKS_H
#define VELMORA_CONVERSION_CHECK_LINE_CHUNKS_H

// A log's QSO lines checked a chunk at a time: the lines of a chunk side by
// side on the cores (their checks, and what their scores need of them
// alone), then each QSO that scores handed on in the file's order, on a
// thread of its own while the next chunk is read. Two chunks' memory is all
// a log takes.

#include "conversion/check/check_parts.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora::check {

class LineChunks {
public:
  /// What takes each QSO that scores, in the file's order; on the scoring
  /// thread, so it may touch nothing the reading does.
  class Taker {
  public:
    virtual ~Taker() = default;
    virtual void Take(const QsoRead &qso) = 0;
    /// A QSO a few ahead of the one taken next.
    virtual void Ahead(const QsoRead &) {}
  };

  /// The lines' findings and line scores go to log, on the reading's thread.
  LineChunks(const HeaderFacts &facts, const CheckOptions &options, const ScoreCheck &measures, CheckedLog &log,
             Taker &taker);
  ~LineChunks();
  void Add(std::int64_t line, std::string_view text);
  /// Every line given checked, and every QSO taken.
  void Finish();

private:
  static constexpr std::size_t kChunk = 32768, kPartLines = 4096, kAhead = 8, kSets = 2;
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
  struct Set { // the parts of one chunk
    std::vector<std::unique_ptr<Part>> parts;
    std::size_t count = 0;
    bool taking = false; // handed to the scoring thread, not yet taken
  };
  void Flush();
  void Check(Part &part, std::size_t from, std::size_t to);
  void CheckSideBySide(Set &set);
  void Take(const Set &set);
  void Hand(std::size_t set);
  void Score();
  void Work(std::size_t part);
  void StopThreads();

  const HeaderFacts &facts_;
  const CheckOptions &options_;
  const ScoreCheck &measures_;
  CheckedLog &log_;
  Taker &taker_;
  std::string text_;
  std::vector<Line> lines_;
  Set sets_[kSets];
  std::size_t current_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::size_t> handed_;
  bool done_ = false;
  std::thread scorer_; // started by the first full chunk
  // The threads that check a chunk's parts beside this one, each its part.
  std::vector<std::thread> workers_;
  std::mutex workMutex_;
  std::condition_variable workChanged_;
  Set *work_ = nullptr;
  std::size_t generation_ = 0, pending_ = 0;
  bool stop_ = false;
};

} // namespace velmora::check

#endif
