// Punctuation marks, digits and page markers.
#include "convert/CConvertACIP.h"
#include "convert/CharSets.h"
#include "convert/Fonts.h"
#include "convert/Glyphs.h"

namespace {

constexpr unsigned char kPageMarkerEnds[] = {' ', 13, 0};
constexpr unsigned char kLineFeed[] = {10, 0};
constinit const CharSet pageMarkerEndChars(kPageMarkerEnds);
constinit const CharSet lineFeedChars(kLineFeed);

}  // namespace

void CConvertACIP::ConvertFixedMark() {
  switch (state.curChar) {
    case '*':
      SwitchFont(kFontLTibetan);
      output->WriteChar(kGlyphStar);
      break;
    case '#':
      SwitchFont(kFontLTibetan);
      output->WriteChar(kGlyphStar);
      output->WriteChar(kGlyphHashEnd);
      break;
    case ':':
      SwitchFont(kFontLTibetan);
      output->WriteChar(kGlyphColon);
      break;
    case '^':
      SwitchFont(kFontLTibetan);
      output->WriteChar(kGlyphCaret);
      break;
    case '`':
    case 180:
      SwitchFont(kFontLTibetan);
      output->WriteChar(kGlyphGrave);
      break;
    case '\\':
      SwitchFont(kFontLTibetanExtension);
      output->WriteChar(kGlyphBackslash);
      break;
    case ';':
      SwitchFont(kFontLTibetanExtension);
      output->WriteChar(kGlyphSemicolon);
      break;
    case '/':
      // The marks alternate over the whole run: opening, closing, opening...
      SwitchFont(kFontLTibetanExtension);
      output->WriteChar(state.slashOpen ? kGlyphSlashClose : kGlyphSlashOpen);
      state.slashOpen = !state.slashOpen;
      break;
    default:  // '.'
      SwitchFont(kFontGeneva);
      output->WriteChar('.');
      break;
  }
  ClosingStep();
}

void CConvertACIP::ConvertClauseMark() {
  SwitchFont(kFontLTibetan);
  // A ',' right after NG takes the syllable mark first.
  const std::int64_t p = input->GetPos();
  if (p >= 3 && input->ReReadAt(p - 3) == 'N' && input->ReReadAt(p - 2) == 'G') {
    output->WriteChar(kGlyphSyllableMark);
  }
  output->WriteChar(kGlyphClauseMark);
  ClosingStep();
}

void CConvertACIP::ConvertHyphen() {
  if (!NextChar()) return;
  if (state.curChar == '-') {
    SwitchFont(kFontGeneva);
    output->WriteText("--");
    ClosingStep();
    return;
  }
  if (state.fontState != kFontLTibetan) output->WriteChar(kGlyphSyllableMark);
  StepBack(1);
  ClosingStep();
}

void CConvertACIP::ConvertDigit() {
  SwitchFont(kFontGeneva);
  output->WriteChar(state.curChar);
  if (!NextChar()) return;
  if (state.curChar == ',') {
    output->WriteChar(kGlyphDigitComma);
  } else {
    StepBack(1);
  }
  ClosingStep();
}

void CConvertACIP::ConvertClosingBracket() {
  SwitchFont(kFontGeneva);
  output->WriteChar(']');
  ConvertBracketSpace();
}

// After a written ']': a following space is consumed, and becomes a Geneva
// space before a delimiter or the syllable mark before a syllable.
void CConvertACIP::ConvertBracketSpace() {
  if (!NextChar()) return;
  if (state.curChar != ' ') {
    StepBack(1);
    ClosingStep();
    return;
  }
  if (!NextChar()) return;
  if (InSet(delimiterChars, state.curChar)) {
    output->WriteChar(' ');
  } else {
    SwitchFont(kFontLTibetan);
    output->WriteChar(kGlyphSyllableMark);
  }
  StepBack(1);
  ClosingStep();
}

void CConvertACIP::ConvertQuestionMark() {
  SwitchFont(kFontGeneva);
  output->WriteChar('?');
  if (!NextChar()) return;
  if (state.curChar != ']') {
    StepBack(1);
    ClosingStep();
    return;
  }
  output->WriteChar(']');
  ConvertBracketSpace();
}

void CConvertACIP::ConvertPageMarker() {
  SwitchFont(kFontGeneva);
  output->WriteChar('@');
  if (!NextChar()) return;
  // A marker ends at a space or CR; an LF in it (bare LF line ends) is
  // converted, not copied.
  if (!CopyLatin(pageMarkerEndChars, lineFeedChars)) return;
  StepBack(1);
  ClosingStep();
}
