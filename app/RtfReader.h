// The RTF reader of the rich-text pane: bytes in, runs of text with their font,
// size and weight out. Knows no widget, so tests and fuzzers call it directly.
#ifndef ACIP_APP_RTFREADER_H_
#define ACIP_APP_RTFREADER_H_

#include <string>
#include <string_view>
#include <vector>

// Text that shares one font, size and weight. A paragraph end is '\n'.
struct RtfRun {
  std::u16string text;
  int font = -1;        // Index into RtfDocument::fontNames; -1 when none is named.
  int halfPoints = 24;  // \fs: the size in half points.
  bool bold = false;

  bool operator==(const RtfRun&) const = default;
};

struct RtfDocument {
  std::vector<std::u16string> fontNames;  // One per font table entry, in table order.
  std::vector<RtfRun> runs;               // Adjacent runs always differ in format.
};

// The largest group depth whose formatting is kept; deeper groups share the
// state of the deepest kept one.
inline constexpr int kMaxRtfGroupDepth = 512;

// Bounds of the \fs size, in half points; larger or smaller values are clamped.
inline constexpr int kMinRtfHalfPoints = 2;
inline constexpr int kMaxRtfHalfPoints = 800;

// Returns true when bytes start as an RTF document does ("{\rtf").
bool LooksLikeRtf(std::string_view bytes);

// Reads an RTF document. Never fails: malformed input (unbalanced braces,
// bad escapes, absurd numbers, deep nesting) is read as far as it makes
// sense. Time and memory are linear in bytes.size().
RtfDocument ReadRtf(std::string_view bytes);

#endif  // ACIP_APP_RTFREADER_H_
