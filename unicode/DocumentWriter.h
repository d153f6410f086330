// The writers' side of a Unicode run: what the layout hands on (Tibetan code
// points, Latin pass-through, line ends, small and bold passages).
#ifndef ACIP_UNICODE_DOCUMENTWRITER_H_
#define ACIP_UNICODE_DOCUMENTWRITER_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/Sink.h"
#include "unicode/OutputBuffer.h"
#include "unicode/SpellingMap.h"

// What a piece of Latin pass-through is.
enum class LatinKind {
  kComment,  // [...] with its brackets, or the inside of {...}
  kMarker,   // a folio marker such as @12A, or an '@' that is none
  kSymbol,   // a byte that is no ACIP, kept as it is
};

// The passages that change the look of the text.
enum class Passage {
  kSmall,  // ( ... ) or < ... >
  kBold,   // _ ... _
};

// The language tag of ACIP text kept as it is (in braces, a reading not
// placed): Tibetan in ACIP's Latin letters.
inline constexpr std::string_view kAcipLanguage = "bo-Latn-x-acip";

// Told of each change a writer makes to the marks of the input so that its
// document nests (a passage closed and reopened around another's end), and
// of marks its document cannot take as they come (a folio marker that
// repeats).
class MarkupRepairs {
 public:
  virtual ~MarkupRepairs() = default;

  // A repair at the byte read last: what says what was done, text is the
  // ACIP mark that made it needed.
  virtual void Repaired(std::string what, std::string_view text) = 0;
};

// Writes one document in one format. The calls come in document order,
// between one Begin and one End.
class DocumentWriter {
 public:
  // *sink must outlive the writer.
  explicit DocumentWriter(Sink* sink) : out(sink) {}
  virtual ~DocumentWriter() = default;

  DocumentWriter(const DocumentWriter&) = delete;
  DocumentWriter& operator=(const DocumentWriter&) = delete;

  // Appends encoded Tibetan text, with OutputBuffer::kPadding bytes readable
  // past its end, and returns true when the writer takes it as it is; else
  // writes nothing and returns false.
  bool AppendPaddedAsIs(std::string_view encoded) {
    if (tibetanAsIs) out.AppendPadded(encoded);
    return tibetanAsIs;
  }

  // Tibetan text in the form Encode gives: as Tibetan, but without a call
  // while the writer takes it as it is.
  void WriteTibetan(std::string_view encoded) {
    if (tibetanAsIs) {
      out.Append(encoded);
    } else {
      Tibetan(encoded);
    }
  }

  // As WriteTibetan, for text with OutputBuffer::kPadding bytes readable
  // past its end.
  void WriteTibetanPadded(std::string_view encoded) {
    if (tibetanAsIs) {
      out.AppendPadded(encoded);
    } else {
      Tibetan(encoded);
    }
  }

  // The start of the document (a header, for formats that have one).
  virtual void Begin() = 0;

  // Appends to *out the form in which Tibetan takes text (UTF-8, or RTF
  // escapes): code points of Tibetan, and spaces. The form depends on the
  // text alone, so it may be kept and written again.
  virtual void Encode(std::u32string_view text, std::string* out) const = 0;

  // As Encode, for the reading of one syllable; bareVowels are the places of
  // its vowels A (as SyllableReader::Read gives them), for formats that spell a
  // syllable out and write that vowel. The form depends on both alone.
  virtual void EncodeSyllable(std::u32string_view text, std::span<const std::size_t> bareVowels,
                              std::string* out) const {
    (void)bareVowels;
    Encode(text, out);
  }

  // Tibetan text, in the form Encode gives.
  virtual void Tibetan(std::string_view encoded) = 0;

  // Tibetan text in the form Encode gives that follows a syllable with
  // nothing between them (the rest of a syllable cut for length, a mark of
  // the syllable before); before is the end of that syllable's form and of
  // the marks it took (their last bytes, at most 16). For formats in which
  // two forms side by side could read as one.
  virtual void TibetanAfterSyllable(std::string_view before, std::string_view encoded) {
    (void)before;
    WriteTibetan(encoded);
  }

  // As TibetanAfterSyllable, for a mark of the syllable before it: text is
  // its code points, encoded their form as Encode gives it.
  virtual void MarkAfterSyllable(std::string_view before, std::u32string_view text,
                                 std::string_view encoded) {
    (void)text;
    TibetanAfterSyllable(before, encoded);
  }

  // Latin pass-through: printable ASCII bytes and nothing else.
  virtual void Latin(LatinKind kind, std::string_view text) = 0;

  // A line end of the input that the document keeps: eol is "\n", "\r\n"
  // or "\r", as the input had it.
  virtual void LineEnd(std::string_view eol) = 0;

  // A comment starts: open is '[' or '{'. Its text follows as Latin of
  // kComment, with the brackets of a '[' comment, and its line ends as
  // LineEnd.
  virtual void CommentStart(char open) { (void)open; }

  // The comment ends: closed is false when its block or the input ended
  // first.
  virtual void CommentEnd(bool closed) { (void)closed; }

  // A passage starts (on) or ends; mark is the ACIP byte that says so
  // ('(', ')', '<', '>', '_'), for formats that can only keep it as it is;
  // 0 when the input has none (a passage left open ends with its block).
  virtual void Mark(Passage passage, bool on, char mark) = 0;

  // The end of the document: closes whatever Begin opened and hands the
  // bytes to the sink. Called once, also after an input with no text.
  virtual void End() = 0;

  // True when the writer keeps a map back to the input: then a reader that
  // knows where its syllables stand calls SyllableFrom before each one.
  bool WantsSpots() const { return wantsSpots; }

  // Where the syllable handed on next stood in the input.
  virtual void SyllableFrom(const InputSpot& spot) { (void)spot; }

  // The end of a part of a document that the writer of another part goes
  // on with: hands the bytes to the sink. REQUIRES: right after a line end
  // that ends a blank line, where a writer holds nothing back.
  void EndPart() { out.Flush(); }

  // What the writer carries past a blank line into the text after it, as
  // bytes: two writers with equal states write the rest alike. Empty for a
  // writer that carries nothing there.
  virtual bool CarriesState() const { return false; }
  virtual std::string CarriedState() const { return {}; }

  // Goes on as a writer whose CarriedState was state would, with nothing
  // written since. REQUIRES: state came from CarriedState or GuessedState
  // of a writer of the same format and options.
  virtual void CarryOn(std::string_view state) { (void)state; }

  // A guess at the state after the input before (its last bytes; all of it
  // when whole): nullopt when the bytes are too few to guess from. A wrong
  // guess costs time, never a byte: it is checked against the writer
  // before.
  virtual std::optional<std::string> GuessedState(std::string_view before, bool whole) const {
    (void)before;
    (void)whole;
    return std::string();
  }

  // Where the writer tells of the repairs it makes; none when null.
  virtual void SetRepairs(MarkupRepairs* r) { (void)r; }

  // Hands full blocks to the sink from the converting thread, not from a
  // thread of their own (OutputBuffer::WriteOnCallingThread).
  void WriteOnCallingThread() { out.WriteOnCallingThread(); }

 protected:
  OutputBuffer out;
  // True while Tibetan would only append its text to out, as it is.
  bool tibetanAsIs = true;
  bool wantsSpots = false;
};

// What mark (a shad or a double shad) adds, in writer's form, to a shad
// right before it: two shads may be written otherwise than one shad twice.
std::string FormAfterShad(const DocumentWriter& writer, char32_t mark);

// text without the dotted circles the reader puts under a mark with no
// letter: a display aid, kept by the formats for reading (HTML, RTF) and
// left out of those for data (text, TEI, EWTS). The copy, when one is
// needed, goes to *scratch.
std::u32string_view WithoutDottedCircles(std::u32string_view text, std::u32string* scratch);

// Appends the UTF-8 form of text to *out; code points past U+10FFFF, and
// the surrogates, become U+FFFD.
void AppendUtf8(std::u32string_view text, std::string* out);

#endif  // ACIP_UNICODE_DOCUMENTWRITER_H_
