// The class of each byte as the document reader takes it, shared by the
// files of the reader.
#ifndef ACIP_UNICODE_READERCLASSES_H_
#define ACIP_UNICODE_READERCLASSES_H_

#include <array>

enum class DocumentByteClass : unsigned char {
  kLetter,  // a syllable byte
  kDigit,
  kSpace,
  kTab,
  kLineFeed,
  kReturn,
  kShad,
  kMark,    // a mark that stands on its own
  kVirama,  // '\': belongs to the syllable before it
  kSlash,
  kOpenComment,
  kStrayClose,
  kOpenParen,
  kCloseParen,
  kOpenAngle,
  kCloseAngle,
  kBold,
  kMarker,
  kUnknown,  // printable but no ACIP: kept as it is
  kIllegal,  // a control byte or a byte past ASCII: dropped
};

extern const std::array<DocumentByteClass, 256> kDocumentByteClasses;

inline bool IsLineEnd(unsigned char c) { return c == '\n' || c == '\r'; }

#endif  // ACIP_UNICODE_READERCLASSES_H_
