// Punctuation marks, digits and page markers.
#include "convert/CConvertACIP.h"
#include "convert/CharSets.h"
#include "convert/Fonts.h"

void CConvertACIP::ConvertFixedMark() {
  switch (state.curChar) {
    case '*':
      SwitchFont(kFontLTibetan);
      output->WriteChar(41);
      break;
    case '#':
      SwitchFont(kFontLTibetan);
      output->WriteChar(41);
      output->WriteChar(226);
      break;
    case ':':
      SwitchFont(kFontLTibetan);
      output->WriteChar(173);
      break;
    case '^':
      SwitchFont(kFontLTibetan);
      output->WriteChar(55);
      break;
    case '`':
    case 180:
      SwitchFont(kFontLTibetan);
      output->WriteChar(95);
      break;
    case '\\':
      SwitchFont(kFontLTibetanExtension);
      output->WriteChar(158);
      break;
    case ';':
      SwitchFont(kFontLTibetanExtension);
      output->WriteChar(33);
      break;
    case '/':
      // The marks alternate over the whole run: opening, closing, opening...
      SwitchFont(kFontLTibetanExtension);
      output->WriteChar(state.slashOpen ? 93 : 91);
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
  const std::int64_t p = input->GetPos();
  if (p >= 3) {
    // A ',' right after NG takes the syllable mark first. These reads
    // re-read bytes that exist.
    input->SetPos(p - 3);
    NextChar();
    const bool afterN = state.curChar == 'N';
    NextChar();
    if (afterN && state.curChar == 'G') output->WriteChar(45);
    NextChar();
  }
  output->WriteChar(33);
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
  if (state.fontState != kFontLTibetan) output->WriteChar(45);
  StepBack(1);
  ClosingStep();
}

void CConvertACIP::ConvertDigit() {
  SwitchFont(kFontGeneva);
  output->WriteChar(state.curChar);
  if (!NextChar()) return;
  if (state.curChar == ',') {
    output->WriteChar(41);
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
    output->WriteChar(45);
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
  while (state.curChar != ' ' && state.curChar != 13) {
    if (state.curChar == 10) {
      // The nested call reads one byte ahead; step back so the copy sees it.
      ConvertPunctuation();
      StepBack(1);
    } else {
      SwitchFont(kFontGeneva);
      WriteCopied(state.curChar);
    }
    if (!NextChar()) return;
  }
  StepBack(1);
  ClosingStep();
}
