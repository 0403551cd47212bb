#ifndef VELMORA_CONVERSION_TO_EDI_EDI_NOTE_H
#define VELMORA_CONVERSION_TO_EDI_EDI_NOTE_H

// The way back's notes and refusals as data: the core words what it found,
// and names the advice; each front end words the advice its own way.

#include <cstddef>
#include <string>
#include <utility>

namespace velmora {

/// What a note or a refusal advises, for each front end to word in its own
/// terms: the command line by its options, a window by its controls.
enum class Advice {
  None,
  KeepEme,        ///< the EME QSOs left out can be kept
  ScoreMgm,       ///< mgm scoring scores what this rule scores 0
  GiveKey,        ///< the key (Key) is given nowhere: give it
  MendKey,        ///< the key's value is not right: give another
  ChooseContest,  ///< the log holds more than one contest: choose one
  ConvertToAdif,  ///< the file is an EDI log: the other direction reads it
  TemplateFile,   ///< the template file given is no EDI log
  OneOutput,      ///< one output file was given for several logs
};

inline constexpr std::size_t kNoLog = static_cast<std::size_t>(-1);

/// A note, or a reason QSOs were left out, as data: the core's words (no
/// front end's), its advice and the key it concerns, and the log it is on.
struct EdiNote {
  EdiNote() = default;
  EdiNote(std::string text, Advice hint = Advice::None, std::string key = {}, bool typed = false,
          std::size_t log = kNoLog)
      : Text(std::move(text)), Hint(hint), Key(std::move(key)), Typed(typed), Log(log) {}

  std::string Text;
  Advice Hint = Advice::None;
  std::string Key;          ///< GiveKey, MendKey, a typed value's note: the EDI key
  bool Typed = false;       ///< Text is about a value the user set (KEY=VALUE first)
  std::string Example;      ///< GiveKey: a value that fits the contest, where one is known
  std::size_t Log = kNoLog; ///< into the result's Logs; kNoLog: the run's as a whole
  bool operator==(const EdiNote &) const = default;
};

} // namespace velmora

#endif
