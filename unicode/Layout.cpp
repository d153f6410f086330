// Spaces, shads and line ends between syllables.
#include "unicode/Layout.h"

void Layout::Syllable(std::u32string_view text, LastStack lastStack) {
  WritePending();
  writer->Tibetan(text);
  prev = Prev::kSyllable;
  last = lastStack;
}

void Layout::Space() {
  if (prev == Prev::kSyllable && !pending) {
    pending = true;
    return;
  }
  // After a shad, a space or anything that is no syllable a space stays one.
  WritePending();
  Write(U' ');
  prev = Prev::kSeparator;
}

void Layout::Shad() {
  if (pending) {
    pending = false;
    Write(last == LastStack::kGaOrKa ? U' ' : kTsheg);
  } else if (prev == Prev::kSyllable && last == LastStack::kNga) {
    Write(kNonBreakingTsheg);
  }
  Write(kShad);
  prev = Prev::kShad;
}

void Layout::JoinedLineEnd() {
  // After a separator the line end adds nothing: a line that ends in a
  // space joins the next with that space alone.
  if (pending || prev == Prev::kSeparator) return;
  if (prev == Prev::kSyllable) {
    pending = true;
    return;
  }
  Write(U' ');
  prev = Prev::kSeparator;
}

void Layout::KeptLineEnd(std::string_view eol) {
  WritePending();
  writer->LineEnd(eol);
  prev = Prev::kLineStart;
}

void Layout::Mark(std::u32string_view text) {
  WritePending();
  writer->Tibetan(text);
  prev = Prev::kOther;
}

void Layout::AttachedMark(std::u32string_view text) {
  WritePending();
  writer->Tibetan(text);
}

void Layout::Latin(LatinKind kind, std::string_view text) {
  WritePending();
  writer->Latin(kind, text);
  prev = Prev::kOther;
}

void Layout::MarkPassage(Passage passage, bool on, char mark) {
  // The marks are no text: the syllable before them still decides what a
  // shad after them takes.
  WritePending();
  writer->Mark(passage, on, mark);
}
