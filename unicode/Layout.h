// The layout between syllables: what a space, a shad or a line end becomes
// after what came before it (the tsheg, the non-breaking tsheg after NGA,
// no tsheg between a final GA or KA and its shad, blocks joined into lines).
#ifndef ACIP_UNICODE_LAYOUT_H_
#define ACIP_UNICODE_LAYOUT_H_

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "unicode/CodePoints.h"
#include "unicode/DocumentWriter.h"
#include "unicode/Syllable.h"

class Layout {
 public:
  // *writer must outlive the layout.
  explicit Layout(DocumentWriter* writer);

  // One syllable read, in the writer's form, with its last stack.
  void Syllable(std::string_view text, LastStack lastStack) {
    WritePending();
    if (prev == Prev::kSyllable) {
      writer->TibetanAfterSyllable(std::string_view(tail, tailLength), text);
    } else {
      writer->WriteTibetan(text);
    }
    // A syllable that reads as nothing (a lone '-') leaves what came before
    // it last: the end of a syllable's form, or a shad.
    shadBeforeNothing =
        text.empty() && (prev == Prev::kShad || (prev == Prev::kSyllable && shadBeforeNothing));
    if (!text.empty()) {
      tailLength = std::min(text.size(), kTail);
      std::memcpy(tail, text.data() + text.size() - tailLength, tailLength);
    } else if (prev != Prev::kSyllable) {
      tailLength = 0;
    }
    prev = Prev::kSyllable;
    last = lastStack;
  }

  // A space of the input (0x20).
  void Space() {
    if (prev == Prev::kSyllable && !pending) {
      AfterSyllable();
      return;
    }
    SpaceAfterOther();
  }

  // True when a syllable read before may go with what follows it through
  // QuietSyllableWithTsheg or QuietSyllableWithShad: not right after a
  // syllable or its mark, where the writer may join the two (Syllable).
  bool TakesQuietSyllables() const { return !pending && prev != Prev::kSyllable; }

  // True when the separator of a space or a joined line end right after a
  // syllable whose last stack is lastStack waits for what follows: a letter
  // settles it as a tsheg, a shad as a plain space or nothing. After any
  // other last stack it is a tsheg at once.
  static constexpr bool SeparatorWaits(LastStack lastStack) {
    return lastStack == LastStack::kGaOrKa;
  }

  // A syllable read before and the space or joined line end after it, at
  // once: textWithTsheg is its text in the writer's form and a tsheg, with
  // OutputBuffer::kPadding bytes readable past its end. Returns false,
  // having written nothing, when the writer cannot take it as it is.
  // REQUIRES: TakesQuietSyllables(), and the separator is a tsheg as it stands.
  bool QuietSyllableWithTsheg(std::string_view textWithTsheg) {
    if (!writer->AppendPaddedAsIs(textWithTsheg)) return false;
    prev = Prev::kSeparator;
    return true;
  }

  // A syllable read before and the shad right after it, at once: text is
  // its text in the writer's form, with OutputBuffer::kPadding bytes
  // readable past its end. Returns false, having written nothing, when the
  // writer cannot take it as it is. REQUIRES: TakesQuietSyllables().
  bool QuietSyllableWithShad(std::string_view text, LastStack lastStack) {
    if (!writer->AppendPaddedAsIs(text)) return false;
    if (lastStack == LastStack::kNga) writer->WriteTibetanPadded(nonBreakingTsheg.View());
    writer->WriteTibetanPadded(shad.View());
    prev = Prev::kShad;
    return true;
  }

  // A shad of the input (',').
  void Shad();

  // A line end inside a block: the next line goes on the same output line.
  void JoinedLineEnd();

  // A line end the document keeps: the end of a block or of the input, or
  // a blank line; eol as the input had it. A syllable before it takes its
  // tsheg first, as a woodblock line that ends mid-sentence does; a final GA
  // or KA only when no shad comes next (then the line end is the space such
  // a shad keeps).
  void KeptLineEnd(std::string_view eol);

  // A line end inside a comment, kept as it is.
  void CommentLineEnd(std::string_view eol);

  // A mark or a digit that stands on its own.
  void Mark(std::u32string_view text);

  // A mark that belongs to the syllable before it (the virama).
  void AttachedMark(std::u32string_view text);

  // Latin pass-through.
  void Latin(LatinKind kind, std::string_view text);

  // A comment starts (open is '[' or '{') or ends (closed is false when it
  // ended with its block or the input).
  void CommentStart(char open);
  void CommentEnd(bool closed) { writer->CommentEnd(closed); }

  // A passage starts or ends; mark is its ACIP byte, or 0 when the input
  // has none (a passage ended because its block ended).
  void MarkPassage(Passage passage, bool on, char mark);

  // The end of the input: writes what is still pending.
  void Finish() { WritePending(); }

  // True at the start of a line with nothing pending: what comes next is
  // laid out as at the start of a document.
  bool Settled() const { return prev == Prev::kLineStart && !pending; }

 private:
  // What the last thing written was, as far as the rules care.
  enum class Prev { kLineStart, kSyllable, kSeparator, kShad, kOther };

  void WritePending() {
    if (!pending) return;
    pending = false;
    writer->WriteTibetanPadded(tsheg.View());
    prev = Prev::kSeparator;
    if (!heldLineEnds.empty()) WriteHeldLineEnds();
  }
  void WriteHeldLineEnds();
  void SpaceAfterOther();
  // A space or a joined line end right after a syllable.
  void AfterSyllable() {
    if (SeparatorWaits(last)) {
      pending = true;
      pendingSpace = true;
    } else {
      writer->WriteTibetanPadded(tsheg.View());
      prev = Prev::kSeparator;
    }
  }

  DocumentWriter* writer;
  Prev prev = Prev::kLineStart;
  LastStack last = LastStack::kOther;  // of the last syllable, while prev is kSyllable
  // The last bytes of the last syllable's form and of the marks it took,
  // likewise.
  static constexpr std::size_t kTail = 16;
  char tail[kTail] = {};
  std::size_t tailLength = 0;
  bool shadBeforeNothing = false;  // the last syllable read as nothing, after a shad
  // A space or joined line end right after a final GA or KA: a tsheg, unless
  // a shad comes next (then a plain space).
  bool pending = false;
  // Kept line ends after the pending separator, as the input had them, and
  // whether that separator is a space (kept before a shad) or the first of
  // them.
  std::string heldLineEnds;
  bool pendingSpace = false;

  // The writer's forms of the marks and digits, each made once: a page of
  // digits would encode every one anew. Those of one code point of the
  // Tibetan block by its place there; the few others each while it keeps its
  // slot.
  struct EncodedMark {
    std::u32string text;
    std::string encoded;
    bool made = false;
  };
  static constexpr std::size_t kMarkSlots = 61;
  EncodedMark marks[kMarkSlots];
  std::string tibetanMarks[256];
  bool tibetanMarkMade[256] = {};
  const std::string& Encoded(std::u32string_view text);
  // The writer's forms of what the layout adds, each with
  // OutputBuffer::kPadding bytes readable past its end: appended as one
  // fixed-size copy.
  class PaddedForm {
   public:
    explicit PaddedForm(std::string_view form)
        : bytes(std::string(form) + std::string(OutputBuffer::kPadding, '\0')),
          length(form.size()) {}
    std::string_view View() const { return std::string_view(bytes.data(), length); }

   private:
    std::string bytes;
    std::size_t length;
  };
  static PaddedForm Form(const DocumentWriter& writer, std::u32string_view text);
  const PaddedForm tsheg;
  const PaddedForm nonBreakingTsheg;
  const PaddedForm shad;
  const PaddedForm shadAfterShad;  // a shad right after a shad
  const PaddedForm space;
};

#endif  // ACIP_UNICODE_LAYOUT_H_
