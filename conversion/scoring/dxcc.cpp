#include "conversion/scoring/dxcc.h"

#include "conversion/scoring/country_table.h"

#include <algorithm>
#include <span>

namespace velmora {
namespace {

// The DXCC number of key in a sorted table; 0 when it has none.
int Find(std::span<const CountryEntry> table, std::string_view key) {
  const auto found = std::lower_bound(
      table.begin(), table.end(), key,
      [](const CountryEntry &entry, std::string_view wanted) { return entry.Key() < wanted; });
  return found != table.end() && found->Key() == key ? found->Dxcc : 0;
}

bool IsSuffix(std::string_view part) {
  return part == "P" || part == "M" || part == "MM" || part == "AM" || part == "QRP" ||
         part == "A" || part == "B" || part == "LH" ||
         (part.size() == 1 && part[0] >= '0' && part[0] <= '9');
}

} // namespace

int DxccOf(std::string_view call) {
  if (const int exact = Find(kCountryExactCalls, call); exact != 0)
    return exact;
  // Operating suffixes say nothing of the entity; of two parts left, the
  // shorter is where the station is (DL/S50AAA is in DL).
  std::string_view rest = call;
  while (rest.find('/') != std::string_view::npos && IsSuffix(rest.substr(rest.rfind('/') + 1)))
    rest = rest.substr(0, rest.rfind('/'));
  if (const std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
    const std::string_view first = rest.substr(0, slash), second = rest.substr(slash + 1);
    rest = first.size() <= second.size() ? first : second;
  }
  for (std::size_t size = rest.size(); size > 0; --size) {
    if (const int found = Find(kCountryPrefixes, rest.substr(0, size)); found != 0)
      return found;
  }
  return 0;
}

std::string_view DxccTableVersion() { return kCountryFileVersion; }

} // namespace velmora
