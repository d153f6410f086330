// ConvertPunctuation: the choice by character, and the layout characters
// (line break, line feed, end-of-file mark, space).
#include "convert/CConvertACIP.h"
#include "convert/CharSets.h"
#include "convert/Fonts.h"
#include "convert/Glyphs.h"

namespace {

constexpr std::string_view kPar = "\\par ";

}  // namespace

void CConvertACIP::ConvertPunctuation() {
  switch (state.curChar) {
    case 13:
      ConvertLineBreak();
      return;
    case ' ':
      ConvertSpace();
      return;
    case ',':
      ConvertClauseMark();
      return;
    case '-':
      ConvertHyphen();
      return;
    case '.':
    case '*':
    case '#':
    case ':':
    case '^':
    case '`':
    case 180:
    case '\\':
    case ';':
    case '/':
      ConvertFixedMark();
      return;
    case '?':
      ConvertQuestionMark();
      return;
    case ']':
      ConvertClosingBracket();
      return;
    case '@':
      ConvertPageMarker();
      return;
    case '(':
    case '<':
    case ')':
    case '>':
    case '_':
    case '}':
      ConvertMarkup();
      return;
    default:
      if (state.curChar >= '0' && state.curChar <= '9') {
        ConvertDigit();
        return;
      }
      // LF, the end-of-file mark 26 and anything else: no glyph.
      ClosingStep();
      return;
  }
}

void CConvertACIP::ConvertLineBreak() {
  const std::int64_t p = input->GetPos();
  if (state.fontState == kFontGeneva) {
    output->WriteText(kPar);
    ClosingStep();
    return;
  }
  if (p == 1) {
    // Deliberately the large Geneva group, whatever the size flag says.
    WriteFontGroup(kFontGeneva, false);
    output->WriteText(kPar);
    ClosingStep();
    return;
  }
  const unsigned char b1 = input->ReReadAt(p - 2);
  if (InSet(noMarkChars, b1)) {
    output->WriteText(kPar);
    ClosingStep();
    return;
  }
  if (b1 != 'G') {
    output->WriteChar(kGlyphSyllableMark);
    output->WriteText(kPar);
    ClosingStep();
    return;
  }
  // The byte before the G; before the first byte there is none.
  const unsigned char b2 = p >= 3 ? input->ReReadAt(p - 3) : 0;
  if (b2 == 'N') {
    output->WriteChar(kGlyphSyllableMark);
    output->WriteText(kPar);
    ClosingStep();
    return;
  }
  // A G ending a line takes the mark only when the next line starts a
  // syllable; its LF is passed over.
  if (!NextChar()) return;
  if (state.curChar == 10 && !NextChar()) return;
  if (!InSet(delimiterChars, state.curChar)) output->WriteChar(kGlyphSyllableMark);
  StepBack(1);
  output->WriteText(kPar);
  ClosingStep();
}

void CConvertACIP::ConvertSpace() {
  const std::int64_t p = input->GetPos();
  if (state.fontState == kFontGeneva) {
    output->WriteChar(' ');
    ClosingStep();
    return;
  }
  if (p == 1) {
    WriteFontGroup(kFontGeneva, false);
    output->WriteChar(' ');
    ClosingStep();
    return;
  }
  const unsigned char b1 = input->ReReadAt(p - 2);
  if (InSet(noMarkChars, b1)) {
    output->WriteChar(' ');
  } else {
    SwitchFont(kFontLTibetan);
    output->WriteChar(kGlyphSyllableMark);
  }
  // After G (not NG), or a vowel after G, a space before a delimiter other
  // than '[' is written as well. Before the first byte there is none.
  const bool bothRead = p >= 3 && (b1 == 'G' || InSet(vowelChars, b1));
  const unsigned char b2 = bothRead ? input->ReReadAt(p - 3) : 0;
  if ((b1 == 'G' && b2 != 'N') || (InSet(vowelChars, b1) && b2 == 'G')) {
    if (!NextChar()) return;
    if (InSet(delimiterChars, state.curChar) && state.curChar != '[') output->WriteChar(' ');
    StepBack(1);
  }
  ClosingStep();
}
