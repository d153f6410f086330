// ACIP texts no converter expects: NUL bytes, high bytes, every single byte,
// and inputs that stop inside a construct. Each converts to a whole document.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Conversion.h"
#include "tests/support/ProgramRun.h"

namespace {

const TableFiles kTables = {
    {"Prefix.txt", "K q\nKH w\nG e\nB b\nS s\nSGR y\nM m\nH h\n' z\n"},
    {"Sanskrit.txt", "A+H ah\nSH x\n"},
    {"Xtras.txt", "KY qy\n"},
    {"Suffix.txt", "S s\nG e\n"},
};

std::string AllHighBytes() {
  std::string s;
  for (int b = 128; b < 256; ++b) s.push_back(static_cast<char>(b));
  return s;
}

// Converts text; checks a whole document, the end-of-input text with the
// input's size, and the input file left as it was.
void ExpectConverts(const std::string& text) {
  ConversionFixture f(kTables);
  RecordingHost host("", "");
  std::string doc;
  ASSERT_NO_THROW(doc = f.Convert(text, nullptr, &host));
  EXPECT_TRUE(WholeDocument(doc));
  std::string end;
  for (const auto& s : host.statuses) {
    if (s.rfind("Converted input file: ", 0) == 0) {
      end = s;
      break;
    }
  }
  EXPECT_EQ("Converted input file: " + std::to_string(text.size()) + " characters", end);
  EXPECT_TRUE(Unchanged(f.dir.Path("in.acp"), text));
}

struct OddInput {
  const char* name;
  std::string text;
};

const OddInput kOddInputs[] = {
    {"NUL bytes", std::string(5000, '\0')},
    {"NUL bytes between syllables", std::string("KA\0 \0KHA\0\0,\0", 13)},
    {"bytes 128 to 255", AllHighBytes()},
    {"bytes 128 to 255 after a syllable", "BSGRUBS" + AllHighBytes() + " KA"},
    {"lone CR", "\r"},
    {"lone LF", "\n"},
    {"CR at the end", "KA\r"},
    {"lone @", "@"},
    {"@ at the end", "KA @"},
    {"page marker without end", "@12B"},
    {"lone [", "["},
    {"lone {", "{"},
    {"comment without end", "[a comment (small) _bold_ \\ {"},
    {"comment of specials", "[\\{}\\\\]{\\}"},
    {"G at the end", "G"},
    {"G dash at the end", "GA-"},
    {"join at the end", "A+"},
    {"U m at the start", "Um"},
    {"U m after an apostrophe", "'Um"},
    {"vowels only", "AEIOUimAEIOUim"},
    {"long cluster", std::string(100000, 'K') + "A "},
    {"end-of-file mark", "\x1a"},
};

TEST(AcipInputFaults, OddInputsConvertToWholeDocuments) {
  for (const auto& c : kOddInputs) {
    SCOPED_TRACE(c.name);
    ExpectConverts(c.text);
  }
}

TEST(AcipInputFaults, EverySingleByteConverts) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    ExpectConverts(std::string(1, static_cast<char>(b)));
  }
}

TEST(AcipInputFaults, Acip2rtfConvertsOddInputs) {
  TempDir dir;
  for (const auto& [name, bytes] : kTables) dir.Write(name, bytes);
  for (const auto& c : kOddInputs) {
    SCOPED_TRACE(c.name);
    dir.Write("in.acp", c.text);
    EXPECT_TRUE(Succeeded(RunAcip2rtf(dir.Path(), {"-T", ".", "in.acp"}),
                          static_cast<long long>(c.text.size())));
    EXPECT_TRUE(WholeDocument(dir.Read("in.acp.rtf")));
    EXPECT_TRUE(Unchanged(dir.Path("in.acp"), c.text));
  }
}

}  // namespace
