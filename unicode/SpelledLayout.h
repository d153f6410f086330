// The layout of an input that spells its own tshegs, shads and spaces (EWTS,
// Unicode Tibetan): each syllable's code points and each mark handed to the
// writer as they come, and the reports of such a reader, by line and column.
#ifndef ACIP_UNICODE_SPELLEDLAYOUT_H_
#define ACIP_UNICODE_SPELLEDLAYOUT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "unicode/AcipSpelling.h"
#include "unicode/Diagnostics.h"
#include "unicode/DocumentWriter.h"
#include "unicode/FlatCache.h"
#include "unicode/InputBuffer.h"
#include "unicode/OutputBuffer.h"
#include "unicode/Syllable.h"

// What the layout and the readers of such input keep of the syllables met:
// each depends on the syllable alone, for one output format, so it may be
// kept from one run to the next (EWTS is ASCII, a syllable of Unicode is
// not: the keys of the two never meet).
struct SpelledMemory {
  // The writer's form of each syllable, by its code points.
  FlatCache forms;
  // By a syllable's bytes in the input, the form of one that reported
  // nothing followed by the tsheg's.
  FlatCache quiet{OutputBuffer::kPadding};
  // EWTS: the code points of syllables that reported nothing, by their bytes.
  FlatCache readings;
};

class SpelledLayout {
 public:
  // *writer and *memory must outlive the layout; memory is what the runs
  // before of the same format kept, or empty. spellsVowels:
  // the writer spells a syllable out and writes its vowels A where the ACIP
  // of the same code points has them (EWTS); then each new syllable's ACIP
  // is found first.
  SpelledLayout(DocumentWriter* writer, bool spellsVowels, SpelledMemory* memory);

  // What the layout and its reader keep of the syllables met.
  SpelledMemory& Memory() { return *memory; }

  SpelledLayout(const SpelledLayout&) = delete;
  SpelledLayout& operator=(const SpelledLayout&) = delete;

  // One syllable: its stacks, each a letter, the letters under it and its
  // signs in the writers' order. REQUIRES: not empty.
  void Syllable(std::u32string_view codePoints);

  // A syllable in the writer's form, as Syllable gave it before.
  void SyllableForm(std::string_view encoded);

  // True when the writer keeps a map back to the input: then each syllable
  // comes after a SyllableFrom that says where it stood.
  bool TracksSpots() const { return tracksSpots; }
  void SyllableFrom(const InputSpot& spot) { writer->SyllableFrom(spot); }

  // The writer's form of a syllable, as Syllable writes it, written
  // nowhere. Valid until the next call.
  std::string_view FormOf(std::u32string_view codePoints);

  // The form of the syllable handed on last by Syllable or SyllableForm.
  // Valid until the next call.
  std::string_view LastForm() const { return lastForm; }

  // True when a syllable handed on now is written as its form stands, with
  // no SyllableFrom before it: no syllable comes right before it, and the
  // writer keeps no map back to the input.
  bool TakesQuietSyllables() const { return !afterSyllable && !tracksSpots; }

  // The tsheg in the writer's form.
  std::string_view TshegForm() const { return tsheg; }

  // A syllable in the writer's form, as Syllable gave it before, and the
  // tsheg right after it, at once: withTsheg is the form followed by
  // TshegForm(), with OutputBuffer::kPadding bytes readable past its end.
  // Returns false, having written nothing, when the writer cannot take it
  // as it is (then SyllableForm and Tibetan write it, and the writer's
  // repairs name their places). REQUIRES: TakesQuietSyllables().
  bool QuietSyllableWithTsheg(std::string_view withTsheg) {
    if (!writer->AppendPaddedAsIs(withTsheg)) return false;
    afterShad = false;
    return true;
  }

  // A character that stands on its own: a mark, a digit, a space, or text
  // that is neither Tibetan nor printable ASCII.
  void Tibetan(char32_t c);

  // Non-Tibetan text: printable ASCII bytes only.
  void Latin(std::string_view text) {
    afterSyllable = false;
    afterShad = false;
    writer->Latin(LatinKind::kComment, text);
  }

  // A line end as the input has it ("\n", "\r\n" or "\r").
  void LineEnd(std::string_view eol) {
    afterSyllable = false;
    afterShad = false;
    writer->LineEnd(eol);
  }

 private:
  const std::string& Encoded(char32_t c);
  // The form of a syllable not met before: with the vowels A where the
  // ACIP of the same code points has them, so that a transliteration spells
  // it as it spells that ACIP.
  void EncodeSyllable(std::u32string_view codePoints, std::string* encoded);

  AcipSpeller speller;
  SyllableReader reader;
  std::string acip;
  std::u32string spelled;
  std::u32string readBack;
  std::vector<std::size_t> bareVowels;

  DocumentWriter* writer;
  bool spellsVowels;
  bool tracksSpots;
  bool afterSyllable = false;
  bool afterShad = false;
  // A shad right after a shad: the second may be written otherwise than the
  // first (EWTS writes two as no double shad).
  std::string shadAfterShad;
  std::string doubleAfterShad;
  std::string tsheg;  // its form
  // The last bytes of the last syllable's form.
  static constexpr std::size_t kTail = 16;
  char tail[kTail] = {};
  std::size_t tailLength = 0;
  std::string_view lastForm;
  std::string scratch;
  // The writer's forms of the characters of the Tibetan block, made once.
  std::string tibetan[256];
  bool tibetanMade[256] = {};
  std::string other;  // of the last other character
  SpelledMemory* memory;
};

// What the readers of such input share: the position of every byte, the
// warnings at it, and the progress texts once the warnings before them are out.
class SpelledReader : public MarkupRepairs {
 public:
  // The objects must outlive the reader.
  SpelledReader(InputBuffer* input, SpelledLayout* layout, Diagnostics* diagnostics)
      : input(input), layout(layout), diagnostics(diagnostics) {}
  virtual ~SpelledReader() = default;

  SpelledReader(const SpelledReader&) = delete;
  SpelledReader& operator=(const SpelledReader&) = delete;

  // Reads the whole input, once.
  virtual void Run() = 0;

  // Warns of a writer's repair at the byte read last.
  void Repaired(std::string what, std::string_view text) override {
    Warn(input->OffsetOf(input->next) - 1, what, text, 1);
  }

 protected:
  // A warning about the length bytes from offset on, which stand on the
  // line being read; text is those bytes (or as many as a warning keeps).
  void Warn(std::int64_t offset, std::string_view what, std::string_view text,
            std::int64_t length = -1, WarningLevel severity = WarningLevel::kWarning);
  // Takes count bytes from next on, into the next block when they reach
  // past this one's end (Ahead made them readable).
  void Skip(std::size_t count) {
    for (;;) {
      const auto here = static_cast<std::size_t>(input->end - input->next);
      if (count <= here) {
        input->next += count;
        return;
      }
      count -= here;
      input->next = input->end;
      if (!input->Refill()) return;
    }
  }
  // The bytes readable from next on, at most n and past the block's end
  // too; 0 at the end of the input.
  std::size_t InHand(std::size_t n) {
    const auto here = static_cast<std::size_t>(input->end - input->next);
    if (here >= n) return n;
    if (here == 0 && !input->Refill()) return 0;
    return std::min(input->Ahead(n), n);
  }
  // Tells a writer that keeps a map back to the input that the syllable
  // handed on next stood from offset at up to end, on the line being read.
  void SyllableSpot(std::int64_t at, std::int64_t end) {
    if (layout->TracksSpots()) layout->SyllableFrom(SpotOf(at, end));
  }
  InputSpot SpotOf(std::int64_t at, std::int64_t end) const {
    return {at, end - at, line, at - lineStart + 1};
  }
  // A line starts at offset.
  void NewLine(std::int64_t offset) {
    ++line;
    previousLineStart = lineStart;
    lineStart = offset;
  }
  // Hands on the warnings so far and any progress texts owed.
  void Release() {
    if (diagnostics->Held() != 0) diagnostics->Release();
    if (input->ProgressOwed()) {
      diagnostics->HandCounts();
      input->ShowProgress();
    }
  }
  // The end of the input: everything still held.
  void Finish() {
    diagnostics->Release();
    diagnostics->HandCounts();
    input->ShowProgress();
  }

  InputBuffer* input;
  SpelledLayout* layout;
  Diagnostics* diagnostics;
  std::int64_t warningCount = 0;  // given by Warn
  std::int64_t line = 1;
  std::int64_t lineStart = 0;
  // Of the line before: a writer's repair at the byte read last may be
  // about its line end, read before the next line started.
  std::int64_t previousLineStart = 0;
};

#endif  // ACIP_UNICODE_SPELLEDLAYOUT_H_
