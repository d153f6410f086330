// UTF-8 decoded a block at a time; syllables built stack by stack.
#include "unicode/UnicodeDocumentReader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "unicode/TibetanCodePoints.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kByteOrderMark = 0xFEFF;
// The longest UTF-8 sequence.
constexpr std::size_t kMostSequence = 4;

bool IsPrintableAscii(unsigned char c) { return c > 0x20 && c < 0x7F; }

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes the sequence at p, n bytes in hand; returns its length, 0 when it
// is no UTF-8.
int Decode(const unsigned char* p, std::size_t n, char32_t* c) {
  const unsigned char b = p[0];
  if (b < 0xC2) return 0;
  if (b < 0xE0) {
    if (n < 2 || !IsContinuation(p[1])) return 0;
    *c = (static_cast<char32_t>(b & 0x1F) << 6) | (p[1] & 0x3F);
    return 2;
  }
  if (b < 0xF0) {
    if (n < 3 || !IsContinuation(p[1]) || !IsContinuation(p[2])) return 0;
    *c = (static_cast<char32_t>(b & 0x0F) << 12) | (static_cast<char32_t>(p[1] & 0x3F) << 6) |
         (p[2] & 0x3F);
    if (*c < 0x800 || (*c >= 0xD800 && *c <= 0xDFFF)) return 0;
    return 3;
  }
  if (b < 0xF5) {
    if (n < 4 || !IsContinuation(p[1]) || !IsContinuation(p[2]) || !IsContinuation(p[3])) {
      return 0;
    }
    *c = (static_cast<char32_t>(b & 0x07) << 18) | (static_cast<char32_t>(p[1] & 0x3F) << 12) |
         (static_cast<char32_t>(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    if (*c < 0x10000 || *c > 0x10FFFF) return 0;
    return 4;
  }
  return 0;
}

}  // namespace

void UnicodeDocumentReader::Run() {
  bool first = true;
  for (;;) {
    const std::size_t n = InHand(kMostSequence);
    if (n == 0) break;
    const unsigned char* p = input->next;
    const std::int64_t offset = input->OffsetOf(p);
    const unsigned char b = *p;
    if (b < 0x80) {
      EndSyllable();
      if (IsPrintableAscii(b)) {
        const unsigned char* run = p;
        while (run != input->end && IsPrintableAscii(*run)) ++run;
        layout->Latin(
            std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(run - p)));
        input->next = run;
      } else if (b == '\n' || b == '\r') {
        const bool crlf = b == '\r' && n > 1 && p[1] == '\n';
        layout->LineEnd(crlf ? "\r\n" : b == '\n' ? "\n" : "\r");
        const std::int64_t lineStarts = offset + (crlf ? 2 : 1);
        Skip(crlf ? 2 : 1);
        NewLine(lineStarts);
        Release();
      } else {
        if (b != ' ' && b != '\t') {
          Warn(offset, "control character", std::string_view(reinterpret_cast<const char*>(p), 1));
        }
        layout->Tibetan(b);
        Skip(1);
      }
      first = false;
      continue;
    }
    char32_t c = 0;
    const int length = Decode(p, n, &c);
    if (length == 0) {
      // A run of bytes that are no UTF-8: one report, each byte kept as
      // U+FFFD.
      EndSyllable();
      std::int64_t count = 0;
      std::string bytes;
      for (std::size_t k = n; k != 0 && *input->next >= 0x80 && Decode(input->next, k, &c) == 0;
           k = InHand(kMostSequence)) {
        if (bytes.size() < kMostWarningBytes) bytes.push_back(static_cast<char>(*input->next));
        Skip(1);
        ++count;
      }
      BadBytes(offset, count, bytes);
      first = false;
      continue;
    }
    std::memcpy(sequence, p, static_cast<std::size_t>(length));
    sequenceLength = length;
    Skip(static_cast<std::size_t>(length));
    if (first && c == kByteOrderMark) {
      first = false;
      continue;
    }
    first = false;
    if (IsSyllableCodePoint(c)) {
      AddToSyllable(c, offset, length);
    } else {
      EndSyllable();
      layout->Tibetan(c);
    }
  }
  EndSyllable();
  Finish();
}

void UnicodeDocumentReader::BadBytes(std::int64_t offset, std::int64_t count,
                                     std::string_view bytes) {
  Warn(offset, "bytes that are no UTF-8, kept as U+FFFD", bytes, count);
  for (std::int64_t i = 0; i < count; ++i) layout->Tibetan(kReplacement);
}

void UnicodeDocumentReader::AddToSyllable(char32_t c, std::int64_t offset, int length) {
  const Decomposition d = DecompositionOf(c);
  if (d.length == 0) {
    if (IsSignCodePoint(c)) {
      AddSign(c, offset, length);
    } else {
      AddLetter(c, offset, length);
    }
    return;
  }
  for (int i = 0; i < d.length; ++i) {
    if (IsSignCodePoint(d.parts[i])) {
      AddSign(d.parts[i], offset, length);
    } else {
      AddLetter(d.parts[i], offset, length);
    }
  }
}

void UnicodeDocumentReader::AddLetter(char32_t c, std::int64_t offset, int length) {
  (void)length;
  const std::string_view bytes(sequence, static_cast<std::size_t>(sequenceLength));
  if (IsBaseLetter(c)) {
    EndStack();
    if (syllable.size() >= kMaxSyllable) EndSyllable();
    stackStart = syllable.size();
    syllable.push_back(c);
    signsStart = syllable.size();
    inStack = true;
    return;
  }
  // A letter under another.
  if (!inStack) {
    Warn(offset, "subjoined letter with no letter above it", bytes);
    EndStack();
    stackStart = syllable.size();
    syllable.push_back(c);
    signsStart = syllable.size();
    inStack = true;
    return;
  }
  if (signsStart != syllable.size()) {
    Warn(offset, "subjoined letter after a sign of its stack", bytes);
    syllable.insert(syllable.begin() + static_cast<std::ptrdiff_t>(signsStart), c);
    ++signsStart;
    return;
  }
  syllable.push_back(c);
  signsStart = syllable.size();
}

void UnicodeDocumentReader::AddSign(char32_t c, std::int64_t offset, int length) {
  (void)length;
  const std::string_view bytes(sequence, static_cast<std::size_t>(sequenceLength));
  if (!inStack) {
    Warn(offset, "sign with no letter before it", bytes);
    EndStack();
    stackStart = syllable.size();
    signsStart = syllable.size();
    syllable.push_back(c);
    EndStack();
    return;
  }
  for (std::size_t i = signsStart; i < syllable.size(); ++i) {
    if (syllable[i] == c) {
      Warn(offset, "two of one sign on a stack", bytes);
      break;
    }
  }
  syllable.push_back(c);
}

void UnicodeDocumentReader::EndStack() {
  if (inStack && syllable.size() - signsStart > 1) {
    std::stable_sort(syllable.begin() + static_cast<std::ptrdiff_t>(signsStart), syllable.end(),
                     [](char32_t a, char32_t b) { return SignRank(a) < SignRank(b); });
  }
  inStack = false;
  stackStart = signsStart = syllable.size();
}
