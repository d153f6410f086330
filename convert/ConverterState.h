// The conversion state shared by all routines of the converter.
#ifndef ACIP_CONVERT_CONVERTERSTATE_H_
#define ACIP_CONVERT_CONVERTERSTATE_H_

#include <cstdint>
#include <string>

#include "convert/Fonts.h"

// One record for the program. A run resets only fontState and slashOpen;
// smallSize and boldOn carry over from one run to the next on purpose.
struct ConverterState {
  unsigned char curChar = 0;      // the byte the last read produced
  int fontState = kFontLTibetan;  // the RTF font now selected
  bool smallSize = false;         // font groups use the smaller size
  bool slashOpen = false;         // an odd number of '/' marks this run
  bool boldOn = false;            // the underscore toggle
  unsigned char vowelLetter = 0;  // first letter of the vowel being rendered
  std::string cluster;            // the consonant cluster being assembled
};

#endif  // ACIP_CONVERT_CONVERTERSTATE_H_
