#ifndef VELMORA_CONVERSION_EDI_HEADER_CHECKS_H
#define VELMORA_CONVERSION_EDI_HEADER_CHECKS_H

// What an EDI header's values must look like where a person types them: a
// call, a locator, watts, an e-mail address, metres, a day, a phone number.
// Each check is a pattern (ECMAScript, so the web page takes the same) and
// the words that say what is wanted; velmora-cli's --set and every form use
// them.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

enum class ValueCheck { None, Call, Locator, Watts, Email, Metres, Day, Phone };

struct ValueRule {
  ValueCheck check;
  const char *name;    ///< as the forms name it ("call")
  const char *pattern; ///< the whole value, ECMAScript
  bool ignoreCase;
  bool calendarDay;    ///< besides the pattern: a day of the calendar (YYYY-MM-DD)
  const char *wanted;  ///< what is wanted, as a field's error says it
};

inline constexpr ValueRule kValueRules[] = {
    {ValueCheck::Call, "call", "^(?=.*[0-9])(?=.*[A-Z])[A-Z0-9/]{3,14}$", true, false,
     "A call sign, such as QX1ABC or QX1ABC/P."},
    {ValueCheck::Locator, "locator", "^[A-R]{2}[0-9]{2}[A-X]{2}$", true, false,
     "A 6-character locator, such as JO62QM."},
    // Real logs write "0,5" and "100 W".
    {ValueCheck::Watts, "watts", "^[0-9]+([.,][0-9]+)?\\s*W?$", true, false,
     "A number of watts, such as 100 or 0,5."},
    {ValueCheck::Email, "email", "^[^\\s@;]+@[^\\s@;]+\\.[^\\s@;]+$", false, false,
     "An e-mail address, such as name@example.org."},
    {ValueCheck::Metres, "metres", "^-?[0-9]+([.,][0-9]+)?$", false, false,
     "A number of metres, such as 12."},
    {ValueCheck::Day, "day", "^[0-9]{4}-[0-9]{2}-[0-9]{2}$", false, true,
     "A day of the calendar as YYYY-MM-DD."},
    {ValueCheck::Phone, "phone", "^[+0-9 ()/.-]{3,}$", false, false,
     "A phone number, such as +49 30 1234567."},
};

/// True for a day of the (proleptic Gregorian) calendar: 2024-02-29 is one,
/// 2026-02-29 and 2026-04-31 are none.
bool IsCalendarDay(int year, int month, int day);
/// Why a day or a moment written as YYYY-MM-DD[ HH:MM] (or with a T) is
/// none, in words that name it: "2022-02-30 is no day of February 2022",
/// "24:00 is no time of day"; empty where it is one or is not so written.
std::string NoSuchMoment(std::string_view text);

/// What is wanted when value does not pass the check; nothing when it does
/// (and for an empty value, which no check refuses).
std::optional<std::string> ValueProblem(ValueCheck check, std::string_view value);

/// The check a setting of an EDI key takes (--set KEY=VALUE): PCall and
/// RCall a call, PWWLo a locator, SPowe watts, RHBBS an e-mail address,
/// RPhon a phone number; TDate's two days and SAntH's two heights are
/// checked by SettingProblem.
ValueCheck CheckOfKey(std::string_view key);

/// What is wrong with a setting of an EDI key, or nothing: its check, TDate
/// as YYYYMMDD;YYYYMMDD of real days in order, SAntH as metres;metres.
std::optional<std::string> SettingProblem(std::string_view key, std::string_view value);

} // namespace velmora

#endif
