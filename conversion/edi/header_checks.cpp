/*
 * Checks values typed for an EDI header and words what is wrong with them. SettingProblem is the
 * entry for a key and its value: it splits the two-part TDate and SAntH itself and sends other
 * keys through CheckOfKey to ValueProblem. ValueProblem looks the check up in kValueRules, matches
 * the pattern and, for days, asks the calendar too. An empty optional means there is nothing to
 * object to. No state is kept between calls.
 */
#include "conversion/edi/header_checks.h"

#include "conversion/edi/edi_header.h"
#include "conversion/text/byte_text.h"
#include "conversion/text/std_regex.h"

#include <charconv>

namespace velmora {
namespace {

// Null for ValueCheck::None, which has no row in the table; ValueProblem then lets the value pass.
const ValueRule *RuleOf(ValueCheck check) {
  for (const ValueRule &rule : kValueRules) {
    if (rule.check == check)
      return &rule;
  }
  return nullptr;
}

// Callers pass only text already known to be digits, so the result of from_chars goes unchecked.
int Number(std::string_view digits) {
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// YYYY-MM-DD that names a day of the calendar.
bool IsCalendarDayText(std::string_view text) {
  // The fixed offsets hold only for text whose shape was tested before; substr throws when the
  // text is shorter than the offset.
  return IsCalendarDay(Number(text.substr(0, 4)), Number(text.substr(5, 2)), Number(text.substr(8, 2)));
}

// "20260606" as "2026-06-06", for the day check; anything else as it is.
std::string DashedDay(std::string_view day) {
  if (day.size() != 8 || !AllDigits(day))
    return std::string(day);
  return std::string(day.substr(0, 4)) + "-" + std::string(day.substr(4, 2)) + "-" +
         std::string(day.substr(6, 2));
}

} // namespace

bool IsCalendarDay(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1)
    return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month's range was tested above, so the index stays within the table.
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string NoSuchMoment(std::string_view text) {
  static constexpr const char *kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
  // The length is tested first, so that the indexing and substr calls after it stay inside the
  // text.
  const bool shaped = (text.size() == 10 || (text.size() == 16 && (text[10] == ' ' || text[10] == 'T') &&
                                             text[13] == ':' && AllDigits(text.substr(11, 2)) &&
                                             AllDigits(text.substr(14, 2)))) &&
                      text[4] == '-' && text[7] == '-' && AllDigits(text.substr(0, 4)) &&
                      AllDigits(text.substr(5, 2)) && AllDigits(text.substr(8, 2));
  if (!shaped)
    return {};
  const int year = Number(text.substr(0, 4)), month = Number(text.substr(5, 2));
  const std::string day(text.substr(0, 10));
  // Must come before the lookup in kMonths, which month - 1 indexes.
  if (month < 1 || month > 12)
    return day + " is no day: there is no month " + std::string(text.substr(5, 2));
  if (!IsCalendarDayText(day))
    return day + " is no day of " + kMonths[month - 1] + " " + std::to_string(year);
  if (text.size() == 16 && (Number(text.substr(11, 2)) > 23 || Number(text.substr(14, 2)) > 59))
    return std::string(text.substr(11, 5)) + " is no time of day (00:00 to 23:59)";
  return {};
}

std::optional<std::string> ValueProblem(ValueCheck check, std::string_view value) {
  const ValueRule *rule = RuleOf(check);
  const std::string text(Trim(value));
  if (rule == nullptr || text.empty())
    return std::nullopt;
  const auto flags = std::regex::ECMAScript | (rule->ignoreCase ? std::regex::icase : std::regex::ECMAScript);
  // The pattern goes first: only text it matched has the digits IsCalendarDayText cuts out.
  const bool passes = std::regex_match(text, std::regex(rule->pattern, flags)) &&
                      (!rule->calendarDay || IsCalendarDayText(text));
  if (passes)
    return std::nullopt;
  // "2026-02-30" fits the pattern but gets its own sentence; "2026-2-3" is not so shaped, so the
  // rule's general wording is given.
  const std::string none = rule->calendarDay ? NoSuchMoment(text) : std::string();
  return none.empty() ? rule->wanted : none + ".";
}

ValueCheck CheckOfKey(std::string_view key) {
  const auto index = EdiHeader::KeyIndex(Trim(key));
  if (!index)
    return ValueCheck::None;
  const std::string_view name = kEdiHeaderKeys[*index];
  return name == "PCall" || name == "RCall" ? ValueCheck::Call
         : name == "PWWLo"                  ? ValueCheck::Locator
         : name == "SPowe"                  ? ValueCheck::Watts
         : name == "RHBBS"                  ? ValueCheck::Email
         : name == "RPhon"                  ? ValueCheck::Phone
                                            : ValueCheck::None;
}

std::optional<std::string> SettingProblem(std::string_view key, std::string_view value) {
  const auto index = EdiHeader::KeyIndex(Trim(key));
  const std::string_view name = index ? kEdiHeaderKeys[*index] : std::string_view();
  const std::string_view text = Trim(value);
  const std::size_t semicolon = text.find(';');
  if (name == "TDate" && !text.empty()) {
    const std::string first = DashedDay(text.substr(0, semicolon)),
                      last = semicolon == std::string_view::npos ? std::string() : DashedDay(text.substr(semicolon + 1));
    // The lengths are tested because ValueProblem passes an empty value: "20260606" without a ";"
    // leaves last empty and is refused here.
    if (first.size() != 10 || last.size() != 10 || ValueProblem(ValueCheck::Day, first) ||
        ValueProblem(ValueCheck::Day, last))
      return "The contest's first and last day as YYYYMMDD;YYYYMMDD, real days.";
    // Both are zero-padded YYYY-MM-DD by now, so comparing them as text orders them as days.
    if (last < first)
      return "The last day on or after the first.";
    return std::nullopt;
  }
  if (name == "SAntH") {
    // An empty part passes, so "12;" gives just the first height; in "12;300;5" the second part is
    // "300;5", which fails.
    for (const std::string_view part : {text.substr(0, semicolon),
                                        semicolon == std::string_view::npos ? std::string_view()
                                                                            : text.substr(semicolon + 1)}) {
      if (auto problem = ValueProblem(ValueCheck::Metres, part))
        return "Heights above ground and above sea level as metres;metres: " + *problem;
    }
    return std::nullopt;
  }
  // An unknown key yields ValueCheck::None and so no problem.
  return ValueProblem(CheckOfKey(key), value);
}

} // namespace velmora
