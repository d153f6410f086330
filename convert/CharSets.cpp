// Members of the character sets, in their stored order.
#include "convert/CharSets.h"

namespace {

constexpr unsigned char kDelimiters[] = {32, 26, 13, 10, 42, 96,  92,  94, 58, 44, 180, 35, 40,
                                         41, 60, 62, 59, 47, 123, 125, 95, 91, 93, 64,  63, 45,
                                         49, 50, 51, 52, 53, 54,  55,  56, 57, 48, 46,  0};

// Each of these is a delimiter too; the openers '(', '<', '[' and '{' are left out.
constexpr unsigned char kNoMark[] = {32, 13, 10, 42, 58, 44, 96, 180, 35, 59, 47, 93, 63, 41,
                                     62, 46, 49, 50, 51, 52, 53, 54,  55, 56, 57, 48, 0};

constexpr unsigned char kVowels[] = "AEIOUim";

constexpr unsigned char kCopyBreaks[] = {10, 13, 95, 40, 41, 60, 62, 0};

}  // namespace

// Constant initialization fills the tables before Memo.cpp's kUnitBits reads delimiterChars at
// startup.
constinit const CharSet delimiterChars(kDelimiters);
constinit const CharSet noMarkChars(kNoMark);
constinit const CharSet vowelChars(kVowels);
constinit const CharSet copyBreakChars(kCopyBreaks);
// Joined from the arrays because constinit cannot read vowelChars or delimiterChars, which are
// const but not constexpr.
constinit const CharSet runEndChars = CharSet(kVowels) | CharSet(kDelimiters);
