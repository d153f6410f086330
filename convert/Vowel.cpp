// Vowel rendering: the sign for one or two vowel letters, chosen by the glyph
// it follows.
#include "convert/CConvertACIP.h"
#include "convert/CharSets.h"
#include "convert/Fonts.h"
#include "convert/Glyphs.h"

namespace {

constexpr unsigned char kAltSign[] = {103, 104, 106, 0};
constexpr unsigned char kUDollar[] = {114, 116, 121, 117, 97,  115, 100, 102, 103, 104, 106,
                                      59,  122, 120, 99,  118, 110, 44,  46,  47,  0};
constexpr unsigned char kUPercent[] = {133, 229, 232, 112, 156, 129, 235, 236, 237, 239, 0};
constexpr unsigned char kUCaret[] = {
    113, 119, 101, 105, 111, 91,  93,  108, 107, 98,  109, 155, 157, 158, 159, 219, 221, 233, 175,
    211, 213, 60,  207, 171, 168, 160, 172, 73,  191, 210, 212, 140, 167, 182, 196, 169, 195, 126,
    181, 63,  87,  183, 82,  88,  227, 92,  39,  67,  125, 199, 75,  240, 90,  243, 0};
constexpr unsigned char kUAmpersand[] = {130, 131, 132, 197, 141, 251, 189, 0};

constinit const CharSet altSignGlyphs(kAltSign);
constinit const CharSet uDollarGlyphs(kUDollar);
constinit const CharSet uPercentGlyphs(kUPercent);
constinit const CharSet uCaretGlyphs(kUCaret);
constinit const CharSet uAmpersandGlyphs(kUAmpersand);

// The U sign after glyph last, or 0 when no set holds it.
unsigned char USign(unsigned char last) {
  if (InSet(uDollarGlyphs, last)) return kSignUDollar;
  if (InSet(uPercentGlyphs, last)) return kSignUPercent;
  if (InSet(uCaretGlyphs, last)) return kSignUCaret;
  if (InSet(uAmpersandGlyphs, last)) return kSignUAmpersand;
  return 0;
}

}  // namespace

bool CConvertACIP::RenderVowel() {
  SwitchFont(kFontLTibetan);
  state.vowelLetter = state.curChar;
  if (!InSet(vowelChars, state.curChar)) return false;
  if (!NextChar()) return false;
  if (!InSet(vowelChars, state.curChar)) return RenderSingleVowel();

  switch (state.curChar) {
    case 'E':
      output->WriteChar(kSignEE);
      break;
    case 'O':
      output->WriteChar(kSignOO);
      break;
    case 'i':
      output->WriteChar(kSignIi);
      break;
    case 'm':
      switch (state.vowelLetter) {
        case 'A':
          output->WriteChar(kSignAnusvara);
          break;
        case 'E':
          output->WriteChar(kSignEm);
          break;
        case 'I':
          output->WriteChar(kSignIm);
          break;
        case 'O':
          output->WriteChar(kSignO);
          output->WriteChar(kSignOmEnd);
          break;
        case 'U':
          RenderUWithAnusvara();
          break;
        default:
          return false;
      }
      break;
    default:
      return false;
  }
  return NextChar();
}

bool CConvertACIP::RenderSingleVowel() {
  const bool alt = InSet(altSignGlyphs, output->LastChar());
  switch (state.vowelLetter) {
    case 'E':
      output->WriteChar(alt ? kSignEAlt : kSignE);
      return true;
    case 'I':
      output->WriteChar(alt ? kSignIAlt : kSignI);
      return true;
    case 'O':
      output->WriteChar(alt ? kSignOAlt : kSignO);
      return true;
    case 'U': {
      const unsigned char sign = USign(output->LastChar());
      output->WriteChar(sign != 0 ? sign : kSignUCaret);
      return true;
    }
    case 'i':
      output->WriteChar(kSignReversedI);
      return true;
    case 'm':
      return false;
    default:  // 'A' has no sign
      return true;
  }
}

// U followed by m: H' before the U (as in H'Um) takes its own glyph; else the
// anusvara and the U sign of the glyph before. Bytes before the start of the
// input count as neither H nor apostrophe.
void CConvertACIP::RenderUWithAnusvara() {
  const std::int64_t u = input->GetPos() - 2;
  if (u >= 2 && input->ReReadAt(u - 2) == 'H' && input->ReReadAt(u - 1) == '\'') {
    output->WriteChar(kSignHUm);
    return;
  }
  const unsigned char sign = USign(output->LastChar());
  output->WriteChar(kSignAnusvara);
  if (sign != 0) output->WriteChar(sign);
}
