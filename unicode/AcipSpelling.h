// Tibetan code points spelled in ACIP as typists spell them: capitals, 'A'
// for the inherent vowel, '+' and '-' only where the plain letters would
// read otherwise. Each spelling is proven by reading it back.
#ifndef ACIP_UNICODE_ACIPSPELLING_H_
#define ACIP_UNICODE_ACIPSPELLING_H_

#include <string>
#include <string_view>
#include <vector>

#include "unicode/Syllable.h"

class AcipSpeller {
 public:
  AcipSpeller() = default;

  AcipSpeller(const AcipSpeller&) = delete;
  AcipSpeller& operator=(const AcipSpeller&) = delete;

  // Appends the ACIP of one syllable's code points (its stacks, as the
  // readers give them) to *out. What no ACIP spelling gives back is written
  // as a comment of its code points ("[#U+0F83]"). Returns false when such
  // a comment was written.
  bool SpellSyllable(std::u32string_view text, std::string* out);

  // As SpellSyllable, without the signs ACIP has no letter for (which
  // *rest then lacks too); false when what is left has no spelling either.
  bool SpellWithoutUnspelled(std::u32string_view text, std::u32string* rest, std::string* out);

  // The last stack of the ACIP syllable spelling, as the ACIP reader finds it.
  LastStack LastStackOf(std::string_view spelling);

 private:
  bool TrySpell(std::u32string_view text, std::string* out);

  SyllableReader reader;
  std::u32string readBack;
  std::string candidate;
  std::string best;
};

// The comment ACIP keeps code points in, "[#U+0F3E]" or "[#U+0F40 U+0F83]".
void AppendCodePointComment(std::u32string_view text, std::string* out);

// The marker of such a comment, which the writer looks for to report it.
inline constexpr std::string_view kCodePointComment = "[#U+";

#endif  // ACIP_UNICODE_ACIPSPELLING_H_
