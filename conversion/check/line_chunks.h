#ifndef VELMORA_CONVERSION_CHECK_LINE_CHUNKS_H
#define VELMORA_CONVERSION_CHECK_LINE_CHUNKS_H

// A log's QSO lines checked a chunk at a time, each stage on threads of its
// own: while the file's next chunk is read, the chunk before is checked in
// parts side by side (its lines, and what their scores need of them alone),
// and the one before that scored, its QSOs in the file's order. A few
// chunks' memory is all a log takes; a short log is checked on this thread.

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
  static constexpr std::size_t kChunk = 16384, kPartLines = 2048, kAhead = 8, kSets = 3;
  struct Line {
    std::int64_t number;
    std::size_t start, size; // in its chunk's text
  };
  struct Part {
    Part(const HeaderFacts &facts, const CheckOptions &options) : lines(facts, options, found) {}
    CheckedLog found; // the part's findings and line scores
    LineChecker lines;
    PlaceCheck places;
    std::vector<QsoRead> qsos; // the part's QSOs that score, storage reused
    std::size_t scoring = 0;
  };
  struct Chunk {
    std::string text;
    std::vector<Line> lines;
    std::vector<std::unique_ptr<Part>> parts;
    std::size_t count = 0;  // parts in use
    bool taking = false;    // handed to the scoring thread, not yet taken
  };
  void Flush();
  void Check(Chunk &chunk, std::size_t part);
  void Start(std::size_t chunk);
  void Checked();
  void Take(const Chunk &chunk);
  void Hand(std::size_t chunk);
  void Score();
  void Work(std::size_t part);
  bool Threads();
  void StopThreads();

  const HeaderFacts &facts_;
  const CheckOptions &options_;
  const ScoreCheck &measures_;
  CheckedLog &log_;
  Taker &taker_;
  Chunk chunks_[kSets];
  std::size_t filling_ = 0;
  std::optional<std::size_t> checking_; // the chunk the parts' threads have
  // The scoring thread, and the chunks handed to it.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::size_t> handed_;
  bool done_ = false;
  std::thread scorer_;
  // The threads that check a chunk's parts, a part each.
  std::vector<std::thread> workers_;
  std::mutex workMutex_;
  std::condition_variable workChanged_;
  Chunk *work_ = nullptr;
  std::size_t generation_ = 0, pending_ = 0;
  bool stop_ = false, threads_ = false, threadsTried_ = false;
};

} // namespace velmora::check

#endif
