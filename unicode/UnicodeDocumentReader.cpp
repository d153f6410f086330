// UTF-8 decoded a block at a time; syllables built stack by stack.
#include "unicode/UnicodeDocumentReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "unicode/ByteScans.h"
#include "unicode/CodePoints.h"
#include "unicode/TibetanCodePoints.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kByteOrderMark = 0xFEFF;
// U+0F0B in UTF-8.
constexpr unsigned char kTshegBytes[] = {0xE0, 0xBC, 0x8B};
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

// What a code point of the Tibetan block is to a syllable, by its low byte.
enum class Kind : std::uint8_t { kOther, kBase, kSub, kSign, kComposed };

constexpr std::array<Kind, 256> MakeKinds() {
  std::array<Kind, 256> kinds{};
  for (char32_t c = 0x0F00; c <= 0x0FFF; ++c) {
    Kind k = Kind::kOther;
    if (DecompositionOf(c).length != 0) {
      k = Kind::kComposed;
    } else if (IsBaseLetter(c)) {
      k = Kind::kBase;
    } else if (IsSubjoinedLetter(c)) {
      k = Kind::kSub;
    } else if (IsSignCodePoint(c)) {
      k = Kind::kSign;
    }
    kinds[c & 0xFF] = k;
  }
  return kinds;
}

constexpr std::array<Kind, 256> kKinds = MakeKinds();

// The quiet path scans the ends of syllables kEndsScanned bytes at a time
// and looks up keys of at most kMostKey bytes, both read past the end of the
// bytes in hand.
constexpr std::size_t kEndsScanned = 64;
constexpr std::size_t kMostKey = FlatCache::kWordKeyBytes;
static_assert(kEndsScanned + 1 <= InputBuffer::kMostAhead + InputBuffer::kSlack);

}  // namespace

void UnicodeDocumentReader::Run() {
  bool first = true;
  for (;;) {
    const std::size_t n = InHand(kMostSequence);
    if (n == 0) break;
    const unsigned char* p = input->next;
    const std::int64_t offset = input->OffsetOf(p);
    charAt = offset;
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
        // Taken first, so that a writer's repair of it names its own place.
        Skip(1);
        layout->Tibetan(b);
      }
      first = false;
      continue;
    }
    if (b == 0xE0 && n >= 3 && (p[1] & 0xFC) == 0xBC && (p[2] & 0xC0) == 0x80) {
      // The Tibetan block, nearly every character of such a text: three
      // bytes, E0 BC..BF xx.
      const char32_t c = 0x0F00 | (static_cast<char32_t>(p[1] & 0x03) << 6) | (p[2] & 0x3F);
      const Kind kind = kKinds[c & 0xFF];
      if (kind == Kind::kOther) {
        // Ends the syllable before it, which ends here.
        EndSyllable();
        Skip(3);
        first = false;
        layout->Tibetan(c);
        continue;
      }
      if (syllable.empty() && kind == Kind::kBase && QuietSyllable(p)) {
        first = false;
        continue;
      }
      if (syllable.empty()) syllableAt = offset;
      std::memcpy(sequence, p, 3);
      sequenceLength = 3;
      Skip(3);
      first = false;
      switch (kind) {
        case Kind::kBase:
          if (inStack && syllable.size() - signsStart > 1) EndStack();
          if (syllable.size() >= kMaxSyllable) EndSyllable();
          stackStart = syllable.size();
          syllable.push_back(c);
          signsStart = syllable.size();
          inStack = true;
          break;
        case Kind::kSub:
          if (inStack && signsStart == syllable.size() &&
              syllable.size() - stackStart < kMostStackLetters) {
            syllable.push_back(c);
            signsStart = syllable.size();
          } else {
            AddLetter(c, offset, 3);
          }
          break;
        case Kind::kSign:
          if (inStack && signsStart == syllable.size()) {
            syllable.push_back(c);
          } else {
            AddSign(c, offset, 3);
          }
          break;
        case Kind::kComposed:
          AddToSyllable(c, offset, 3);
          break;
        case Kind::kOther:
          EndSyllable();
          layout->Tibetan(c);
          break;
      }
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
      if (syllable.empty()) syllableAt = offset;
      AddToSyllable(c, offset, length);
    } else {
      EndSyllable();
      layout->Tibetan(c);
    }
  }
  charAt = input->OffsetOf(input->next);
  EndSyllable();
  Finish();
}

bool UnicodeDocumentReader::QuietSyllable(const unsigned char* p) {
  const unsigned char* const end = input->end;
  // Syllables read before, each with the tsheg after it, found by their
  // bytes up to the first character that may end them; a key holds letters
  // and signs only, from a letter on, so one found is the whole syllable
  // when the character after it is none.
  const unsigned char* q = p;
  const std::size_t tshegLength = layout->TshegForm().size();
  // The places from q on where a syllable may end, bit 0 for q, as far as
  // they were scanned: scanned again when none is left.
  std::uint64_t ends = 0;
  for (;;) {
    // The writer's repairs name the byte read last, as when each syllable
    // is read on its own.
    input->next = q;
    if (ends == 0) ends = FindTibetanRunEnds(q);
    const auto length = static_cast<std::size_t>(std::countr_zero(ends));
    const auto avail = static_cast<std::size_t>(end - q);
    if (length == 0 || length > kMostKey || length >= avail) break;
    const unsigned char* after = q + length;
    const bool tsheg = avail - length >= 3 && std::memcmp(after, kTshegBytes, 3) == 0;
    if (!tsheg && *after >= 0x80) {
      // The character after it must lie whole in the block, and end it.
      if (avail - length < 3) break;
      if (after[0] == 0xE0 && (after[1] & 0xFC) == 0xBC && (after[2] & 0xC0) == 0x80 &&
          kKinds[((after[1] & 0x03) << 6) | (after[2] & 0x3F)] != Kind::kOther) {
        break;
      }
    }
    std::string_view encoded;
    if (!quiet.Find(FlatCache::MakeWordKey(q, length), &encoded)) break;
    if (!tsheg || !layout->TakesQuietSyllables()) {
      SyllableSpot(input->OffsetOf(q), input->OffsetOf(after));
      layout->SyllableForm(encoded.substr(0, encoded.size() - tshegLength));
      input->next = after;
      return true;
    }
    if (!layout->QuietSyllableWithTsheg(encoded)) {
      layout->SyllableForm(encoded.substr(0, encoded.size() - tshegLength));
      input->next = after + 3;
      layout->Tibetan(kTsheg);
    }
    q = after + 3;
    // Past the bits scanned, none is left.
    ends = length + 3 < kEndsScanned ? ends >> (length + 3) : 0;
  }
  input->next = q;
  if (q != p) return true;
  // The run of letters and signs from p, when the block holds the byte
  // after it: the whole syllable, as its bytes.
  while (end - q >= 3 && q[0] == 0xE0 && (q[1] & 0xFC) == 0xBC && (q[2] & 0xC0) == 0x80 &&
         kKinds[((q[1] & 0x03) << 6) | (q[2] & 0x3F)] != Kind::kOther) {
    q += 3;
  }
  quietEnd = nullptr;
  // The character that ends the run must lie whole in the block: else the
  // syllable may go on past it.
  const bool endsHere = end - q >= 3 || (q != end && *q < 0x80);
  if (!endsHere || static_cast<std::size_t>(q - p) > kMostQuietBytes) return false;
  const std::string_view key(reinterpret_cast<const char*>(p), static_cast<std::size_t>(q - p));
  std::string_view encoded;
  if (quiet.Find(key, &encoded)) {
    SyllableSpot(input->OffsetOf(p), input->OffsetOf(q));
    layout->SyllableForm(encoded.substr(0, encoded.size() - tshegLength));
    input->next = q;
    return true;
  }
  // Read as any syllable; kept for the next time unless it warns.
  quietStart = p;
  quietEnd = q;
  quietWarnings = warningCount;
  return false;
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
  if (syllable.size() - stackStart == kMostStackLetters) {
    // No transliteration writes so tall a stack so that it reads back.
    Warn(offset, "stack of more letters than any script stacks", bytes);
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
