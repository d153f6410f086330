// Bracketed comments, and the Latin copy they share with page markers.
#include "convert/CConvertACIP.h"
#include "convert/CharSets.h"
#include "convert/Fonts.h"

namespace {

constexpr unsigned char kCommentEnds[] = {']', '}', 0};
constinit const CharSet commentEndChars(kCommentEnds);

}  // namespace

void CConvertACIP::ConvertComment() {
  SwitchFont(kFontGeneva);
  if (state.curChar == '[') output->WriteChar('[');
  if (!NextChar()) return;
  if (state.curChar == '*') {
    WriteFontGroup(kFontLTibetan);
    NextChar();
    return;
  }
  CopyLatin(commentEndChars, copyBreakChars);
}

// A hand-over ends in LTibetan; the copy goes on in Geneva.
bool CConvertACIP::CopyLatin(const CharSet& ends, const CharSet& handedOver) {
  while (!InSet(ends, state.curChar)) {
    // The line end past the input is not the text's: the copy ends there.
    if (BeyondEnd()) return false;
    if (InSet(handedOver, state.curChar)) {
      ConvertPunctuation();
      StepBack(1);
    } else {
      SwitchFont(kFontGeneva);
      WriteCopied(state.curChar);
    }
    if (!NextChar()) return false;
  }
  return true;
}
