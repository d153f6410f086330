// A strict EWTS reader for tests and checks, written from the scheme's rules
// alone (it shares only the table of marks with the writer): what code
// points a piece of EWTS stands for, stacks found greedily as EWTS readers
// find them.
#ifndef ACIP_TESTS_SUPPORT_EWTSREADER_H_
#define ACIP_TESTS_SUPPORT_EWTSREADER_H_

#include <cstddef>
#include <string>
#include <string_view>

struct EwtsReading {
  std::u32string text;  // the code points read, up to the first error
  std::string error;    // empty when all of the input was read
  std::size_t errorAt = 0;
};

// Reads ewts. Strict: H is the visarga, ':' the gter tsheg, '_' a space,
// "//" the double shad, \uXXXX only in lower-case hex, a backslash escapes
// the character after it inside brackets too; a mark with no letter before
// it, a mark twice on one stack, an unknown letter, a stray or unclosed
// bracket is an error.
// In a run of consonants before a vowel the vowel's stack is the longest
// run at its end that is a standard stack (or a consonant over y r l w, or
// joined by '+'); the letters before it stand alone. Consonants with no
// vowel after them stand side by side unless '+' joins them.
EwtsReading ReadEwts(std::string_view ewts);

#endif  // ACIP_TESTS_SUPPORT_EWTSREADER_H_
