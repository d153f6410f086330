// Spaces, shads and line ends between syllables.
#include "unicode/Layout.h"

namespace {

// Line ends held after a final GA or KA, in bytes: a few blank lines.
constexpr std::size_t kMaxHeldLineEnds = 64;

}  // namespace

Layout::Layout(DocumentWriter* writer)
    : writer(writer),
      tsheg(Form(*writer, std::u32string(1, kTsheg))),
      nonBreakingTsheg(Form(*writer, std::u32string(1, kNonBreakingTsheg))),
      shad(Form(*writer, std::u32string(1, kShad))),
      shadAfterShad(FormAfterShad(*writer, kShad)),
      space(Form(*writer, U" ")) {}

Layout::PaddedForm Layout::Form(const DocumentWriter& writer, std::u32string_view text) {
  std::string encoded;
  writer.Encode(text, &encoded);
  return PaddedForm(encoded);
}

void Layout::SpaceAfterOther() {
  // After a shad, a space or anything that is no syllable a space stays one.
  WritePending();
  writer->WriteTibetanPadded(space.View());
  prev = Prev::kSeparator;
}

void Layout::Shad() {
  if (pending) {
    pending = false;
    if (pendingSpace) writer->WriteTibetanPadded(space.View());
    WriteHeldLineEnds();
  } else if (prev == Prev::kSyllable && last == LastStack::kNga) {
    writer->WriteTibetanPadded(nonBreakingTsheg.View());
  }
  const bool afterShad = prev == Prev::kShad || (prev == Prev::kSyllable && shadBeforeNothing);
  writer->WriteTibetanPadded(afterShad ? shadAfterShad.View() : shad.View());
  prev = Prev::kShad;
}

void Layout::JoinedLineEnd() {
  // After a separator the line end adds nothing: a line that ends in a
  // space joins the next with that space alone.
  if (pending || prev == Prev::kSeparator) return;
  if (prev == Prev::kSyllable) {
    AfterSyllable();
    return;
  }
  writer->WriteTibetanPadded(space.View());
  prev = Prev::kSeparator;
}

void Layout::KeptLineEnd(std::string_view eol) {
  if (prev == Prev::kSyllable && !pending && SeparatorWaits(last)) {
    pending = true;
    pendingSpace = false;
  }
  if (pending && heldLineEnds.size() + eol.size() <= kMaxHeldLineEnds) {
    heldLineEnds.append(eol);
    return;
  }
  // So many blank lines after a final GA or KA: what follows them is no
  // longer its shad.
  WritePending();
  if (prev == Prev::kSyllable) writer->WriteTibetanPadded(tsheg.View());
  writer->LineEnd(eol);
  prev = Prev::kLineStart;
}

void Layout::CommentLineEnd(std::string_view eol) {
  WritePending();
  writer->LineEnd(eol);
  prev = Prev::kLineStart;
}

void Layout::WriteHeldLineEnds() {
  // Each line end as the input had it: "\r\n" is one, a lone "\r" or "\n"
  // another.
  const std::string_view held = heldLineEnds;
  for (std::size_t i = 0; i < held.size();) {
    const std::size_t n = held[i] == '\r' && i + 1 < held.size() && held[i + 1] == '\n' ? 2 : 1;
    writer->LineEnd(held.substr(i, n));
    i += n;
  }
  heldLineEnds.clear();
  prev = Prev::kLineStart;
}

void Layout::Mark(std::u32string_view text) {
  AttachedMark(text);
  prev = Prev::kOther;
}

void Layout::AttachedMark(std::u32string_view text) {
  WritePending();
  const std::string& encoded = Encoded(text);
  if (prev != Prev::kSyllable) {
    writer->WriteTibetan(encoded);
    return;
  }
  writer->MarkAfterSyllable(std::string_view(tail, tailLength), text, encoded);
  // The mark is the end of what the syllable wrote now.
  std::string_view added = encoded;
  if (added.size() >= kTail) {
    added.remove_prefix(added.size() - kTail);
    tailLength = 0;
  } else if (tailLength + added.size() > kTail) {
    const std::size_t drop = tailLength + added.size() - kTail;
    std::memmove(tail, tail + drop, tailLength - drop);
    tailLength -= drop;
  }
  std::memcpy(tail + tailLength, added.data(), added.size());
  tailLength += added.size();
}

const std::string& Layout::Encoded(std::u32string_view text) {
  if (text.size() == 1 && IsTibetan(text[0])) {
    const std::size_t i = text[0] - kFirstTibetan;
    if (!tibetanMarkMade[i]) {
      writer->Encode(text, &tibetanMarks[i]);
      tibetanMarkMade[i] = true;
    }
    return tibetanMarks[i];
  }
  EncodedMark& m = marks[(text.empty() ? 0 : text[0] * 4 + text.size()) % kMarkSlots];
  if (!m.made || m.text != text) {
    m.text.assign(text);
    m.encoded.clear();
    writer->Encode(text, &m.encoded);
    m.made = true;
  }
  return m.encoded;
}

void Layout::Latin(LatinKind kind, std::string_view text) {
  WritePending();
  writer->Latin(kind, text);
  prev = Prev::kOther;
}

void Layout::CommentStart(char open) {
  WritePending();
  writer->CommentStart(open);
  prev = Prev::kOther;
}

void Layout::MarkPassage(Passage passage, bool on, char mark) {
  // The marks are no text: the syllable before them still decides what a
  // shad after them takes.
  WritePending();
  writer->Mark(passage, on, mark);
}
