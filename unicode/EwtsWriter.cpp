// EWTS document: spelled syllables as they come, Latin runs bracketed.
#include "unicode/EwtsWriter.h"

#include <algorithm>
#include <vector>

#include "unicode/CodePoints.h"
#include "unicode/EwtsSpelling.h"

namespace {

// A run of Latin text longer than this is written in pieces, so memory stays
// bounded whatever the input; a bracket whose partner is in another piece
// is then written as its code.
constexpr std::size_t kMaxLatin = 4096;

// True when a reader takes encoded, right after a letter, as the letter's
// part: a letter, a vowel, a mark or the reversed gigu's '-'.
bool JoinsLetterBefore(std::string_view encoded) {
  const char c = encoded.empty() ? ' ' : encoded.front();
  return ContinuesEwtsSyllable(c) || c == '-';
}

}  // namespace

EwtsWriter::EwtsWriter(Sink* sink) : DocumentWriter(sink) {
  latin.reserve(kMaxLatin + 256);
  matched.reserve(kMaxLatin + 256);
}

void EwtsWriter::Encode(std::u32string_view text, std::string* encoded) const {
  std::u32string scratch;
  SpellEwts(WithoutDottedCircles(text, &scratch), nullptr, encoded);
}

void EwtsWriter::EncodeSyllable(std::u32string_view text, std::span<const std::size_t> bareVowels,
                                std::string* encoded) const {
  if (text.find(kDottedCircle) == std::u32string_view::npos) {
    SpellEwts(text, &bareVowels, encoded);
    return;
  }
  // The places of the vowels A, in the text without the circles.
  std::u32string scratch;
  std::vector<std::size_t> places;
  for (const std::size_t place : bareVowels) {
    places.push_back(place - static_cast<std::size_t>(
                                 std::count(text.begin(), text.begin() + place, kDottedCircle)));
  }
  const std::span<const std::size_t> shifted(places);
  SpellEwts(WithoutDottedCircles(text, &scratch), &shifted, encoded);
}

void EwtsWriter::Tibetan(std::string_view encoded) {
  if (latinOpen) {
    // Spaces after Latin text belong to it.
    if (encoded.find_first_not_of('_') == std::string_view::npos) {
      latin.append(encoded.size(), ' ');
      if (latin.size() > kMaxLatin) WriteLatin();
      return;
    }
    CloseLatin();
  }
  if (seamOpen) encoded = CloseSeam(encoded);
  out.Append(encoded);
}

void EwtsWriter::TibetanAfterSyllable(std::string_view, std::string_view encoded) {
  AfterSyllable(encoded, {});
}

void EwtsWriter::MarkAfterSyllable(std::string_view, std::u32string_view text,
                                   std::string_view encoded) {
  AfterSyllable(encoded, EwtsAfterLetter(text));
}

void EwtsWriter::AfterSyllable(std::string_view encoded, std::string_view afterLetter) {
  // What was written decides, not the syllable's form: its marks took a
  // letter's form or their code, and a passage's mark may stand between.
  if (latinOpen || !EndsInEwtsLetter(out.LastBytes())) {
    // Brackets, an escape or nothing that reads on stand between the two.
    Tibetan(encoded);
    return;
  }
  if (seamOpen && !encoded.empty()) {
    // What parted them wrote nothing: the '.' below keeps them apart.
    seamOpen = false;
    tibetanAsIs = true;
  }
  if (!afterLetter.empty() && !out.LastBytes().ends_with(afterLetter)) {
    out.Append(afterLetter);
  } else if (!afterLetter.empty()) {
    // The stack carries that mark already (the syllables between wrote
    // nothing): a second one in its letter form reads as the mark twice.
    out.Append(encoded);
  } else {
    if (JoinsLetterBefore(encoded)) out.Append('.');
    out.Append(encoded);
  }
}

void EwtsWriter::OpenSeam() {
  if (!seamOpen) {
    seamOpen = true;
    seamAt = out.Appended();
  }
  tibetanAsIs = false;
}

std::string_view EwtsWriter::CloseSeam(std::string_view encoded) {
  // A piece that reads as nothing leaves the seam to what comes next.
  if (encoded.empty()) return encoded;
  seamOpen = false;
  tibetanAsIs = !latinOpen;
  if (out.Appended() != seamAt) return encoded;
  // The bytes as written: a mark's code here is no letter.
  const std::string_view before = out.LastBytes();
  if (EndsInEwtsLetter(before) && JoinsLetterBefore(encoded)) {
    out.Append('.');
  } else if (before.ends_with('/') && encoded.starts_with('/')) {
    // Shads side by side would read as a double shad: the first that
    // follows is written as its code.
    const bool twice = encoded.starts_with("//");
    std::string code;
    AppendEwtsEscape(twice ? kDoubleShad : kShad, &code);
    out.Append(code);
    encoded.remove_prefix(twice ? 2 : 1);
  }
  return encoded;
}

void EwtsWriter::CommentStart(char) { OpenSeam(); }

void EwtsWriter::CommentEnd(bool) { OpenSeam(); }

void EwtsWriter::AddLatin(std::string_view text) {
  if (!latinOpen) {
    latinOpen = true;
    tibetanAsIs = false;
  }
  latin.append(text);
  if (latin.size() > kMaxLatin) WriteLatin();
}

void EwtsWriter::Latin(LatinKind, std::string_view text) {
  OpenSeam();
  AddLatin(text);
}

void EwtsWriter::Mark(Passage, bool, char mark) {
  OpenSeam();
  if (mark != 0) AddLatin(std::string_view(&mark, 1));
}

void EwtsWriter::WriteLatin() {
  // Brackets that pair up within the run stay in it, nested; any other is
  // written outside the run's brackets as its code. So is a backslash, which
  // readers take for an escape inside brackets too, and the brackets of a
  // pair around one, so that it stands outside.
  matched.assign(latin.size(), 0);
  std::vector<std::size_t>& open = openScratch;
  open.clear();
  std::size_t backslashes = 0;
  for (std::size_t i = 0; i < latin.size(); ++i) {
    if (latin[i] == '[') {
      // Kept with the count of backslashes before it, to be compared at its
      // partner.
      open.push_back(i);
      backslashCounts.push_back(backslashes);
    } else if (latin[i] == ']' && !open.empty()) {
      const bool holdsBackslash = backslashCounts.back() != backslashes;
      matched[open.back()] = holdsBackslash ? 0 : 1;
      matched[i] = holdsBackslash ? 0 : 1;
      open.pop_back();
      backslashCounts.pop_back();
    } else if (latin[i] == '\\') {
      ++backslashes;
    }
  }
  backslashCounts.clear();
  bool inside = false;
  const std::string_view text = latin;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (((c == '[' || c == ']') && matched[i] == 0) || c == '\\') {
      if (inside) out.Append(']');
      inside = false;
      std::string code;
      AppendEwtsEscape(static_cast<unsigned char>(c), &code);
      out.Append(code);
      ++i;
      continue;
    }
    if (c == ' ' && !inside) {
      out.Append('_');
      ++i;
      continue;
    }
    if (!inside) out.Append('[');
    inside = true;
    // Inside, everything up to the next bracket or backslash stands as it is.
    std::size_t end = i + 1;
    while (end < text.size() && text[end] != '[' && text[end] != ']' && text[end] != '\\') ++end;
    out.Append(text.substr(i, end - i));
    i = end;
  }
  if (inside) out.Append(']');
  latin.clear();
}

void EwtsWriter::CloseLatin() {
  if (!latinOpen) return;
  WriteLatin();
  latinOpen = false;
  tibetanAsIs = !seamOpen;
}

void EwtsWriter::LineEnd(std::string_view eol) {
  CloseLatin();
  // A line end parts what stands on either side of it.
  seamOpen = false;
  tibetanAsIs = true;
  out.Append(eol);
}

void EwtsWriter::End() {
  CloseLatin();
  out.Flush();
}
