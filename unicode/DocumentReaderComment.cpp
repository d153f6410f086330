// The document reader's comments: [...] and {...} passed through as Latin,
// in bulk where the bytes allow.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "unicode/BytePack.h"
#include "unicode/ByteScans.h"
#include "unicode/DocumentReader.h"
#include "unicode/ReaderClasses.h"

namespace {

// A byte of a comment: copied, dropped (an illegal byte whose warning is
// only counted), or handled one by one.
enum class CommentByte : unsigned char { kStop = 0, kPlain = 1, kIllegal = 2 };

// By whether warnings are listed, and by the kind of comment ('[' or '{').
std::array<std::array<CommentByte, 256>, 2> MakeCommentBytes(bool listing) {
  std::array<std::array<CommentByte, 256>, 2> tables;
  for (int brace = 0; brace < 2; ++brace) {
    for (int i = 0; i < 256; ++i) {
      const auto c = static_cast<unsigned char>(i);
      CommentByte k = CommentByte::kStop;
      if (c >= 0x20 && c < 0x7F) {
        k = CommentByte::kPlain;
      } else if (kClasses[c] == ByteClass::kIllegal && !listing) {
        k = CommentByte::kIllegal;
      }
      tables[brace][i] = k;
    }
    const char* const brackets = brace == 1 ? "{}" : "[]";
    tables[brace][static_cast<unsigned char>(brackets[0])] = CommentByte::kStop;
    tables[brace][static_cast<unsigned char>(brackets[1])] = CommentByte::kStop;
  }
  return tables;
}

const std::array<std::array<CommentByte, 256>, 2> kCommentBytes[2] = {MakeCommentBytes(false),
                                                                      MakeCommentBytes(true)};

// The set bits of a byte, by table: without a popcount instruction in the
// target, std::popcount is a library call.
std::array<std::uint8_t, 256> MakeBitCounts() {
  std::array<std::uint8_t, 256> counts;
  for (int i = 0; i < 256; ++i) {
    counts[i] = static_cast<std::uint8_t>(std::popcount(static_cast<unsigned>(i)));
  }
  return counts;
}

const std::array<std::uint8_t, 256> kBitCount = MakeBitCounts();

// Latin of a comment goes to the layout in pieces of at most this many bytes.
constexpr std::size_t kCommentPiece = 256;

}  // namespace

void DocumentReader::Comment(unsigned char open) {
  const unsigned char close = open == '[' ? ']' : '}';
  if (!ClosedInBlock(open)) {
    // A stray bracket: the text after it is read as if it were not there.
    const char text[] = {static_cast<char>(open), 0};
    if (Listing()) {
      Warn(Here(),
           std::string("'") + text + "' with no '" + static_cast<char>(close) +
               "' before the end of its block",
           text);
    } else {
      diagnostics->Count(IssueSeverity::kWarning);
    }
    layout->Latin(LatinKind::kSymbol, std::string_view(text, 1));
    return;
  }
  const Opener at = Here();
  // The Latin in hand, and the comment's first bytes for the warning when
  // it stays open.
  // (16 bytes more: the bulk copy stores a whole load past a piece's end.)
  char piece[kCommentPiece + 16];
  std::size_t pieceLength = 0;
  char start[kMaxShown + 2];  // one byte more, stored into and not counted
  std::size_t startLength = 0;
  start[startLength++] = static_cast<char>(open);
  if (open == '[') piece[pieceLength++] = '[';
  auto flush = [&] {
    if (pieceLength == 0) return;
    layout->Latin(LatinKind::kComment, std::string_view(piece, pieceLength));
    pieceLength = 0;
  };
  auto add = [&](unsigned char c) {
    piece[pieceLength++] = static_cast<char>(c);
    if (pieceLength == kCommentPiece) flush();
  };
  auto unclosed = [&] {
    flush();
    layout->CommentEnd(false);
    inComment = false;
    Warn(at, open == '[' ? "unclosed comment" : "unclosed '{' passage",
         std::string_view(start, startLength));
  };
  inComment = true;
  layout->CommentStart(static_cast<char>(open));
  const bool listing = Listing();
  int depth = 1;
  unsigned char c;
  // In bulk, without a branch on each byte's class: printable bytes that
  // are no bracket of its kind; and, when warnings are only counted, runs
  // of illegal bytes, one warning each (illegalRun: the last byte taken
  // was one of them, also across blocks).
  const std::array<CommentByte, 256>& classes = kCommentBytes[listing ? 1 : 0][open == '{' ? 1 : 0];
  bool illegalRun = false;
  for (;;) {
    const unsigned char* p = input->next;
    const unsigned char* const end = input->end;
    std::int64_t runs = 0;
    // The runs that may be counted here: the one that would make too many
    // held is left to DropIllegal and the check below, as when built.
    const auto held = static_cast<std::int64_t>(diagnostics->Held());
    const std::int64_t room =
        held < static_cast<std::int64_t>(Diagnostics::kMaxHeld) ? Diagnostics::kMaxHeld - held : 0;
    // Locals, so that the byte stores need not reload them.
    std::size_t length = pieceLength;
    std::size_t shown = startLength;
    std::size_t inRun = illegalRun ? 1 : 0;
#if defined(__SSE2__)
    // When warnings are only counted, sixteen bytes at a time up to the
    // first byte that stops the bulk copy: the printable ones are copied,
    // the starts of illegal runs counted. A block with more runs than may
    // be counted is left to the loop below, which stops at the right one.
    if (!listing) {
      // Takes the first n bytes of the load at p, whose printable ones are
      // printableMask's bits; false, taking none, when their runs would be
      // more than may be counted.
      auto take = [&](unsigned printableMask, unsigned n) {
        const unsigned taken = n == 16 ? 0xFFFFu : (1u << n) - 1;
        const unsigned plainMask = printableMask & taken;
        const unsigned illegalMask = ~plainMask & taken;
        const unsigned starts = illegalMask & ~((illegalMask << 1) | static_cast<unsigned>(inRun));
        const std::int64_t startCount = kBitCount[starts & 0xFF] + kBitCount[starts >> 8];
        if (runs + startCount > room) return false;
        if (plainMask == taken) {
          // All printable, as in most comments: one copy (of the whole load).
          std::memcpy(piece + length, p, 16);
          length += n;
        } else {
          length += PackBytes(p, plainMask, piece + length);
        }
        if (length >= kCommentPiece) {
          // The same pieces as byte by byte: the bytes past a full piece
          // begin the next.
          pieceLength = kCommentPiece;
          flush();
          length -= kCommentPiece;
          std::memcpy(piece, piece + kCommentPiece, length);
        }
        runs += startCount;
        inRun = (illegalMask >> (n - 1)) & 1;
        return true;
      };
      while (end - p >= 16) {
        const CommentLoad load = ClassifyCommentLoad(p, open, close);
        const unsigned stopMask = load.stops;
        const unsigned printableMask = load.printable;
        if (stopMask != 0) {
          // The bytes before the stop, then the byte-by-byte path.
          const auto n = static_cast<unsigned>(std::countr_zero(stopMask));
          if (n != 0 && take(printableMask, n)) p += n;
          break;
        }
        // A whole load: where the next starts does not wait on its bytes.
        if (!take(printableMask, 16)) break;
        p += 16;
      }
    }
#endif
    while (p != end) {
      const unsigned char b = *p;
      const auto k = static_cast<std::size_t>(classes[b]);
      if (k == static_cast<std::size_t>(CommentByte::kStop)) break;
      // Arithmetic, not branches: the classes of such bytes follow no pattern.
      const std::size_t plain = k & 1;
      const std::size_t illegal = k >> 1;
      const std::size_t starts = illegal & (inRun ^ 1);
      if (starts != 0 && runs == room) break;
      piece[length] = static_cast<char>(b);
      length += plain;
      // (Its first bytes are kept for the warning only when it is built.)
      start[shown] = static_cast<char>(b);
      shown += plain & static_cast<std::size_t>(listing && shown + 1 < sizeof start);
      runs += static_cast<std::int64_t>(starts);
      inRun = illegal;
      ++p;
      if (length == kCommentPiece) {
        pieceLength = length;
        flush();
        length = 0;
      }
    }
    pieceLength = length;
    startLength = shown;
    illegalRun = inRun != 0;
    for (; runs > 0; --runs) diagnostics->Count(IssueSeverity::kWarning);
    input->next = p;
    if (!Next(&c)) break;
    // (The byte is nearly always one that stopped the bulk copy: asked
    // first, that is a branch the processor predicts.)
    if (classes[c] == CommentByte::kIllegal && illegalRun) continue;  // the run goes on
    illegalRun = false;
    // Its first bytes are kept for the warning only when it is built.
    if (listing && c >= 0x20 && c < 0x7F && startLength + 1 < sizeof start) {
      start[startLength++] = static_cast<char>(c);
    }
    if (c == open) {
      Warn(Here(), open == '[' ? "nested '['" : "nested '{'", std::string_view(start, 1));
      ++depth;
      add(c);
    } else if (c == close) {
      if (--depth == 0) {
        if (open == '[') add(']');
        flush();
        layout->CommentEnd(true);
        inComment = false;
        return;
      }
      add(c);
    } else if (IsLineEnd(c)) {
      flush();
      const std::string_view eol = ReadEol(c);
      unsigned char next;
      if (!Peek(&next) || IsLineEnd(next)) {
        // A comment ends with its block at the latest.
        unclosed();
        EndPassages();
        layout->CommentLineEnd(eol);
        return;
      }
      layout->CommentLineEnd(eol);
    } else if (c == '\t') {
      Warn(Here(), "tab taken as a space", "\t");
      add(' ');
    } else if (c < 0x20 || c >= 0x7F) {
      DropIllegal(c);
    } else {
      add(c);
    }
    if (diagnostics->Held() > Diagnostics::kMaxHeld) break;
  }
  unclosed();
}
