/*
 * Looks up a call's DXCC number in a table parsed from the built-in country file. CountryTable
 * builds the table on first use, and DxccOf and DxccTableVersion then only read it. DxccOf tries
 * the whole call among the exact entries, then removes suffixes, picks one side of a slash and
 * tries ever shorter prefixes.
 */
#include "conversion/scoring/dxcc.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <string>
#include <unordered_map>

namespace velmora {

// The country file's text in parts, built in (cty_data.cpp, made from cty.csv).
extern const std::span<const std::string_view> kCountryFileParts;

namespace {

// Entries written with "=" go into exact, without that sign, the others into prefixes.
// longestPrefix limits how long a prefix DxccOf has to try.
struct Table {
  std::unordered_map<std::string, int> exact, prefixes;
  std::size_t longestPrefix = 0;
  std::string version;
};

// "DL(14)[28]{EU}<50/-10>~1~" is DL: zone, continent, place and time
// overrides follow a prefix or call.
std::string_view Bare(std::string_view entry) {
  return entry.substr(0, entry.find_first_of("([{<~"));
}

const Table &CountryTable() {
  // A local static is initialised once, even when several threads arrive together, and lives until
  // the program ends, which keeps the view from DxccTableVersion valid.
  static const Table table = [] {
    Table built;
    // Joined before splitting, so that a line may run across two parts.
    std::string whole;
    for (const std::string_view part : kCountryFileParts)
      whole += part;
    std::string_view text = whole;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      // Prefix,Name,DXCC,Continent,CQ,ITU,Lat,Lon,UTC,Entries;
      std::string_view fields[10];
      // A plain split without quoting: a short line leaves its remaining fields empty, and such a
      // line adds no entries.
      for (auto &field : fields) {
        const std::size_t comma = line.find(',');
        field = line.substr(0, comma);
        line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
      }
      int number = 0;
      // Without a readable number the value stays 0, which DxccOf's callers see as no entity.
      std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), number);
      std::string_view entries = fields[9];
      // Left in place, these characters would stick to the line's last entry and it would never
      // match.
      while (!entries.empty() && (entries.back() == ';' || entries.back() == '\r'))
        entries.remove_suffix(1);
      while (!entries.empty()) {
        const std::size_t space = entries.find(' ');
        const std::string_view entry = entries.substr(0, space);
        entries = space == std::string_view::npos ? std::string_view() : entries.substr(space + 1);
        if (entry.empty())
          continue;
        if (entry[0] == '=') {
          const std::string call(Bare(entry.substr(1)));
          // "=VER20230502" sets the version to "20230502"; the digits are required so that a call
          // beginning with VER is not taken for it.
          if (call.starts_with("VER") && call.size() > 3 &&
              std::all_of(call.begin() + 3, call.end(), [](char c) { return c >= '0' && c <= '9'; }))
            built.version = call.substr(3);
          // emplace keeps the first number when an entry occurs twice.
          built.exact.emplace(call, number);
        } else {
          const std::string prefix(Bare(entry));
          built.prefixes.emplace(prefix, number);
          built.longestPrefix = std::max(built.longestPrefix, prefix.size());
        }
      }
    }
    return built;
  }();
  return table;
}

bool IsSuffix(std::string_view part) {
  return part == "P" || part == "M" || part == "MM" || part == "AM" || part == "QRP" ||
         part == "A" || part == "B" || part == "LH" ||
         (part.size() == 1 && part[0] >= '0' && part[0] <= '9');
}

} // namespace

int DxccOf(std::string_view call) {
  const Table &table = CountryTable();
  if (const auto exact = table.exact.find(std::string(call)); exact != table.exact.end())
    return exact->second;
  // Operating suffixes say nothing of the entity; of two parts left, the
  // shorter is where the station is (DL/S50AAA is in DL).
  std::string_view rest = call;
  // Suffixes go one at a time from the right: "S50AAA/P/QRP" loses QRP, then P. The part before
  // the first slash is never removed.
  while (rest.find('/') != std::string_view::npos && IsSuffix(rest.substr(rest.rfind('/') + 1)))
    rest = rest.substr(0, rest.rfind('/'));
  if (const std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
    const std::string_view first = rest.substr(0, slash), second = rest.substr(slash + 1);
    // At equal length the first part wins.
    rest = first.size() <= second.size() ? first : second;
  }
  // Longest first, so a specific prefix beats a general one: S50AAA, cut to longestPrefix if need
  // be, loses its last character each round, down to "S".
  for (std::size_t size = std::min(rest.size(), table.longestPrefix); size > 0; --size) {
    if (const auto found = table.prefixes.find(std::string(rest.substr(0, size)));
        found != table.prefixes.end())
      return found->second;
  }
  return 0;
}

std::string_view DxccTableVersion() { return CountryTable().version; }

} // namespace velmora
