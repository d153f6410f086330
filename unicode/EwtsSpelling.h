// Tibetan code points spelled in EWTS: each stack top to bottom, its vowel
// and marks after it, '+' and '.' where a reader would otherwise find other
// stacks; punctuation, digits and spaces as EWTS writes them.
#ifndef ACIP_UNICODE_EWTSSPELLING_H_
#define ACIP_UNICODE_EWTSSPELLING_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Appends the EWTS of text to *out: read back by an EWTS reader, it gives
// text again, code point for code point. Where a stack without a vowel
// sign is written with the vowel a is told by bareVowels, the places of the
// vowels A as SyllableReader::Read gives them; when bareVowels is null it is judged
// from the spelling rules. Code points with no EWTS letter are written
// \uXXXX (past U+FFFF: \UXXXXXXXX), printable ASCII in brackets but for the
// brackets and the backslash, which a reader would take for its own.
void SpellEwts(std::u32string_view text, const std::span<const std::size_t>* bareVowels,
               std::string* out);

// Appends c as EWTS writes a code point it has no letter for: \uXXXX in
// lower-case hex (past U+FFFF: \U and eight digits).
void AppendEwtsEscape(char32_t c, std::string* out);

// The EWTS of text, a mark that SpellEwts writes as its code for want of a
// letter before it (the paluta, the virama), where a letter comes right
// before it; empty for any other text.
std::string_view EwtsAfterLetter(std::u32string_view text);

// True when c may continue an EWTS syllable: a letter, a vowel or a mark.
bool ContinuesEwtsSyllable(char c);

// True when EWTS text ends in a letter, a vowel or a mark (not in an
// escape or a bracket), so that what follows it may read as its part.
bool EndsInEwtsLetter(std::string_view text);

#endif  // ACIP_UNICODE_EWTSSPELLING_H_
