// Size and bold markup: '(' '<' ')' '>' set the size, '_' toggles bold, '}'
// returns to LTibetan.
#include "convert/CConvertACIP.h"
#include "convert/Fonts.h"

void CConvertACIP::ConvertMarkup() {
  const bool tibetan = state.fontState == kFontLTibetan;
  switch (state.curChar) {
    case '(':
    case '<':
      // Outside LTibetan (comment text) the Latin small group is written and
      // the size flag is left alone.
      output->WriteText(tibetan ? "}{\\f42\\fs36 " : "}{\\f3\\fs20 ");
      if (tibetan) state.smallSize = true;
      break;
    case ')':
    case '>':
      output->WriteText(tibetan ? "}{\\f42\\fs48 " : "}{\\f3\\fs24 ");
      if (tibetan) state.smallSize = false;
      break;
    case '_':
      output->WriteText(state.boldOn ? "\\b0 " : "\\b ");
      state.boldOn = !state.boldOn;
      break;
    default:  // '}'
      break;
  }
  ClosingStep();
}
