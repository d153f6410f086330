// Syllables and marks to the writer, the forms of both kept for reuse.
#include "unicode/SpelledLayout.h"

namespace {

constexpr char32_t kTibetanBlock = 0x0F00;
// The mark that the writers join to the syllable before it.
constexpr char32_t kAttachedMark = 0x0F85;

}  // namespace

SpelledLayout::SpelledLayout(DocumentWriter* writer) : writer(writer) {
  syllables.reserve(kMostSyllables);
}

void SpelledLayout::Syllable(std::u32string_view codePoints) {
  auto found = syllables.find(codePoints);
  if (found == syllables.end()) {
    if (syllables.size() >= kMostSyllables) syllables.clear();
    scratch.clear();
    EncodeSyllable(codePoints, &scratch);
    found = syllables.emplace(std::u32string(codePoints), scratch).first;
  }
  const std::string& encoded = found->second;
  if (afterSyllable) {
    writer->TibetanAfterSyllable(tail, encoded);
  } else {
    writer->WriteTibetan(encoded);
  }
  afterSyllable = true;
  constexpr std::size_t kTail = 16;
  tail.assign(encoded.size() > kTail ? encoded.substr(encoded.size() - kTail) : encoded);
}

void SpelledLayout::EncodeSyllable(std::u32string_view codePoints, std::string* encoded) {
  acip.clear();
  if (speller.SpellSyllable(codePoints, &acip) && !acip.empty() && acip.back() != '\\') {
    readBack.clear();
    bareVowels.clear();
    reader.Read(acip, &readBack, nullptr, &bareVowels);
    if (readBack == codePoints) {
      writer->EncodeSyllable(codePoints, bareVowels, encoded);
      return;
    }
  }
  writer->Encode(codePoints, encoded);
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
  const std::string& encoded = Encoded(c);
  if (afterSyllable && c == kAttachedMark) {
    writer->TibetanAfterSyllable(tail, encoded);
  } else {
    writer->WriteTibetan(encoded);
  }
  afterSyllable = false;
}

void SpelledReader::Warn(std::int64_t offset, std::string_view what, std::string_view text,
                         std::int64_t length, IssueSeverity severity) {
  if (!diagnostics->Listing()) {
    diagnostics->Count(severity);
    return;
  }
  Warning w;
  w.offset = offset;
  w.line = line;
  w.column = offset - lineStart + 1;
  w.length = length >= 0 ? length : static_cast<std::int64_t>(text.size());
  w.level = severity;
  w.what = what;
  w.text = text.substr(0, kMostWarningBytes);
  diagnostics->Add(std::move(w));
  // The reports come in input order: none waits for a later one.
  diagnostics->Release();
}
