// Size and bold markup: '(' '<' ')' '>' set the size, '_' toggles bold, '}'
// returns to LTibetan.
#include "convert/CConvertACIP.h"
#include "convert/Fonts.h"

void CConvertACIP::ConvertMarkup() {
  const bool tibetan = state.fontState == kFontLTibetan;
  switch (state.curChar) {
    case '(':
    case '<':
    case ')':
    case '>': {
      // Outside LTibetan (comment text) the Latin group is written and the
      // size flag is left alone.
      const bool small = state.curChar == '(' || state.curChar == '<';
      output->WriteText(FontGroup(tibetan ? kFontLTibetan : kFontGeneva, small));
      if (tibetan) state.smallSize = small;
      break;
    }
    case '_':
      output->WriteText(state.boldOn ? "\\b0 " : "\\b ");
      state.boldOn = !state.boldOn;
      break;
    default:  // '}'
      break;
  }
  ClosingStep();
}
