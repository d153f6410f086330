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
      } else if (kDocumentByteClasses[c] == DocumentByteClass::kIllegal && !listing) {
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

// A comment in hand: its kind, its Latin not yet handed on, its first bytes
// for the warning when it stays open.
struct DocumentReader::CommentText {
  unsigned char open = '[';
  unsigned char close = ']';
  BytePlace at;
  bool listing = false;
  int depth = 1;
  // By the kind of comment and whether warnings are listed.
  const std::array<CommentByte, 256>* classes = nullptr;
  bool illegalRun = false;  // the last byte taken was an illegal one, also across blocks
  // (16 bytes more: the bulk copy stores a whole load past a piece's end.)
  char piece[kCommentPiece + 16];
  std::size_t pieceLength = 0;
  char start[kMaxShown + 2];  // one byte more, stored into and not counted
  std::size_t startLength = 0;
};

// The bytes of a block that one pass of TakeComment takes, in locals so that
// the byte stores need not reload them.
struct DocumentReader::CommentTake {
  const unsigned char* p;
  const unsigned char* end;
  std::int64_t runs = 0;  // of illegal bytes, counted when warnings are
  std::int64_t room = 0;  // the runs that may be counted
  std::size_t length = 0;
  std::size_t shown = 0;
  std::size_t inRun = 0;
};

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
      diagnostics->Count(WarningLevel::kWarning);
    }
    layout->Latin(LatinKind::kSymbol, std::string_view(text, 1));
    return;
  }
  CommentText t;
  t.open = open;
  t.close = close;
  t.at = Here();
  t.listing = Listing();
  t.classes = &kCommentBytes[t.listing ? 1 : 0][open == '{' ? 1 : 0];
  t.start[t.startLength++] = static_cast<char>(open);
  if (open == '[') t.piece[t.pieceLength++] = '[';
  inComment = true;
  layout->CommentStart(static_cast<char>(open));
  unsigned char c;
  for (;;) {
    TakeComment(t);
    if (!Next(&c)) break;
    // (The byte is nearly always one that stopped the bulk copy: asked
    // first, that is a branch the processor predicts.)
    if ((*t.classes)[c] == CommentByte::kIllegal && t.illegalRun) continue;  // the run goes on
    t.illegalRun = false;
    if (CommentStop(t, c)) return;
    if (diagnostics->Held() > Diagnostics::kMaxHeld) break;
  }
  EndUnclosedComment(t);
}

void DocumentReader::FlushComment(CommentText& t) {
  if (t.pieceLength == 0) return;
  layout->Latin(LatinKind::kComment, std::string_view(t.piece, t.pieceLength));
  t.pieceLength = 0;
}

void DocumentReader::AddToComment(CommentText& t, unsigned char c) {
  t.piece[t.pieceLength++] = static_cast<char>(c);
  if (t.pieceLength == kCommentPiece) FlushComment(t);
}

void DocumentReader::EndUnclosedComment(CommentText& t) {
  FlushComment(t);
  layout->CommentEnd(false);
  inComment = false;
  Warn(t.at, t.open == '[' ? "unclosed comment" : "unclosed '{' passage",
       std::string_view(t.start, t.startLength));
}

// In bulk, without a branch on each byte's class: printable bytes that are
// no bracket of its kind; and, when warnings are only counted, runs of
// illegal bytes, one warning each.
void DocumentReader::TakeComment(CommentText& t) {
  CommentTake k;
  k.p = input->next;
  k.end = input->end;
  // The runs that may be counted here: the one that would make too many
  // held is left to DropIllegal and the check of Comment, as when built.
  const auto held = static_cast<std::int64_t>(diagnostics->Held());
  k.room =
      held < static_cast<std::int64_t>(Diagnostics::kMaxHeld) ? Diagnostics::kMaxHeld - held : 0;
  k.length = t.pieceLength;
  k.shown = t.startLength;
  k.inRun = t.illegalRun ? 1 : 0;
#if defined(__SSE2__)
  if (!t.listing) TakeCommentLoads(t, k);
#endif
  const std::array<CommentByte, 256>& classes = *t.classes;
  while (k.p != k.end) {
    const unsigned char b = *k.p;
    const auto kind = static_cast<std::size_t>(classes[b]);
    if (kind == static_cast<std::size_t>(CommentByte::kStop)) break;
    // Arithmetic, not branches: the classes of such bytes follow no pattern.
    const std::size_t plain = kind & 1;
    const std::size_t illegal = kind >> 1;
    const std::size_t starts = illegal & (k.inRun ^ 1);
    if (starts != 0 && k.runs == k.room) break;
    t.piece[k.length] = static_cast<char>(b);
    k.length += plain;
    // (Its first bytes are kept for the warning only when it is built.)
    t.start[k.shown] = static_cast<char>(b);
    k.shown += plain & static_cast<std::size_t>(t.listing && k.shown + 1 < sizeof t.start);
    k.runs += static_cast<std::int64_t>(starts);
    k.inRun = illegal;
    ++k.p;
    if (k.length == kCommentPiece) {
      t.pieceLength = k.length;
      FlushComment(t);
      k.length = 0;
    }
  }
  t.pieceLength = k.length;
  t.startLength = k.shown;
  t.illegalRun = k.inRun != 0;
  for (; k.runs > 0; --k.runs) diagnostics->Count(WarningLevel::kWarning);
  input->next = k.p;
}

// When warnings are only counted, sixteen bytes at a time up to the first
// byte that stops the bulk copy: the printable ones are copied, the starts
// of illegal runs counted. A block with more runs than may be counted is
// left to the byte-by-byte loop, which stops at the right one.
void DocumentReader::TakeCommentLoads(CommentText& t, CommentTake& k) {
  while (k.end - k.p >= 16) {
    const CommentLoad load = ClassifyCommentLoad(k.p, t.open, t.close);
    if (load.stops != 0) {
      // The bytes before the stop, then the byte-by-byte path.
      const auto n = static_cast<unsigned>(std::countr_zero(load.stops));
      if (n != 0 && TakeLoad(t, k, load.printable, n)) k.p += n;
      return;
    }
    // A whole load: where the next starts does not wait on its bytes.
    if (!TakeLoad(t, k, load.printable, 16)) return;
    k.p += 16;
  }
}

// Takes the first n bytes of the load at k.p, whose printable ones are
// printableMask's bits; false, taking none, when their runs would be more
// than may be counted.
bool DocumentReader::TakeLoad(CommentText& t, CommentTake& k, unsigned printableMask, unsigned n) {
  const unsigned taken = n == 16 ? 0xFFFFu : (1u << n) - 1;
  const unsigned plainMask = printableMask & taken;
  const unsigned illegalMask = ~plainMask & taken;
  const unsigned starts = illegalMask & ~((illegalMask << 1) | static_cast<unsigned>(k.inRun));
  const std::int64_t startCount = kBitCount[starts & 0xFF] + kBitCount[starts >> 8];
  if (k.runs + startCount > k.room) return false;
  if (plainMask == taken) {
    // All printable, as in most comments: one copy (of the whole load).
    std::memcpy(t.piece + k.length, k.p, 16);
    k.length += n;
  } else {
    k.length += PackBytes(k.p, plainMask, t.piece + k.length);
  }
  if (k.length >= kCommentPiece) {
    // The same pieces as byte by byte: the bytes past a full piece begin
    // the next.
    t.pieceLength = kCommentPiece;
    FlushComment(t);
    k.length -= kCommentPiece;
    std::memcpy(t.piece, t.piece + kCommentPiece, k.length);
  }
  k.runs += startCount;
  k.inRun = (illegalMask >> (n - 1)) & 1;
  return true;
}

// The byte that stopped TakeComment; true when it ended the comment.
bool DocumentReader::CommentStop(CommentText& t, unsigned char c) {
  // Its first bytes are kept for the warning only when it is built.
  if (t.listing && c >= 0x20 && c < 0x7F && t.startLength + 1 < sizeof t.start) {
    t.start[t.startLength++] = static_cast<char>(c);
  }
  if (c == t.open) {
    Warn(Here(), t.open == '[' ? "nested '['" : "nested '{'", std::string_view(t.start, 1));
    ++t.depth;
    AddToComment(t, c);
  } else if (c == t.close) {
    if (--t.depth == 0) {
      if (t.open == '[') AddToComment(t, ']');
      FlushComment(t);
      layout->CommentEnd(true);
      inComment = false;
      return true;
    }
    AddToComment(t, c);
  } else if (IsLineEnd(c)) {
    FlushComment(t);
    const std::string_view eol = ReadEol(c);
    unsigned char next;
    if (!Peek(&next) || IsLineEnd(next)) {
      // A comment ends with its block at the latest.
      EndUnclosedComment(t);
      EndPassages();
      layout->CommentLineEnd(eol);
      return true;
    }
    layout->CommentLineEnd(eol);
  } else if (c == '\t') {
    Warn(Here(), "tab taken as a space", "\t");
    AddToComment(t, ' ');
  } else if (c < 0x20 || c >= 0x7F) {
    DropIllegal(c);
  } else {
    AddToComment(t, c);
  }
  return false;
}
