// Bracketed comments: Latin text in Geneva, with line breaks and markup handed
// to the punctuation handler.
#include "convert/CConvertACIP.h"
#include "convert/CharSets.h"
#include "convert/Fonts.h"

void CConvertACIP::ConvertComment() {
  SwitchFont(kFontGeneva);
  if (state.curChar == '[') output->WriteChar('[');
  if (!NextChar()) return;
  if (state.curChar == '*') {
    WriteFontGroup(kFontLTibetan);
    NextChar();
    return;
  }
  for (;;) {
    if (state.curChar == ']' || state.curChar == '}') return;
    if (InSet(copyBreakChars, state.curChar)) {
      ConvertPunctuation();
      StepBack(1);
    } else {
      // A hand-over ends in LTibetan; the rest of the comment stays Latin.
      SwitchFont(kFontGeneva);
      WriteCopied(state.curChar);
    }
    if (!NextChar()) return;
  }
}
