// Syllables and marks to the writer, the forms of both kept for reuse.
#include "unicode/SpelledLayout.h"

#include <algorithm>
#include <cstring>

#include "unicode/CodePoints.h"
#include "unicode/TibetanCodePoints.h"

namespace {

constexpr char32_t kTibetanBlock = 0x0F00;
// The mark that the writers join to the syllable before it.
constexpr char32_t kAttachedMark = 0x0F85;

}  // namespace

SpelledLayout::SpelledLayout(DocumentWriter* writer, bool spellsVowels, SpelledMemory* memory)
    : writer(writer),
      spellsVowels(spellsVowels),
      tracksSpots(writer->WantsSpots()),
      memory(memory) {
  writer->Encode(std::u32string(1, kTsheg), &tsheg);
  shadAfterShad = FormAfterShad(*writer, kShad);
  doubleAfterShad = FormAfterShad(*writer, kDoubleShad);
}

void SpelledLayout::Syllable(std::u32string_view codePoints) { SyllableForm(FormOf(codePoints)); }

std::string_view SpelledLayout::FormOf(std::u32string_view codePoints) {
  const std::string_view key(reinterpret_cast<const char*>(codePoints.data()),
                             codePoints.size() * sizeof(char32_t));
  std::string_view encoded;
  if (!memory->forms.Find(key, &encoded)) {
    scratch.clear();
    EncodeSyllable(codePoints, &scratch);
    encoded = scratch;
    memory->forms.Add(key, scratch);
  }
  return encoded;
}

void SpelledLayout::SyllableForm(std::string_view encoded) {
  lastForm = encoded;
  if (afterSyllable) {
    writer->TibetanAfterSyllable(std::string_view(tail, tailLength), encoded);
  } else {
    writer->WriteTibetan(encoded);
  }
  afterSyllable = true;
  afterShad = false;
  // The end of the form, for what may follow it with nothing between.
  tailLength = std::min(encoded.size(), kTail);
  if (tailLength != 0) std::memcpy(tail, encoded.data() + encoded.size() - tailLength, tailLength);
}

void SpelledLayout::EncodeSyllable(std::u32string_view codePoints, std::string* encoded) {
  if (!spellsVowels) {
    writer->Encode(codePoints, encoded);
    return;
  }
  // The signs ACIP cannot spell are left out of the ACIP; the places of the
  // vowels A in what is left are found in the whole.
  acip.clear();
  if (speller.SpellWithoutUnspelled(codePoints, &spelled, &acip)) {
    std::string_view letters = acip;
    if (letters.ends_with('\\')) letters.remove_suffix(1);  // the virama, after the syllable
    readBack.clear();
    bareVowels.clear();
    reader.Read(letters, &readBack, nullptr, &bareVowels);
    if (std::u32string_view(spelled).starts_with(readBack)) {
      std::size_t from = 0;  // the code point of codePoints that spelled[i] is
      std::size_t i = 0;
      for (std::size_t& at : bareVowels) {
        // at counts the code points of spelled before the vowel.
        while (i < at) {
          while (codePoints[from] != spelled[i]) ++from;
          ++from;
          ++i;
        }
        at = from;
      }
      writer->EncodeSyllable(codePoints, bareVowels, encoded);
      return;
    }
  }
  // No ACIP to follow: the vowel A on every stack without a vowel sign, so
  // that no reader takes two stacks for one.
  bareVowels.clear();
  for (std::size_t i = 0; i < codePoints.size();) {
    std::size_t end = i + 1;
    while (end < codePoints.size() && IsSubjoinedLetter(codePoints[end])) ++end;
    bool voweled = false;
    std::size_t next = end;
    while (next < codePoints.size() && IsSignCodePoint(codePoints[next])) {
      voweled = voweled || SignRank(codePoints[next]) == kVowelRank ||
                SignRank(codePoints[next]) == kLongMarkRank;
      ++next;
    }
    if (!voweled && IsBaseLetter(codePoints[i])) bareVowels.push_back(end);
    i = next;
  }
  writer->EncodeSyllable(codePoints, bareVowels, encoded);
}

const std::string& SpelledLayout::Encoded(char32_t c) {
  if (c >= kTibetanBlock && c < kTibetanBlock + 256) {
    const std::size_t i = c - kTibetanBlock;
    if (!tibetanMade[i]) {
      writer->Encode(std::u32string_view(&c, 1), &tibetan[i]);
      tibetanMade[i] = true;
    }
    return tibetan[i];
  }
  other.clear();
  writer->Encode(std::u32string_view(&c, 1), &other);
  return other;
}

void SpelledLayout::Tibetan(char32_t c) {
  const std::string& encoded = afterShad && c == kShad         ? shadAfterShad
                               : afterShad && c == kDoubleShad ? doubleAfterShad
                                                               : Encoded(c);
  if (afterSyllable && c == kAttachedMark) {
    writer->TibetanAfterSyllable(std::string_view(tail, tailLength), encoded);
  } else {
    writer->WriteTibetan(encoded);
  }
  afterSyllable = false;
  afterShad = c == kShad;
}

void SpelledReader::Warn(std::int64_t offset, std::string_view what, std::string_view text,
                         std::int64_t length, WarningLevel severity) {
  ++warningCount;
  if (!diagnostics->Listing()) {
    diagnostics->Count(severity);
    return;
  }
  Warning w;
  w.offset = offset;
  const bool lineBefore = offset < lineStart && line > 1;
  w.line = lineBefore ? line - 1 : line;
  w.column = offset - (lineBefore ? previousLineStart : lineStart) + 1;
  w.length = length >= 0 ? length : static_cast<std::int64_t>(text.size());
  w.level = severity;
  w.what = what;
  w.text = text.substr(0, kMostWarningBytes);
  diagnostics->Add(std::move(w));
  // The reports come in input order: none waits for a later one.
  diagnostics->Release();
}
