#include "conversion/check/line_chunks.h"

#include <algorithm>
#include <iterator>
#include <system_error>

namespace velmora::check {
namespace {

// Threads to spare: none in the page's module, which runs none.
std::size_t Cores() {
#ifdef __EMSCRIPTEN__
  return 1;
#else
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
#endif
}

} // namespace

LineChunks::LineChunks(const HeaderFacts &facts, const CheckOptions &options, const ScoreCheck &measures,
                       CheckedLog &log, Taker &taker)
    : facts_(facts), options_(options), measures_(measures), log_(log), taker_(taker) {}

LineChunks::~LineChunks() { StopThreads(); }

void LineChunks::StopThreads() {
  {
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
}

void LineChunks::Add(std::int64_t line, std::string_view text) {
  lines_.push_back({line, text_.size(), text.size()});
  text_.append(text);
  if (lines_.size() == kChunk)
    Flush();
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

void LineChunks::Work(std::size_t part) {
  std::size_t seen = 0;
  for (;;) {
    Set *set = nullptr;
    {
      std::unique_lock lock(workMutex_);
      workChanged_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_)
        return;
      seen = generation_;
      set = part < work_->count ? work_ : nullptr;
    }
    if (set == nullptr)
      continue;
    Check(*set->parts[part], lines_.size() * part / set->count, lines_.size() * (part + 1) / set->count);
    {
      const std::lock_guard lock(workMutex_);
      --pending_;
    }
    workChanged_.notify_all();
  }
}

void LineChunks::CheckSideBySide(Set &set) {
  set.count = std::clamp<std::size_t>(lines_.size() / kPartLines, 1, Cores());
  while (set.parts.size() < set.count)
    set.parts.push_back(std::make_unique<Part>(facts_, options_));
  while (workers_.size() + 1 < set.count) {
    try {
      workers_.emplace_back(&LineChunks::Work, this, workers_.size() + 1);
    } catch (const std::system_error &) {
      break; // no thread to spare: the parts left are checked here
    }
  }
  const std::size_t helped = std::min(workers_.size() + 1, set.count);
  if (helped > 1) {
    {
      const std::lock_guard lock(workMutex_);
      work_ = &set;
      pending_ = helped - 1;
      ++generation_;
    }
    workChanged_.notify_all();
  }
  const auto from = [&](std::size_t part) { return lines_.size() * part / set.count; };
  Check(*set.parts[0], 0, from(1));
  for (std::size_t p = helped; p < set.count; ++p)
    Check(*set.parts[p], from(p), from(p + 1));
  std::unique_lock lock(workMutex_);
  workChanged_.wait(lock, [this] { return pending_ == 0; });
}

void LineChunks::Flush() {
  Set &set = sets_[current_];
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&set] { return !set.taking; });
  }
  CheckSideBySide(set);
  // The lines' findings in the file's order; the scores' follow them, apart.
  for (std::size_t p = 0; p < set.count; ++p) {
    CheckedLog &found = set.parts[p]->found;
    log_.Findings.insert(log_.Findings.end(), std::make_move_iterator(found.Findings.begin()),
                         std::make_move_iterator(found.Findings.end()));
    log_.Scores.insert(log_.Scores.end(), found.Scores.begin(), found.Scores.end());
    found.Findings.clear();
    found.Scores.clear();
  }
  Hand(current_);
  current_ = (current_ + 1) % kSets;
  lines_.clear();
  text_.clear();
}

void LineChunks::Take(const Set &set) {
  for (std::size_t p = 0; p < set.count; ++p) {
    const Part &part = *set.parts[p];
    for (std::size_t q = 0; q < part.scoring; ++q) {
      if (q + kAhead < part.scoring)
        taker_.Ahead(part.qsos[q + kAhead]);
      taker_.Take(part.qsos[q]);
    }
  }
}

// A chunk checked goes to the scoring thread; a short log, or one core,
// scores here.
void LineChunks::Hand(std::size_t set) {
  if (!scorer_.joinable() && lines_.size() == kChunk && Cores() > 1) {
    try {
      scorer_ = std::thread(&LineChunks::Score, this);
    } catch (const std::system_error &) {
    }
  }
  if (!scorer_.joinable()) {
    Take(sets_[set]);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    sets_[set].taking = true;
    handed_.push_back(set);
  }
  changed_.notify_all();
}

void LineChunks::Score() {
  for (;;) {
    std::size_t set = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !handed_.empty() || done_; });
      if (handed_.empty())
        return;
      set = handed_.front();
    }
    Take(sets_[set]);
    {
      const std::lock_guard lock(mutex_);
      handed_.pop_front();
      sets_[set].taking = false;
    }
    changed_.notify_all();
  }
}

void LineChunks::Finish() {
  if (!lines_.empty())
    Flush();
  StopThreads();
}

} // namespace velmora::check
