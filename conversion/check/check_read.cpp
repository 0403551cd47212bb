// An EDI file read into its logs as robots read it: the identifier first,
// the header's KEY=VALUE lines, the remarks, the records line and the QSO
// lines up to [END; blank lines anywhere are nothing, any line end is one.

#include "conversion/check/check_parts.h"

#include "conversion/edi/edi_header.h"
#include "conversion/edi/line_reader.h"
#include "conversion/platform/file_system.h"
#include "conversion/text/byte_text.h"
#include "conversion/text/encoding_guess.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace velmora::check {
namespace {

// Asked of every line: eight bytes a step.
bool BeyondAscii(std::string_view text) {
  std::size_t at = 0;
  std::uint64_t high = 0;
  // The bytes are ORed together and their top bits tested once at the end, so byte order does not
  // matter. 20 bytes take two words and four single bytes; memcpy reads a word at any address.
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    high |= word;
  }
  for (; at < text.size(); ++at)
    high |= static_cast<unsigned char>(text[at]);
  return (high & 0x8080808080808080ull) != 0;
}

// How the file's first line ends: the format writes CR LF; robots take any.
void CheckLineEnds(const std::string &path, std::vector<CheckFinding> &findings) {
  FileHandle file;
  file.OpenForReading(path);
  std::array<char, 4096> start{};
  const std::size_t got = file.Read(start.data(), start.size());
  const std::string_view text(start.data(), got);
  // Only the bytes read are searched, and a file with no line end in its first 4096 bytes gets no
  // finding.
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos || (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n'))
    return;
  findings.push_back(Finding(Severity::Note, 1, "line",
                             std::string("the lines end in ") + (text[end] == '\n' ? "LF" : "CR") +
                                 " alone: robots read them, the format writes CR LF",
                             "line-ends"));
}

// Walks the file's lines through the states below, building each log in read_.Logs and telling the
// sink of it: Header once, Qso for each line of the records, End once. Line takes the lines in
// file order; Finish comes after the last, as it closes a log that has no [END line. Findings
// about the identifier go to read_, not to a log.
class Reading {
public:
  Reading(ReadLogs &read, LogSink &sink) : read_(read), sink_(sink) {}

  void Line(std::int64_t number, std::string_view raw) {
    const std::string_view text = Trim(raw);
    // Only a line of brackets or the header is read for its start: a QSO line
    // in the records costs no copy.
    char start[16];
    const bool bracketed = state_ != State::Records || text.starts_with('[');
    // Sixteen capitals are enough for the starts compared below, the longest being "[QSORECORDS"
    // with 11. A QSO line leaves upper empty, which matches none of them.
    const std::size_t size = bracketed ? std::min(text.size(), sizeof start) : 0;
    for (std::size_t i = 0; i < size; ++i)
      start[i] = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 32) : text[i];
    const std::string_view upper(start, size);
    if (BeyondAscii(raw)) {
      if (beyondAscii_++ == 0)
        firstBeyond_ = number;
      guesser_.Add(raw);
    }
    // Tested ahead of the state, so an identifier begins a new log anywhere, amid the records or
    // after [END, and one file may hold several logs.
    if (upper.starts_with("[REG1TEST")) {
      Begin(number, text);
      return;
    }
    switch (state_) {
    case State::Before:
      return Before(number, text, upper);
    case State::Header:
    case State::Remarks:
      return Header(number, text, upper);
    case State::Records:
      return Records(number, raw, text, upper);
    case State::After:
      return;
    }
  }

  void Finish() {
    EndLog();
    if (beyondAscii_ > 0)
      read_.Findings.push_back(Finding(Severity::Note, firstBeyond_, "line",
                                       std::to_string(beyondAscii_) +
                                           (beyondAscii_ == 1 ? " line holds" : " lines hold") +
                                           " text beyond 7-bit ASCII (read as " +
                                           std::string(guesser_.SawEightBitText()
                                                           ? EncodingName(guesser_.EightBit())
                                                           : std::string_view("utf-8")) +
                                           "), which robots may show garbled",
                                       "ascii"));
  }

private:
  // After lasts until the next identifier; other lines there are dropped.
  enum class State { Before, Header, Remarks, Records, After };

  void Begin(std::int64_t number, std::string_view text) {
    // The log before has to be handed on first, since EndLog works on the last of Logs.
    EndLog();
    RawLog log;
    log.FirstLine = number;
    read_.Logs.push_back(std::move(log));
    state_ = State::Header;
    // An empty text comes from Before, for a header without an identifier. "[REG1TEST;2]" begins a
    // log as well, but is refused by the next test. Lines ahead of the identifier are mentioned
    // only when it is right itself.
    if (text.empty())
      Refuse(number, "REG1TEST", "no [REG1TEST;1] line begins the log: robots refuse it");
    else if (Upper(text) != "[REG1TEST;1]")
      Refuse(number, "REG1TEST", "the first line is \"" + std::string(text) + "\", not [REG1TEST;1]");
    else if (before_ > 0)
      Refuse(number, "REG1TEST",
             std::to_string(before_) + (before_ == 1 ? " line stands" : " lines stand") +
                 " before [REG1TEST;1], which robots want as the first line");
    before_ = 0;
  }

  // Before the identifier: a misspelt one, a preamble, blank lines.
  void Before(std::int64_t number, std::string_view text, std::string_view upper) {
    if (text.empty()) {
      ++before_;
      return;
    }
    const bool misspelt = IsMisspeltIdentifier(upper);
    const std::size_t equals = text.find('=');
    const bool header = equals != std::string_view::npos && EdiHeader::KeyIndex(Trim(text.substr(0, equals)));
    if (misspelt) {
      Begin(number, text);
    } else if (header) { // the header without its identifier
      // The same line goes on to Header, or its key would be lost.
      Begin(number, {});
      Header(number, text, upper);
    } else {
      ++before_;
    }
  }

  void Header(std::int64_t number, std::string_view text, std::string_view upper) {
    RawLog &log = read_.Logs.back();
    if (upper.starts_with("[QSORECORDS")) {
      log.RecordsLine = number;
      log.RecordsText = std::string(text);
      state_ = State::Records;
      sink_.Header(log);
      // Remembered so that EndLog does not repeat the call.
      headed_ = true;
    } else if (upper.starts_with("[REMARKS")) {
      state_ = State::Remarks;
      log.Remarked = true;
    } else if (state_ == State::Header && !text.empty()) {
      // Cut at the first '=', so a value may hold more of them: "A=b=c" gives the key "A" and the
      // value "b=c". Lines of the remarks do not get here.
      const std::size_t equals = text.find('=');
      if (equals == std::string_view::npos)
        read_.Findings.push_back(Finding(Severity::Note, number, "line",
                                         Quoted(text) + " is no KEY=VALUE line of the header",
                                         "header-line"));
      else
        log.Keys.push_back({number, std::string(Trim(text.substr(0, equals))),
                            std::string(Trim(text.substr(equals + 1)))});
    }
  }

  void Records(std::int64_t number, std::string_view raw, std::string_view text, std::string_view upper) {
    RawLog &log = read_.Logs.back();
    if (upper.starts_with("[END")) {
      // Set before EndLog, where the sink sees the log.
      log.Ended = true;
      EndLog();
      state_ = State::After;
    } else if (!text.empty()) {
      // Whatever is not blank, [END or a new identifier counts as a QSO line, other bracketed
      // lines too.
      ++log.QsoLines;
      log.LastQsoLine = number;
      sink_.Qso(number, raw);
    }
  }

  // The log read so far is handed on, once.
  void EndLog() {
    // When ended_ equals the number of logs, the last was handed on already: after [END, the later
    // call from Begin or Finish stops here. So does a file without any log.
    if (read_.Logs.empty() || ended_ == read_.Logs.size())
      return;
    // A log without a records line has not had its Header call yet; the sink gets it now, ahead of
    // End.
    if (!headed_)
      sink_.Header(read_.Logs.back());
    sink_.End(read_.Logs.back());
    ended_ = read_.Logs.size();
    headed_ = false;
  }

  void Refuse(std::int64_t number, const char *key, std::string text) {
    read_.Findings.push_back(Finding(Severity::Refused, number, key, std::move(text), "identifier"));
  }

  ReadLogs &read_;
  LogSink &sink_;
  std::size_t ended_ = 0; // the logs handed on
  bool headed_ = false;   // the current log's header handed on
  State state_ = State::Before;
  std::int64_t before_ = 0, beyondAscii_ = 0, firstBeyond_ = 0;
  EncodingGuesser guesser_; // the code page of the text beyond ASCII
};

} // namespace

// How often a long log's check says how far it is.
constexpr std::int64_t kProgressLines = 16384;

ReadLogs ReadEdiLogs(const std::string &path, LogSink &sink,
                     const std::function<bool(std::uint64_t, std::uint64_t, const std::vector<CheckFinding> &)>
                         &progress) {
  ReadLogs read;
  CheckLineEnds(path, read.Findings);
  LineReader reader;
  reader.Open(path);
  const std::uint64_t size = progress ? reader.FileSize() : 0;
  std::uint64_t done = 0; // about: each line and its ending
  Reading reading(read, sink);
  while (!reader.AtEnd()) {
    const std::string_view line = reader.ReadLine();
    reading.Line(reader.LineNumber(), line);
    if (progress) {
      // Two is added for CR LF, which overshoots in a file of single line ends; hence the cap at
      // size below.
      done += line.size() + 2;
      // A false from progress ends the reading by an exception: Finish is not reached and a log
      // still open gets no End.
      if (reader.LineNumber() % kProgressLines == 0 &&
          !progress(size ? std::min(done, size) : done, size, sink.Found()))
        throw CheckCancelled{};
    }
  }
  reading.Finish();
  return read;
}

} // namespace velmora::check
