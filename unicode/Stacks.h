// The native spelling tables: which letters may stand in one stack, which
// prefix may stand before which stack, which letters end a syllable.
#ifndef ACIP_UNICODE_STACKS_H_
#define ACIP_UNICODE_STACKS_H_

#include <span>

#include "unicode/Letters.h"

// True when letters, top to bottom, are one stack of Tibetan spelling:
// [superscript] root [subscript] [wa-zur].
bool IsNativeStack(std::span<const Letter> letters);

// True when prefix may stand before the native stack (a wa-zur under it is
// left out of the judgement).
bool PrefixFits(Letter prefix, std::span<const Letter> stack);

// True for the ten letters that may follow the vowel.
bool IsSuffix(Letter letter);

// True when second may follow the suffix first: S after G NG B M, D after
// N R L.
bool IsSecondSuffix(Letter first, Letter second);

// True when prefix over root is a stack common in Sanskrit (GN, DG, DM, BD),
// so that the prefix reading of them is worth a note.
bool LooksLikeSanskritStack(Letter prefix, Letter root);

#endif  // ACIP_UNICODE_STACKS_H_
