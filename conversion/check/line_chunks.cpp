/*
 * Gathers QSO lines into chunks, checks the parts of a chunk side by side, and passes the QSOs on
 * to a Taker in the file's order. Chunks are reused in a ring: while one fills, the one before it
 * is checked by the workers and earlier ones are taken by the scoring thread. A log that never
 * fills a chunk goes the same way on the calling thread alone. The caller adds each line and then
 * calls Finish, after which the Taker has had every QSO.
 */
#include "conversion/check/line_chunks.h"

#include <algorithm>
#include <iterator>
#include <system_error>

namespace velmora::check {
namespace {

// Threads to spare: none in the page's module, which runs none. Past four
// parts a chunk the reading is the bound and more threads only cost
// (measured: 8 parts took longer than 4).
std::size_t Cores() {
#ifdef __EMSCRIPTEN__
  return 1;
#else
  // hardware_concurrency may give 0 when it cannot tell; the clamp makes that 1, which means no
  // threads.
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
#endif
}

} // namespace

LineChunks::LineChunks(const HeaderFacts &facts, const CheckOptions &options, const ScoreCheck &measures,
                       CheckedLog &log, Taker &taker)
    : facts_(facts), options_(options), measures_(measures), log_(log), taker_(taker) {}

// Also covers a check broken off before Finish: destroying a thread that is still joinable would
// end the program. After Finish it finds nothing left to join.
LineChunks::~LineChunks() { StopThreads(); }

void LineChunks::Add(std::int64_t line, std::string_view text) {
  Chunk &chunk = chunks_[filling_];
  // Stores an offset, not a pointer, because the text may move as it grows. Lines of 60 and 58
  // bytes start at 0 and 60.
  chunk.lines.push_back({line, chunk.text.size(), text.size()});
  chunk.text.append(text);
  if (chunk.lines.size() == kChunk)
    Flush();
}

// The threads, once a log proves long enough to need them.
bool LineChunks::Threads() {
  if (threadsTried_)
    return threads_;
  // Tried once for each log: a failure is remembered and the log goes on without threads.
  threadsTried_ = true;
  if (Cores() < 2)
    return false;
  try {
    scorer_ = std::thread(&LineChunks::Score, this);
    for (std::size_t part = 0; part < Cores(); ++part)
      workers_.emplace_back(&LineChunks::Work, this, part);
  } catch (const std::system_error &) {
    StopThreads(); // no threads to spare: all here
    return false;
  }
  threads_ = true;
  return true;
}

void LineChunks::StopThreads() {
  {
    // The flags are set under their locks, so that a thread between its test and its wait cannot
    // miss the wake-up.
    const std::lock_guard lock(mutex_);
    done_ = true;
  }
  changed_.notify_all();
  if (scorer_.joinable())
    scorer_.join();
  {
    const std::lock_guard lock(workMutex_);
    stop_ = true;
  }
  workChanged_.notify_all();
  for (std::thread &worker : workers_)
    worker.join();
  workers_.clear();
  threads_ = false;
}

void LineChunks::Check(Chunk &chunk, std::size_t index) {
  Part &part = *chunk.parts[index];
  // Neighbouring parts share a bound, so no line is lost or checked twice: 10 lines in 3 parts
  // give 0 to 3, 3 to 6 and 6 to 10.
  const std::size_t from = chunk.lines.size() * index / chunk.count;
  const std::size_t to = chunk.lines.size() * (index + 1) / chunk.count;
  part.scoring = 0;
  // The buffer only grows and is reused, so just the first part.scoring entries belong to this
  // chunk. A line that does not score leaves its slot to the next one.
  if (part.qsos.size() < to - from)
    part.qsos.resize(to - from);
  for (std::size_t i = from; i < to; ++i) {
    QsoRead &qso = part.qsos[part.scoring];
    const Line &line = chunk.lines[i];
    if (!part.lines.Check(line.number, std::string_view(chunk.text).substr(line.start, line.size), qso))
      continue;
    measures_.Measure(qso, part.places, part.found);
    ++part.scoring;
  }
}

void LineChunks::Work(std::size_t part) {
  std::size_t seen = 0;
  for (;;) {
    Chunk *chunk = nullptr;
    {
      std::unique_lock lock(workMutex_);
      // The generation tells new work from a stray wake-up, so a worker does its part of a chunk
      // once.
      workChanged_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_)
        return;
      seen = generation_;
      // A short chunk may have fewer parts than there are workers; the others sit out and are not
      // counted in pending_.
      chunk = part < work_->count ? work_ : nullptr;
    }
    if (chunk == nullptr)
      continue;
    Check(*chunk, part);
    {
      const std::lock_guard lock(workMutex_);
      --pending_;
    }
    // Workers and Checked wait on the same condition, so waking just one could wake the wrong one.
    workChanged_.notify_all();
  }
}

// The chunk's parts to the threads, or checked here where there are none.
void LineChunks::Start(std::size_t index) {
  // The previous chunk must be through Checked first, as work_ and pending_ describe a single
  // chunk.
  Chunk &chunk = chunks_[index];
  chunk.count = std::clamp<std::size_t>(chunk.lines.size() / kPartLines, 1, Cores());
  while (chunk.parts.size() < chunk.count)
    chunk.parts.push_back(std::make_unique<Part>(facts_, options_));
  checking_ = index;
  if (!threads_) {
    for (std::size_t part = 0; part < chunk.count; ++part)
      Check(chunk, part);
    return;
  }
  {
    const std::lock_guard lock(workMutex_);
    work_ = &chunk;
    pending_ = chunk.count;
    ++generation_;
  }
  workChanged_.notify_all();
}

// The chunk being checked, once checked: its findings in the file's order
// (the scores' follow them, apart), and its QSOs to the scoring.
void LineChunks::Checked() {
  if (!checking_)
    return;
  {
    std::unique_lock lock(workMutex_);
    // Without threads pending_ stays 0 and this passes at once.
    workChanged_.wait(lock, [this] { return pending_ == 0; });
  }
  Chunk &chunk = chunks_[*checking_];
  for (std::size_t p = 0; p < chunk.count; ++p) {
    CheckedLog &found = chunk.parts[p]->found;
    log_.Findings.insert(log_.Findings.end(), std::make_move_iterator(found.Findings.begin()),
                         std::make_move_iterator(found.Findings.end()));
    log_.Scores.insert(log_.Scores.end(), found.Scores.begin(), found.Scores.end());
    // Moving the findings out leaves empty shells behind, and the part is used again for a later
    // chunk.
    found.Findings.clear();
    found.Scores.clear();
  }
  Hand(*checking_);
  checking_.reset();
}

void LineChunks::Flush() {
  if (chunks_[filling_].lines.size() == kChunk)
    Threads();
  // The order matters: the previous chunk is merged and handed on before this one starts, which
  // keeps findings and QSOs in the file's order.
  Checked();
  Start(filling_);
  filling_ = (filling_ + 1) % kSets;
  Chunk &next = chunks_[filling_];
  {
    std::unique_lock lock(mutex_);
    // The scoring may still be reading this chunk from an earlier round; clearing it sooner would
    // pull the lines from under it.
    changed_.wait(lock, [&next] { return !next.taking; });
  }
  next.lines.clear();
  next.text.clear();
}

void LineChunks::Take(const Chunk &chunk) {
  for (std::size_t p = 0; p < chunk.count; ++p) {
    const Part &part = *chunk.parts[p];
    for (std::size_t q = 0; q < part.scoring; ++q) {
      // Looks ahead within one part only, so the first kAhead QSOs of each part reach Take without
      // a call to Ahead.
      if (q + kAhead < part.scoring)
        taker_.Ahead(part.qsos[q + kAhead]);
      taker_.Take(part.qsos[q]);
    }
  }
}

void LineChunks::Hand(std::size_t index) {
  if (!threads_) {
    Take(chunks_[index]);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    chunks_[index].taking = true;
    handed_.push_back(index);
  }
  changed_.notify_all();
}

void LineChunks::Score() {
  for (;;) {
    std::size_t index = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !handed_.empty() || done_; });
      // done_ counts only once the queue is empty, so chunks already handed over are still scored.
      if (handed_.empty())
        return;
      index = handed_.front();
    }
    // Runs outside the lock, so that Hand can queue more chunks meanwhile; taking stays set until
    // it is done.
    Take(chunks_[index]);
    {
      const std::lock_guard lock(mutex_);
      handed_.pop_front();
      chunks_[index].taking = false;
    }
    changed_.notify_all();
  }
}

void LineChunks::Finish() {
  // The last chunk is seldom full. Flush starts it, Checked waits for it and hands it on, and
  // StopThreads returns once the scoring has taken it.
  if (!chunks_[filling_].lines.empty())
    Flush();
  Checked();
  StopThreads();
}

} // namespace velmora::check
