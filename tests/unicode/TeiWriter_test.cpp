// TEI documents: a fixture with every ACIP convention the writer marks up,
// the repairs that keep elements nested, generated broken inputs, the
// header, all validated against the TEI schema with jing; the Tibetan is
// that of the plain text in every case.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "api/Display.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnicodeFixture.h"
#include "tests/support/XmlCheck.h"
#include "unicode/Diagnostics.h"
#include "unicode/Sha256.h"

namespace {

constexpr std::string_view kBodyStart = "<p xml:space=\"preserve\">";
constexpr std::string_view kBodyEnd = "</p>\n</body>\n</text>\n</TEI>\n";

// The text of the one paragraph; "<no body>" when the document has none.
std::string Body(const std::string& tei) {
  const std::size_t start = tei.find(kBodyStart);
  if (start == std::string::npos || tei.size() < kBodyEnd.size() ||
      tei.compare(tei.size() - kBodyEnd.size(), kBodyEnd.size(), kBodyEnd) != 0) {
    return "<no body>";
  }
  const std::size_t from = start + kBodyStart.size();
  return tei.substr(from, tei.size() - kBodyEnd.size() - from);
}

// Warnings as lines "LINE:COL: what 'text'".
std::vector<std::string> Lines(const std::vector<Warning>& warnings) {
  std::vector<std::string> lines;
  for (const Warning& w : warnings) {
    lines.push_back(std::to_string(w.line) + ":" + std::to_string(w.column) + ": " + w.what + " '" +
                    ShownText(w.text) + "'");
  }
  return lines;
}

// Validates the files in dir against the TEI schema in one run of jing;
// jing's report, or "" when every file is valid.
std::string JingReport(const TempDir& dir, const std::vector<std::string>& files) {
  std::vector<std::string> args = {TEI_SCHEMA};
  args.insert(args.end(), files.begin(), files.end());
  const ProgramResult r = RunProgram(JING_PATH, dir.Path(), args);
  if (r.status == 0 && r.out.empty()) return "";
  return "jing exit " + std::to_string(r.status) + ":\n" + r.out.substr(0, 1000);
}

#define SKIP_WITHOUT_JING()                                              \
  if (std::string(JING_PATH).empty()) {                                  \
    GTEST_SKIP() << "jing is not installed (scripts/install-deps.sh)";   \
  } else if (std::string(TEI_SCHEMA).empty()) {                          \
    GTEST_SKIP() << "no TEI schema (-DACIP_TEI_SCHEMA=.../tei_all.rng)"; \
  }

// A TEI run and the text run of the same input, checked against each other:
// well-formed, the same Tibetan, the text's warnings and then those of the
// repairs (what ends in kRepaired) and of the folio markers' order.
struct Pair {
  UnicodeRun tei;
  UnicodeRun text;
};

constexpr std::string_view kRepaired = "closed and reopened to nest";
// The warnings of folio markers that the page breaks cannot follow, which
// only TEI gives.
bool IsFolioOrder(std::string_view what) {
  return what == "folio marker repeated" || what == "folio marker out of order";
}

Pair RunPair(const std::string& acip) {
  return Pair{RunUnicode(acip, UnicodeFormat::kTei), RunUnicode(acip, UnicodeFormat::kText)};
}

void ExpectSound(const Pair& p) {
  EXPECT_EQ("", XmlFault(p.tei.output));
  EXPECT_EQ(Shown(TibetanCodePoints(p.text.output)),
            Shown(TibetanCodePoints(TeiTextWithoutNotes(p.tei.output))));
  std::vector<Warning> own;
  for (const Warning& w : p.tei.warnings) {
    if (!w.what.ends_with(kRepaired) && !IsFolioOrder(w.what)) own.push_back(w);
  }
  EXPECT_EQ(Lines(p.text.warnings), Lines(own));
  EXPECT_EQ(p.text.statuses, p.tei.statuses);
}

// Every row of the markup: folio markers with and without a line, a hard
// wrap, a blank line, each kind of comment, small and bold, Latin and a
// dropped byte.
const std::string kFixture =
    "@12A KA [#NOTE & <1>] KHA [?] GA\r\n"
    "NGA [*GZUGS?] ZUGS[*GZUGS] [DD]\r\n"
    "\r\n"
    "@012B.3 (CHA <JA>) _NYA_ [X] {Y} [BP]\r\n"
    "@12B.4 TA ?\x01 THA\r\n"
    "\r\n"
    "@13A.1 DA,\r\n";

TEST(TeiWriterTest, FixtureShowsEveryConvention) {
  SKIP_WITHOUT_JING();
  const Pair p = RunPair(kFixture);
  EXPECT_EQ(
      "<pb n=\"12a\"/> \u0F40\u0F0B<note type=\"editorial\" xml:lang=\"en\">NOTE &amp; "
      "&lt;1&gt;</note> \u0F41\u0F0B<gap reason=\"illegible\" unit=\"syllable\" quantity=\"1\"/>"
      " \u0F42\u0F0B<choice><orig>\u0F44</orig><corr cert=\"low\">\u0F42\u0F5F\u0F74\u0F42\u0F66"
      "</corr></choice>\u0F0B <choice><orig>\u0F5F\u0F74\u0F42\u0F66</orig><corr>\u0F42\u0F5F"
      "\u0F74\u0F42\u0F66</corr></choice> <figure/>\r\n"
      "\r\n"
      "<pb n=\"12b\"/><lb n=\"3\"/> <hi rend=\"small\">\u0F46\u0F0B\u0F47</hi>\u0F0B<hi "
      "rend=\"bold\">\u0F49</hi>\u0F0B<note xml:lang=\"en\">X</note> <note "
      "xml:lang=\"bo-Latn-x-acip\">Y"
      "</note> <gap reason=\"blank\"/> <lb n=\"4\"/> \u0F4F\u0F0B? \u0F50\u0F0B\r\n"
      "\r\n"
      "<pb n=\"13a\"/><lb n=\"1\"/> \u0F51\u0F0D\r\n",
      Body(p.tei.output));
  ExpectSound(p);
  // The Latin and the dropped byte give the text's warnings, nothing else.
  EXPECT_EQ(
      (std::vector<std::string>{"5:11: unknown symbol '?'", "5:12: control byte 0x01 '\\x01'"}),
      Lines(p.tei.warnings));

  TempDir dir;
  dir.Write("fixture.xml", p.tei.output);
  EXPECT_EQ("", JingReport(dir, {"fixture.xml"}));
}

TEST(TeiWriterTest, BlankLinesStartWoodblockLines) {
  static const struct {
    const char* name;
    std::string input;
    std::string body;
  } kCases[] = {
      {"between blocks", "KA\n\nKHA\n", "\u0F40\u0F0B\n\n<lb/>\u0F41\u0F0B\n"},
      {"several blank lines, one break", "KA\n\n\n\nKHA", "\u0F40\u0F0B\n\n\n\n<lb/>\u0F41"},
      {"none before the first block", "\n\nKA", "\n\n\u0F40"},
      {"none after the last", "KA\n\n", "\u0F40\u0F0B\n\n"},
      {"the folio's break before the line's", "KA\n\n@2B KHA",
       "\u0F40\u0F0B\n\n<pb n=\"2b\"/><lb/> \u0F41"},
      {"a numbered line takes its place", "KA\n\n@2B.5 KHA",
       "\u0F40\u0F0B\n\n<pb n=\"2b\"/><lb n=\"5\"/> \u0F41"},
      {"the same side again: the line alone", "@2B KA @02B.006 KHA",
       "<pb n=\"2b\"/> \u0F40\u0F0B<lb n=\"6\"/> \u0F41"},
      {"a page break each time", "@2B KA @2B KHA @0A",
       "<pb n=\"2b\"/> \u0F40\u0F0B<pb n=\"2b\"/> \u0F41\u0F0B<pb n=\"0a\"/>"},
      {"no marker: Latin", "@ KA @12 KHA @12A.",
       "@ \u0F40\u0F0B@12 \u0F41\u0F0B<pb n=\"12a\"/>\u0F0C"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Pair p = RunPair(c.input);
    EXPECT_EQ(c.body, Body(p.tei.output));
    ExpectSound(p);
  }
}

// A folio marker that repeats or goes back is warned of, by number (not by
// the digits as written) and side, then line.
TEST(TeiWriterTest, FolioMarkersOutOfOrderAreWarned) {
  static const struct {
    std::string input;
    std::vector<std::string> warnings;
  } kCases[] = {
      {"@12B KA @12B", {"1:12: folio marker repeated '@12B'"}},
      {"@2A KA @1B", {"1:10: folio marker out of order '@1B'"}},
      {"@12A.5 KA @12A.2", {"1:16: folio marker out of order '@12A.2'"}},
      {"@12A.5 @012A.05", {"1:15: folio marker repeated '@012A.05'"}},
      {"@12A.5 @12A", {"1:11: folio marker repeated '@12A'"}},
      {"@9B KA @10A @10A.1 KHA @10A.2 @10B.1 @11A", {}},
      {"@2A KA\n\n@1B @3A @3A",
       {"3:3: folio marker out of order '@1B'", "3:11: folio marker repeated '@3A'"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    const Pair p = RunPair(c.input);
    std::vector<Warning> folios;
    for (const Warning& w : p.tei.warnings) {
      if (IsFolioOrder(w.what)) folios.push_back(w);
    }
    EXPECT_EQ(c.warnings, Lines(folios));
    ExpectSound(p);
  }
}

// Marks that do not nest, left open or running into comments: closed and
// reopened, each repair warned about beside the text's own warnings.
TEST(TeiWriterTest, RepairsKeepElementsNested) {
  SKIP_WITHOUT_JING();
  static const struct {
    const char* name;
    std::string input;
    std::string body;
    std::vector<std::string> repairs;
  } kCases[] = {
      {"bold crosses the end of small",
       "(KA _KHA) GA_",
       "<hi rend=\"small\">\u0F40\u0F0B<hi rend=\"bold\">\u0F41</hi></hi><hi "
       "rend=\"bold\">\u0F0B\u0F42</hi>",
       {"1:9: bold passage closed and reopened to nest ')'"}},
      {"small crosses the end of bold",
       "_KA <KHA_ GA>",
       "<hi rend=\"bold\">\u0F40\u0F0B<hi rend=\"small\">\u0F41</hi></hi><hi "
       "rend=\"small\">\u0F0B\u0F42</hi>",
       {"1:9: small passage closed and reopened to nest '_'"}},
      {"open at the end of the block",
       "(KA _KHA\n\nGA",
       "<hi rend=\"small\">\u0F40\u0F0B<hi rend=\"bold\">\u0F41</hi></hi>\u0F0B\n\n<lb/>\u0F42",
       {}},
      {"bold open at the end", "KA _KHA", "\u0F40\u0F0B<hi rend=\"bold\">\u0F41</hi>", {}},
      {"nested small is one", "((KA) KHA)", "<hi rend=\"small\">\u0F40\u0F0B\u0F41</hi>", {}},
      {"small runs into a note",
       "(KA [#A) B] KHA)",
       "<hi rend=\"small\">\u0F40\u0F0B<note type=\"editorial\" xml:lang=\"en\">A) B</note> "
       "\u0F41</hi>",
       {}},
      // A bracket not closed in its block is a stray symbol, the text after
      // it read as without it.
      {"comment open at the end of its block",
       "KA [#NOTE (\n\nKHA",
       "\u0F40\u0F0B[\u0F04\u0F05\u0F05\u0F53\u0F7C\u0F4F\u0F7A\u0F0B\n\n<lb/>\u0F41",
       {}},
      {"comment open at the end", "KA [?", "\u0F40\u0F0B[?", {}},
      {"brace open at the end", "{KA", "{\u0F40", {}},
      {"a comment over two lines",
       "[#A\nB] KA",
       "<note type=\"editorial\" xml:lang=\"en\">A\nB"
       "</note> \u0F40",
       {}},
      {"nested brackets are text",
       "[A[B]C] [[?]]",
       "<note xml:lang=\"en\">A[B]C</note> <note xml:lang=\"en\">[?]</note>",
       {}},
      {"stray closers are Latin", "] } ) > KA", "] } ) &gt; \u0F40", {}},
      {"a reading with no syllable before",
       "[*KA?] , [*KA]",
       "<note type=\"correction\" subtype=\"unplaced\" xml:lang=\"bo-Latn-x-acip\">*KA?</note> "
       "\u0F0D "
       "<note type=\"correction\" subtype=\"unplaced\" xml:lang=\"bo-Latn-x-acip\">*KA</note>",
       {}},
      {"a reading that is no syllable",
       "KA[*K1?] KA[* KA] KA[*?]",
       "\u0F40<note type=\"correction\" subtype=\"unplaced\" "
       "xml:lang=\"bo-Latn-x-acip\">*K1?</note> \u0F40"
       "<note type=\"correction\" subtype=\"unplaced\" xml:lang=\"bo-Latn-x-acip\">* KA</note> "
       "\u0F40"
       "<note type=\"correction\" subtype=\"unplaced\" xml:lang=\"bo-Latn-x-acip\">*?</note>",
       {}},
      {"a reading of two syllables",
       "SANGS RGYA [*SANGS RGYAS?] KA",
       "<choice><orig>\u0F66\u0F44\u0F66\u0F0B\u0F62\u0F92\u0FB1</orig><corr cert=\"low\">"
       "\u0F66\u0F44\u0F66\u0F0B\u0F62\u0F92\u0FB1\u0F66</corr></choice>\u0F0B \u0F40",
       {}},
      {"a reading of more syllables than stand before it",
       "ZUGS[*GZUGS PA?] KA, KHA [*KA KHA]",
       "\u0F5F\u0F74\u0F42\u0F66<note type=\"correction\" subtype=\"unplaced\" "
       "xml:lang=\"bo-Latn-x-acip\">*GZUGS PA?</note> \u0F40\u0F0D "
       "\u0F41\u0F0B<note type=\"correction\" subtype=\"unplaced\" xml:lang=\"bo-Latn-x-acip\">*KA "
       "KHA</note>",
       {}},
      {"control and 8-bit bytes are dropped",
       std::string("KA\x00\x1B\x7F\x80\xFF KHA", 11),
       "\u0F40\u0F0B\u0F41",
       {}},
      {"XML's specials in Latin", "KA \"%$=", "\u0F40\u0F0B&quot;%$=", {}},
  };
  TempDir dir;
  std::vector<std::string> files;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Pair p = RunPair(c.input);
    EXPECT_EQ(c.body, Body(p.tei.output));
    ExpectSound(p);
    std::vector<std::string> repairs;
    for (const std::string& line : Lines(p.tei.warnings)) {
      if (line.find(kRepaired) != std::string::npos) repairs.push_back(line);
    }
    EXPECT_EQ(c.repairs, repairs);
    files.push_back("case" + std::to_string(files.size()) + ".xml");
    dir.Write(files.back(), p.tei.output);
  }
  EXPECT_EQ("", JingReport(dir, files));
}

// The syllable a reading is for is taken back wherever the output blocks
// fall: also one that began in the block before (it was a note there once).
TEST(TeiWriterTest, ReadingsAcrossAnOutputBlocksEnd) {
  constexpr std::size_t kBlock = 1024 * 1024;
  std::string filler;
  // KA and its tsheg: 6 bytes of output each, to some 1 KiB before the end
  // of the first block; then a shad and spaces, one byte each, move ZUGS
  // across it a byte at a time.
  for (std::size_t i = 0; i < (kBlock - 1024) / 6; ++i) filler += "KA ";
  filler += "KA,";
  const std::string reading = "ZUGS[*GZUGS?]";
  // Where ZUGS would stand without the spaces: the first block ends some
  // spaces later.
  const std::size_t at = RunUnicode(filler + reading, UnicodeFormat::kTei).output.find("<choice>");
  ASSERT_LT(at + 20, kBlock);
  for (std::size_t spaces = kBlock - at - 20; spaces < kBlock - at + 20; ++spaces) {
    const std::string tei =
        RunUnicode(filler + std::string(spaces, ' ') + reading, UnicodeFormat::kTei).output;
    SCOPED_TRACE(spaces);
    ASSERT_EQ("", XmlFault(tei));
    const std::size_t orig = tei.find("<orig>");
    ASSERT_NE(std::string::npos, orig);
    // The whole syllable, never a piece of it.
    const std::string whole = "<orig>\u0F5F\u0F74\u0F42\u0F66</orig>";
    ASSERT_EQ(whole, tei.substr(orig, whole.size()));
  }
}

TEST(TeiWriterTest, LongNotesStreamWhole) {
  // Its first piece ends in an inner ']', which is no end of the comment.
  std::string text = "Z";
  while (text.size() < 300) text += "A [B] &>";
  const std::string input = "KA [#" + text + "] {" + text + "} [" + text + "]";
  const Pair p = RunPair(input);
  std::string escaped;
  for (char c : text) {
    escaped += c == '>' ? std::string("&gt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
  }
  EXPECT_EQ("\u0F40\u0F0B<note type=\"editorial\" xml:lang=\"en\">" + escaped +
                "</note> <note xml:lang=\"bo-Latn-x-acip\">" + escaped +
                "</note> <note xml:lang=\"en\">" + escaped + "</note>",
            Body(p.tei.output));
  ExpectSound(p);
}

// Inputs made of the pieces broken ACIP is made of, in any order: every
// document valid, its Tibetan that of the text.
TEST(TeiWriterTest, GeneratedBrokenInputsValidate) {
  SKIP_WITHOUT_JING();
  static const char* const kPieces[] = {
      "KA",   "GZUGS",    "ZUGS",       "NGA", "DANG",   "PADMA",    "BSGRUBS", "GI",
      "'A",   " ",        " ",          " ",   ",",      ", ,",      "\n",      "\r\n",
      "\n\n", "\r\n\r\n", "\r",         "(",   ")",      "<",        ">",       "_",
      "[",    "]",        "{",          "}",   "@",      "@12A",     "@012B",   "@3A.4",
      "@3A.", "@99",      "[#N & <x>]", "[#",  "[*KA?]", "[*GZUGS]", "[*]",     "[* KA?]",
      "[?]",  "[DD]",     "[BP]",       "{B",  "[[A]]",  "[A[B]",    "\t",      "&",
      "\"",   "#",        "*",          ";",   ".",      "/",        "\\",      "^",
      "`",    "1",        "+",          ":",   "|",      "?"};
  std::mt19937 random(16);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  TempDir dir;
  std::vector<std::string> files;
  for (int i = 0; i < 300; ++i) {
    std::string input;
    const std::size_t pieces = pick(50);
    for (std::size_t k = 0; k < pieces; ++k) {
      // Now and then a byte of any value.
      if (pick(12) == 0) {
        input += static_cast<char>(pick(256));
      } else {
        input += kPieces[pick(std::size(kPieces))];
      }
    }
    SCOPED_TRACE(Shown(DecodeUtf8(input)));
    const Pair p = RunPair(input);
    ExpectSound(p);
    if (HasFailure()) break;
    files.push_back(std::string("g").append(std::to_string(i)).append(".xml"));
    dir.Write(files.back(), p.tei.output);
  }
  EXPECT_EQ("", JingReport(dir, files));
}

TEST(TeiWriterTest, HeaderNamesTheSourceAndItsHash) {
  SKIP_WITHOUT_JING();
  // Over 3 MiB, so the hash reads the file in several pieces.
  std::string input;
  while (input.size() < 3 * 1024 * 1024 + 5) input += "KA KHA GA NGA, ";
  TempDir dir;
  dir.Write("in.acp", input);
  RecordingApiHost host;
  UnicodeConverter converter;
  converter.SetDocumentNames("T<&>\"\x01\xFF \u0F40", "");
  ConvertUnicodeFile(converter, dir.Path("in.acp"), dir.Path("out.xml"), UnicodeFormat::kTei, host);
  const std::string tei = dir.Read("out.xml");
  Sha256 sha;
  sha.Update(input);
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n<teiHeader>\n<fileDesc>\n<titleStmt>\n"
      "<title>T&lt;&amp;&gt;&quot;\uFFFD\uFFFD \u0F40</title>\n</titleStmt>\n<publicationStmt>\n"
      "<p>Converted from ACIP by acip2rtf " ACIP_VERSION
      ".</p>\n</publicationStmt>\n<sourceDesc>\n<bibl>ACIP file <name type=\"file\">in.acp</name>, "
      "SHA-256 <idno type=\"SHA-256\">" +
      sha.HexDigest() +
      "</idno></bibl>\n</sourceDesc>\n</fileDesc>\n</teiHeader>\n<text>\n<body xml:lang=\"bo\">\n";
  EXPECT_EQ(expected, tei.substr(0, expected.size()));
  EXPECT_EQ("", XmlFault(tei));
  EXPECT_EQ("", JingReport(dir, {"out.xml"}));

  // Into a FIFO, written directly with no going back, the digest is
  // computed first: the same document.
  ASSERT_EQ(0, ::mkfifo(dir.Path("fifo").c_str(), 0600));
  std::string piped;
  std::thread reader([&] { piped = ReadFileBytes(dir.Path("fifo")); });
  ConvertUnicodeFile(converter, dir.Path("in.acp"), dir.Path("fifo"), UnicodeFormat::kTei, host);
  reader.join();
  EXPECT_TRUE(piped == tei);

  // No title given: the input's name, without its folder; an empty input.
  dir.Write("in.acp", "");
  UnicodeConverter fresh;
  ConvertUnicodeFile(fresh, dir.Path("in.acp"), dir.Path("out.xml"), UnicodeFormat::kTei, host);
  const std::string empty = dir.Read("out.xml");
  EXPECT_NE(std::string::npos, empty.find("<title>in.acp</title>"));
  EXPECT_NE(std::string::npos,
            empty.find("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
  EXPECT_EQ("", Body(empty));
  EXPECT_EQ("", JingReport(dir, {"out.xml"}));
}

TEST(Sha256Test, KnownVectors) {
  Sha256 sha;
  EXPECT_EQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", sha.HexDigest());
  sha.Update("abc");
  EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", sha.HexDigest());
  sha.Update("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq");
  EXPECT_EQ("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1", sha.HexDigest());
  // A million 'a' in pieces of uneven sizes.
  const std::string a(1000, 'a');
  for (int i = 0; i < 1000; ++i) {
    sha.Update(std::string_view(a).substr(0, 1 + i % 7));
    sha.Update(std::string_view(a).substr(0, 999 - i % 7));
  }
  EXPECT_EQ("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0", sha.HexDigest());
}

}  // namespace
