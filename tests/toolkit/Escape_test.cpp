// Bytes in messages: printable ASCII kept, every other byte in hexadecimal.
#include "toolkit/Escape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EscapeTest, EscapedKeepsPrintableAsciiOnly) {
  static const struct {
    const char* name;
    std::string bytes;
    std::string shown;
  } kCases[] = {
      {"printable", "KA [x] \\ ~", "KA [x] \\ ~"},
      {"NUL", std::string(1, '\0'), "\\x00"},
      {"tab and line ends", "\t\r\n", "\\x09\\x0D\\x0A"},
      {"0x1F and 0x20", "\x1f ", "\\x1F "},
      {"0x7E and 0x7F", "~\x7f", "~\\x7F"},
      {"0x80 and 0xFF", "\x80\xff", "\\x80\\xFF"},
      {"UTF-8", "\xe0\xbd\x80", "\\xE0\\xBD\\x80"},
      {"empty", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.shown, Escaped(c.bytes));
    std::string appended = "at ";
    AppendEscaped(c.bytes, &appended);
    EXPECT_EQ("at " + c.shown, appended);
  }
}

TEST(EscapeTest, HexByte) {
  EXPECT_EQ("0x00", HexByte(0x00));
  EXPECT_EQ("0x7F", HexByte(0x7F));
  EXPECT_EQ("0x80", HexByte(0x80));
  EXPECT_EQ("0xAB", HexByte(0xAB));
  EXPECT_EQ("0xFF", HexByte(0xFF));
}

// Names with bytes a terminal acts on are quoted as a shell reads them back;
// every other name stays as it is.
TEST(EscapeTest, NamesAreQuotedOnlyWhenTheyHoldControlBytes) {
  static const struct {
    const char* name;
    std::string fileName;
    std::string shown;  // "": as it is
  } kCases[] = {
      {"plain", "lama.acp", ""},
      {"spaces and quotes", "a b\"'c.acp", ""},
      {"Tibetan", "\xe0\xbd\x80.acp", ""},
      {"empty", "", ""},
      {"line feed", "a\nb.acp", "'a'$'\\n''b.acp'"},
      {"leading escape sequence", "\x1b[2Jx", "''$'\\033''[2Jx'"},
      {"NUL and 0x01 at the end", std::string("t\0\x01", 3), "'t'$'\\0\\001'"},
      {"0x7F", "\x7f", "''$'\\177'"},
      {"no UTF-8", "\xff.acp", "''$'\\377''.acp'"},
      {"C1 control", "c\xc2\x9b", "'c'$'\\302\\233'"},
      {"cut UTF-8", "\xe0\xbd", "''$'\\340\\275'"},
      {"single quote", "it's\t", "'it'\\''s'$'\\t'"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const bool plain = c.shown.empty();
    EXPECT_EQ(plain, IsPlainName(c.fileName));
    EXPECT_EQ(plain ? c.fileName : c.shown, ShownName(c.fileName));
    EXPECT_EQ(plain ? "\"" + c.fileName + "\"" : c.shown, QuotedName(c.fileName));
  }
}

}  // namespace
