// ConvertPunctuation: the choice by character, and the layout characters
// (line break, line feed, end-of-file mark, space).
#include "convert/CConvertACIP.h"
#include "convert/CharSets.h"
#include "convert/Fonts.h"

namespace {

constexpr std::string_view kPar = "\\par ";
constexpr unsigned char kSyllableMark = 45;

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
    output->WriteText("}{\\f3\\fs24 ");
    state.fontState = kFontGeneva;
    output->WriteText(kPar);
    ClosingStep();
    return;
  }
  input->SetPos(p - 2);
  const unsigned char b1 = state.curChar = input->ReadChar();
  if (InSet(noMarkChars, b1)) {
    if (!NextChar()) return;
    output->WriteText(kPar);
    ClosingStep();
    return;
  }
  if (b1 == 'G') {
    // The byte before the G; before the first byte there is none.
    unsigned char b2 = 0;
    if (p >= 3) {
      StepBack(2);
      if (!NextChar()) return;
      b2 = state.curChar;
    } else {
      input->SetPos(p - 2);
    }
    if (b2 == 'N') {
      output->WriteChar(kSyllableMark);
      output->WriteText(kPar);
      if (!NextChar() || !NextChar()) return;
      ClosingStep();
      return;
    }
    // A G ending a line takes the mark only when the next line starts a syllable.
    if (!NextChar() || !NextChar() || !NextChar()) return;
    if (state.curChar == 10 && !NextChar()) return;
    if (!InSet(delimiterChars, state.curChar)) output->WriteChar(kSyllableMark);
    StepBack(1);
    output->WriteText(kPar);
    ClosingStep();
    return;
  }
  output->WriteChar(kSyllableMark);
  if (!NextChar()) return;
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
    output->WriteText("}{\\f3\\fs24 ");
    state.fontState = kFontGeneva;
    output->WriteChar(' ');
    ClosingStep();
    return;
  }
  // The look-back reads bytes again and comes back to p.
  const unsigned char b1 = state.curChar = input->ReReadAt(p - 2);
  if (InSet(noMarkChars, b1)) {
    output->WriteChar(' ');
  } else {
    SwitchFont(kFontLTibetan);
    output->WriteChar(kSyllableMark);
  }

  // The byte before b1; before the first byte there is none.
  unsigned char b2 = 0;
  if (p >= 3 && (b1 == 'G' || InSet(vowelChars, b1))) {
    b2 = state.curChar = input->ReReadAt(p - 3);
  }
  const bool afterG = (b1 == 'G' && b2 != 'N') || (InSet(vowelChars, b1) && b2 == 'G');
  if (afterG) {
    if (!NextChar()) return;
    if (InSet(delimiterChars, state.curChar) && state.curChar != '[') output->WriteChar(' ');
    input->SetPos(p);
  }
  ClosingStep();
}
