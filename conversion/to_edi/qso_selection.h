#ifndef VELMORA_CONVERSION_TO_EDI_QSO_SELECTION_H
#define VELMORA_CONVERSION_TO_EDI_QSO_SELECTION_H

// Which QSOs of an ADIF log make a contest's EDI logs: from 6 m up, no
// satellite, repeater, cross-band or (unless asked for) EME QSOs, within the
// chosen period or contest; and the periods of activity a log holds.

#include "conversion/to_edi/edi_note.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class AdifRecord;

/// A QSO as the way back keeps it: the fields it writes, nothing else.
struct SelectedQso {
  std::int64_t Minute = 0;  ///< UTC minutes since 1970
  std::string Band;         ///< ADIF's band name, lower case ("2m")
  std::string StationCall;  ///< the own call, in capitals
  std::string OwnLocator;   ///< the own locator's first 6 characters, in capitals
  std::string Operator;     ///< in capitals
  std::string Date, Time;   ///< QSO_DATE (8 digits) and TIME_ON (4 or 6)
  std::string Call, Mode, RstSent, RstReceived, Stx, Srx, SrxString, Locator;
  std::string ContestId;    ///< in capitals
  int Dxcc = 0;             ///< from the record's DXCC field; 0 when it has none
  std::int64_t Record = 0;  ///< its number in the file, for notes

  bool operator==(const SelectedQso &) const = default;
};

/// Kept in blocks: a contest's QSOs are never copied as the list grows.
using SelectedQsos = std::deque<SelectedQso>;

/// A run of QSOs with no gap over 12 hours.
struct ActivityPeriod {
  std::int64_t First = 0, Last = 0; ///< minutes
  std::map<std::string, std::int64_t> QsosPerBand;
  std::set<std::string> ContestIds;
};

/// What the selection asks for.
struct QsoFilter {
  std::optional<std::int64_t> From, To; ///< To exclusive
  std::string ContestId;                ///< any case; none when empty
  bool WithEme = false;
};

/// Reads records one by one, keeping those a filter selects, and counting
/// what it leaves out and why.
class QsoSelection {
public:
  explicit QsoSelection(QsoFilter filter) : filter_(std::move(filter)) {}

  /// Takes one record: kept when selected.
  void Add(const AdifRecord &record);
  /// Takes what a selection of the records that follow took, as if this one
  /// had taken them; its record numbers are offset by the records before.
  void Append(QsoSelection &&later, std::int64_t recordsBefore);

  const SelectedQsos &Qsos() const { return qsos_; }
  SelectedQsos &Qsos() { return qsos_; }
  /// The periods of what was selected, oldest first.
  std::vector<ActivityPeriod> Periods() const;
  /// QSOs from 6 m up, whatever else left them out.
  std::int64_t OnVhf() const { return onVhf_; }
  /// The notes on what was left out, a line a kind, then the records named.
  std::vector<EdiNote> Notes() const;
  /// Why nothing was selected, a phrase a kind ("85 satellite QSOs"), for
  /// what the period or contest chosen held.
  std::vector<EdiNote> LeftOutReasons() const;
  /// The contest ids of every record from 6 m up, whatever the filter, in capitals.
  const std::set<std::string> &ContestIdsSeen() const { return contestIds_; }
  /// The first value the selected records give for header fields (MY_NAME...).
  const std::map<std::string, std::string> &StationFields() const { return stationFields_; }

private:
  QsoFilter filter_;
  SelectedQsos qsos_;
  std::map<std::string, std::string> stationFields_;
  std::set<std::string> contestIds_;
  std::int64_t onVhf_ = 0, satellite_ = 0, repeater_ = 0, crossBand_ = 0, eme_ = 0,
               noRegion1Band_ = 0;
  struct Unwritten {
    std::int64_t record;
    const char *why;
  };
  std::vector<Unwritten> named_; // records without a line, the first ten
  std::int64_t unnamed_ = 0;
  std::map<std::string, std::int64_t> carried_; // not station to station, by what carried them
  struct TooFar {
    std::int64_t record, km;
    std::string band;
  };
  std::vector<TooFar> tooFar_; // beyond any terrestrial contact, the first ten
  std::int64_t moreTooFar_ = 0;
};

/// "2026-06-06" (the whole day from its start) or "2026-06-06T14:00" as
/// minutes since 1970 (UTC); nothing for text that is neither.
std::optional<std::int64_t> ParseUtcMoment(const std::string &text, bool *wholeDay = nullptr);

/// "2026-06-06 14:00" for a minute.
std::string MinuteText(std::int64_t minute);

} // namespace velmora

#endif
