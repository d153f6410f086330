// The layout between syllables: what a space, a shad or a line end becomes
// after what came before it (the tsheg, the non-breaking tsheg after NGA,
// no tsheg between a final GA or KA and its shad, blocks joined into lines).
#ifndef ACIP_UNICODE_LAYOUT_H_
#define ACIP_UNICODE_LAYOUT_H_

#include <string_view>

#include "unicode/DocumentWriter.h"
#include "unicode/Syllable.h"

inline constexpr char32_t kTsheg = 0x0F0B;
inline constexpr char32_t kNonBreakingTsheg = 0x0F0C;
inline constexpr char32_t kShad = 0x0F0D;

class Layout {
 public:
  // *writer must outlive the layout.
  explicit Layout(DocumentWriter* writer) : writer(writer) {}

  // One syllable read, with its last stack.
  void Syllable(std::u32string_view text, LastStack last);

  // A space of the input (0x20).
  void Space();

  // A shad of the input (',').
  void Shad();

  // A line end inside a block: the next line goes on the same output line.
  void JoinedLineEnd();

  // A line end the document keeps (the end of a block, a blank line, a line
  // end inside a comment); eol as the input had it.
  void KeptLineEnd(std::string_view eol);

  // A mark or a digit that stands on its own.
  void Mark(std::u32string_view text);

  // A mark that belongs to the syllable before it (the virama).
  void AttachedMark(std::u32string_view text);

  // Latin pass-through.
  void Latin(LatinKind kind, std::string_view text);

  // A passage starts or ends; mark is its ACIP byte, or 0 when the input
  // has none (a passage ended because its block ended).
  void MarkPassage(Passage passage, bool on, char mark);

  // The end of the input: writes what is still pending.
  void Finish() { WritePending(); }

 private:
  // What the last thing written was, as far as the rules care.
  enum class Prev { kLineStart, kSyllable, kSeparator, kShad, kOther };

  void WritePending() {
    if (!pending) return;
    pending = false;
    Write(kTsheg);
    prev = Prev::kSeparator;
  }
  void Write(char32_t c) { writer->Tibetan(std::u32string_view(&c, 1)); }

  DocumentWriter* writer;
  Prev prev = Prev::kLineStart;
  LastStack last = LastStack::kOther;  // of the last syllable, while prev is kSyllable
  // A space or joined line end right after a syllable: a tsheg, unless a
  // shad after a final GA or KA makes it a plain space.
  bool pending = false;
};

#endif  // ACIP_UNICODE_LAYOUT_H_
