// Spaces, shads and line ends between syllables.
#include "unicode/Layout.h"

Layout::Layout(DocumentWriter* writer) : writer(writer) {
  writer->Encode(std::u32string(1, kTsheg), &tsheg);
  writer->Encode(std::u32string(1, kNonBreakingTsheg), &nonBreakingTsheg);
  writer->Encode(std::u32string(1, kShad), &shad);
  writer->Encode(U" ", &space);
}

void Layout::SpaceAfterOther() {
  // After a shad, a space or anything that is no syllable a space stays one.
  WritePending();
  writer->WriteTibetan(space);
  prev = Prev::kSeparator;
}

void Layout::Shad() {
  if (pending) {
    pending = false;
    writer->WriteTibetan(last == LastStack::kGaOrKa ? space : tsheg);
  } else if (prev == Prev::kSyllable && last == LastStack::kNga) {
    writer->WriteTibetan(nonBreakingTsheg);
  }
  writer->WriteTibetan(shad);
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
  writer->WriteTibetan(space);
  prev = Prev::kSeparator;
}

void Layout::KeptLineEnd(std::string_view eol) {
  WritePending();
  writer->LineEnd(eol);
  prev = Prev::kLineStart;
}

void Layout::Mark(std::u32string_view text) {
  AttachedMark(text);
  prev = Prev::kOther;
}

void Layout::AttachedMark(std::u32string_view text) {
  WritePending();
  scratch.clear();
  writer->Encode(text, &scratch);
  writer->WriteTibetan(scratch);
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
