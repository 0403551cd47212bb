#ifndef VELMORA_CONVERSION_TEXT_STD_REGEX_H
#define VELMORA_CONVERSION_TEXT_STD_REGEX_H

// <regex>, for every file that uses it. GCC 12 warns of its own <regex> (a
// std::function it moves, at -O1 with the sanitizers): a false alarm inside
// the library, kept out of our build; clang knows no such warning.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif
