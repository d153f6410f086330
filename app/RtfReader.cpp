// A one-pass RTF reader: groups, the font table, character formatting, the
// escapes, Unicode with its fallback, and destinations it does not show.
#include "app/RtfReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "app/Codepages.h"

namespace {

// Turns RTF bytes into runs of formatted text and a list of font names in one forward pass, with
// no tree in between. Read() looks at one byte and hands braces, backslashes and plain text to
// their own methods, each of which moves the shared position past what it used. Formatting lives
// on a stack with one state per open group, so a closing brace restores what held before.
// Characters end in Emit() or, for plain stretches, AppendBytes(); the top state's destination
// decides whether they join a run, a font name or nothing.
enum class Destination { kText, kFontTable, kSkip };

// Copied whole when a group opens and dropped when it closes, so a nested group inherits
// everything here, the destination included, and its changes end with it.
struct GroupState {
  int fontNumber = -1;  // -1: the document's default font (\deff).
  int halfPoints = 24;
  bool bold = false;
  int ucSkip = 1;  // Fallback characters after each \u.
  Destination destination = Destination::kText;
};

// Digits beyond this stop growing a parameter, so no overflow is possible.
constexpr std::int64_t kParameterCap = 1'000'000'000;
// A longer word is passed over with its number and delimiter, and does not count as a fallback
// character.
constexpr std::size_t kMaxControlWordLength = 32;
constexpr int kMaxUcSkip = 255;

// Destinations whose text is not part of the document's visible text. Sorted
// for binary search.
constexpr std::array<std::string_view, 47> kSkippedDestinations = {
    "aftncn",     "aftnsep",      "aftnsepc",
    "annotation", "atnauthor",    "atnid",
    "author",     "buptim",       "colorschememapping",
    "colortbl",   "comment",      "company",
    "creatim",    "datastore",    "doccomm",
    "falt",       "filetbl",      "fldinst",
    "fname",      "footer",       "footerf",
    "footerl",    "footerr",      "footnote",
    "ftncn",      "ftnsep",       "ftnsepc",
    "generator",  "header",       "headerf",
    "headerl",    "headerr",      "info",
    "keywords",   "latentstyles", "listoverridetable",
    "listtable",  "nonshppict",   "object",
    "operator",   "panose",       "pict",
    "printim",    "revtbl",       "revtim",
    "rsidtbl",    "stylesheet",
};

// Binary search needs this order; a name added in the wrong place stops the build instead of being
// missed at run time.
static_assert(std::is_sorted(kSkippedDestinations.begin(), kSkippedDestinations.end()));

bool IsSkippedDestination(std::string_view word) {
  return std::binary_search(kSkippedDestinations.begin(), kSkippedDestinations.end(), word);
}

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Clamps while the value is still 64 bits wide, since narrowing first could turn a huge number
// into a small or negative one.
int ClampToInt(std::int64_t v, int low, int high) {
  return static_cast<int>(std::clamp<std::int64_t>(v, low, high));
}

std::u16string Trimmed(const std::u16string& s) {
  std::size_t begin = s.find_first_not_of(u' ');
  if (begin == std::u16string::npos) return {};
  std::size_t end = s.find_last_not_of(u' ');
  return s.substr(begin, end - begin + 1);
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes(bytes) {
    // The base state outside all groups. CloseGroup() never pops it, so State() has an element to
    // return even when braces are unbalanced.
    stack.emplace_back();
    SetCharset(false);
  }

  // Every turn uses at least one byte, so the loop ends on any input. The document is moved out,
  // so call this once per Reader.
  RtfDocument Read() {
    while (pos < bytes.size()) {
      unsigned char c = Byte(pos);
      if (c == '{') {
        ++pos;
        OpenGroup();
      } else if (c == '}') {
        ++pos;
        CloseGroup();
      } else if (c == '\\') {
        ++pos;
        Control();
      } else {
        Text();
      }
    }
    return std::move(doc);
  }

 private:
  unsigned char Byte(std::size_t i) const { return static_cast<unsigned char>(bytes[i]); }
  GroupState& State() { return stack.back(); }

  // Changes only how later bytes are decoded; text already appended keeps its characters.
  void SetCharset(bool macRoman) {
    for (int b = 0; b < 256; ++b) {
      auto c = static_cast<unsigned char>(b);
      charset[b] = macRoman ? MacRomanToUnicode(c) : Windows1252ToUnicode(c);
    }
  }

  void OpenGroup() {
    skipPending = 0;
    groupStart = true;
    // The base state plus 512 groups make 513 entries, so the 513th nested group is only counted
    // and works on the state of the 512th.
    if (stack.size() > static_cast<std::size_t>(kMaxRtfGroupDepth)) {
      ++overflowDepth;
    } else {
      // The argument refers into the same vector; push_back copies it correctly even when it has
      // to reallocate.
      stack.push_back(State());
    }
  }

  void CloseGroup() {
    skipPending = 0;
    groupStart = false;
    // The counted groups are the innermost, so their closing braces come first. Popping here would
    // drop the state of a group that is still open.
    if (overflowDepth > 0) {
      --overflowDepth;
      return;
    }
    if (stack.size() == 1) return;  // A stray '}' closes nothing.
    // An entry may end with its group instead of a ';'. This must come before the pop, while the
    // destination still says font table. If a ';' already ended the entry, the name is empty and
    // nothing is added.
    if (State().destination == Destination::kFontTable) FinishFontEntry();
    stack.pop_back();
  }

  // Plain bytes up to the next brace or backslash.
  void Text() {
    groupStart = false;
    std::size_t end = pos;
    while (end < bytes.size()) {
      unsigned char c = Byte(end);
      if (c == '{' || c == '}' || c == '\\') break;
      ++end;
    }
    // The common case looks up the run once for the whole stretch. Pending fallback or another
    // destination needs a decision for each byte.
    if (State().destination == Destination::kText && skipPending == 0) {
      AppendBytes(pos, end);
    } else {
      for (std::size_t i = pos; i < end; ++i) TextByte(Byte(i));
    }
    pos = end;
  }

  // Appends bytes [from, to) as text, dropping the line breaks that only lay out the file.
  void AppendBytes(std::size_t from, std::size_t to) {
    // Fetched at the first byte that is kept, so a stretch of bare line breaks opens no empty run.
    // The pointer holds through the loop because nothing in it adds a run.
    std::u16string* text = nullptr;
    for (std::size_t i = from; i < to; ++i) {
      unsigned char c = Byte(i);
      if (c == '\r' || c == '\n' || c == 0) continue;
      if (text == nullptr) text = &CurrentRun().text;
      text->push_back(charset[c]);
    }
  }

  void TextByte(unsigned char c) {
    // Tested before the fallback count, so a line break in the file does not use up a fallback
    // character.
    if (c == '\r' || c == '\n' || c == 0) return;
    if (SkipFallback()) return;
    if (State().destination == Destination::kFontTable && c == ';') {
      FinishFontEntry();
      return;
    }
    Emit(charset[c]);
  }

  void Emit(char16_t c) {
    switch (State().destination) {
      case Destination::kText:
        CurrentRun().text.push_back(c);
        break;
      case Destination::kFontTable:
        entryName.push_back(c);
        break;
      case Destination::kSkip:
        break;
    }
  }

  // True when the character at hand is a \u fallback and is to be dropped.
  bool SkipFallback() {
    if (skipPending == 0) return false;
    --skipPending;
    return true;
  }

  // The run that text in the current format goes to, opened when the format
  // changed. REQUIRES: a character is appended to it at once, so no run stays empty.
  RtfRun& CurrentRun() {
    const GroupState& s = State();
    // The default is resolved when text arrives, so a \deff read later still affects text that
    // follows it.
    int number = s.fontNumber == -1 ? defaultFont : s.fontNumber;
    // Comparing font numbers first spares the map lookup while the format stays the same.
    if (!doc.runs.empty() && number == runFontNumber &&
        s.halfPoints == doc.runs.back().halfPoints && s.bold == doc.runs.back().bold) {
      return doc.runs.back();
    }
    runFontNumber = number;
    auto found = fontIndex.find(number);
    int font = found == fontIndex.end() ? -1 : found->second;
    if (!doc.runs.empty()) {
      RtfRun& last = doc.runs.back();
      // Different numbers can give the same index: \f5 and \f6, both absent from the table, give
      // -1. Their text shares a run, which keeps adjacent runs different in format.
      if (last.font == font && last.halfPoints == s.halfPoints && last.bold == s.bold) return last;
    }
    doc.runs.push_back(RtfRun{{}, font, s.halfPoints, s.bold});
    return doc.runs.back();
  }

  void FinishFontEntry() {
    std::u16string name = Trimmed(entryName);
    entryName.clear();
    if (!hasEntryNumber || name.empty()) return;
    // The size before the push is the index the name is about to get. If a number is defined
    // twice, the later entry wins and the earlier name stays in the list.
    fontIndex[entryNumber] = static_cast<int>(doc.fontNames.size());
    doc.fontNames.push_back(std::move(name));
    hasEntryNumber = false;
    // Runs opened before this entry keep the index they were given.
    runFontNumber = kNoRunFont;
  }

  // After a backslash: a control word, a control symbol, or nothing at the end.
  void Control() {
    if (pos >= bytes.size()) return;
    unsigned char c = Byte(pos);
    if (IsLetter(c)) {
      ControlWord();
    } else {
      ++pos;
      ControlSymbol(c);
    }
  }

  void ControlSymbol(unsigned char c) {
    groupStart = false;
    if (c == '\'') {
      int value = -1;
      // Takes up to two hex digits: \'e9 gives 14, then 14 * 16 + 9 = 233. In \'eg the value is 14
      // and the g remains as text. With no digit the value stays -1 and nothing is shown.
      for (int i = 0; i < 2 && pos < bytes.size() && HexValue(Byte(pos)) >= 0; ++i, ++pos) {
        value = (value < 0 ? 0 : value * 16) + HexValue(Byte(pos));
      }
      if (value < 0) return;
      TextByteEscaped(static_cast<unsigned char>(value));
      return;
    }
    // Handled ahead of the fallback check, so \* marks its group even while fallback is pending.
    if (c == '*') {
      State().destination = Destination::kSkip;
      return;
    }
    // A symbol counts as one fallback character, even one that shows nothing.
    if (SkipFallback()) return;
    switch (c) {
      case '\\':
      case '{':
      case '}':
        Emit(c);
        break;
      case '~':
        Emit(u'\u00A0');
        break;
      case '_':
        Emit(u'\u2011');
        break;
      case '\r':
      case '\n':
        // For a backslash before CR LF, the CR gives the break and the LF is then dropped as a
        // plain byte, so only one break results.
        Emit(u'\n');
        break;
      default:  // \- (optional hyphen), \: and the like show nothing.
        break;
    }
  }

  // A byte from \'hh: it is text, and a ';' in it never ends a font name.
  void TextByteEscaped(unsigned char c) {
    if (SkipFallback()) return;
    Emit(charset[c]);
  }

  void ControlWord() {
    std::size_t start = pos;
    while (pos < bytes.size() && IsLetter(Byte(pos))) ++pos;
    std::string_view word = bytes.substr(start, pos - start);
    bool hasParameter = false;
    bool negative = false;
    std::int64_t parameter = 0;
    // A '-' belongs to the number only if a digit follows; otherwise it stays in the input as
    // text.
    if (pos < bytes.size() && Byte(pos) == '-' && pos + 1 < bytes.size() &&
        IsDigit(Byte(pos + 1))) {
      negative = true;
      ++pos;
    }
    while (pos < bytes.size() && IsDigit(Byte(pos))) {
      hasParameter = true;
      // The last step that can run gives at most 999,999,999 * 10 + 9, which fits in 64 bits.
      // Further digits are still consumed, so they do not show up as text.
      if (parameter < kParameterCap) parameter = parameter * 10 + (Byte(pos) - '0');
      ++pos;
    }
    if (negative) parameter = -parameter;
    // One space ends the word and is not text; a second one is.
    if (pos < bytes.size() && Byte(pos) == ' ') ++pos;
    bool atGroupStart = groupStart;
    groupStart = false;
    if (word.size() > kMaxControlWordLength) return;
    // Comes before the fallback check: a \bin taken as fallback would leave its raw bytes to be
    // parsed as RTF.
    if (word == "bin") {
      // Binary data: its bytes are not RTF and must not be parsed.
      std::size_t length = hasParameter && parameter > 0 ? static_cast<std::size_t>(parameter) : 0;
      // A length beyond the input moves to its end and no further.
      pos += std::min(length, bytes.size() - pos);
      return;
    }
    if (SkipFallback()) return;
    Apply(word, hasParameter, parameter, atGroupStart);
  }

  void Apply(std::string_view word, bool hasParameter, std::int64_t parameter, bool atGroupStart) {
    GroupState& s = State();
    if (word == "par" || word == "sect" || word == "page") {
      Emit(u'\n');
    } else if (word == "line") {
      Emit(u'\u2028');
    } else if (word == "tab") {
      Emit(u'\t');
    } else if (word == "f") {
      int number = ClampToInt(parameter, 0, INT32_MAX);
      // Inside the font table \f starts an entry; elsewhere it selects a font.
      if (s.destination == Destination::kFontTable) {
        entryName.clear();
        entryNumber = number;
        hasEntryNumber = true;
      } else {
        s.fontNumber = number;
      }
    } else if (word == "fs") {
      s.halfPoints =
          hasParameter ? ClampToInt(parameter, kMinRtfHalfPoints, kMaxRtfHalfPoints) : 24;
    } else if (word == "b") {
      s.bold = !hasParameter || parameter != 0;
    } else if (word == "plain") {
      s.fontNumber = -1;
      s.halfPoints = 24;
      s.bold = false;
    } else if (word == "u") {
      if (parameter < -32768 || parameter > 65535) {
        Emit(u'\uFFFD');
      } else {
        Emit(static_cast<char16_t>(parameter < 0 ? parameter + 65536 : parameter));
      }
      skipPending = s.ucSkip;
    } else if (word == "uc") {
      s.ucSkip = ClampToInt(parameter, 0, kMaxUcSkip);
    } else if (word == "deff") {
      defaultFont = ClampToInt(parameter, 0, INT32_MAX);
    } else if (word == "mac") {
      SetCharset(true);
    } else if (word == "ansi" || word == "pc" || word == "pca") {
      SetCharset(false);
    } else if (word == "ansicpg") {
      SetCharset(parameter == 10000);
    } else if (word == "fonttbl") {
      s.destination = Destination::kFontTable;
      // Clears leftovers, so text before the table's first \f cannot become a font name.
      hasEntryNumber = false;
      entryName.clear();
    } else if (atGroupStart && IsSkippedDestination(word)) {
      s.destination = Destination::kSkip;
    } else {
      Symbol(word);
    }
  }

  // Control words that stand for one character.
  void Symbol(std::string_view word) {
    static const std::map<std::string_view, char16_t> kSymbols = {
        {"bullet", u'\u2022'}, {"emdash", u'\u2014'},  {"emspace", u'\u2003'},
        {"endash", u'\u2013'}, {"enspace", u'\u2002'}, {"ldblquote", u'\u201C'},
        {"lquote", u'\u2018'}, {"qmspace", u'\u2005'}, {"rdblquote", u'\u201D'},
        {"rquote", u'\u2019'},
    };
    auto found = kSymbols.find(word);
    if (found != kSymbols.end()) Emit(found->second);
  }

  // Font numbers are -1 or above, so this value matches none and makes CurrentRun() look the index
  // up again.
  static constexpr int kNoRunFont = -2;

  // Not owned: the caller's bytes must outlive the Reader.
  std::string_view bytes;
  std::size_t pos = 0;
  std::vector<GroupState> stack;
  std::int64_t overflowDepth = 0;  // Groups opened beyond kMaxRtfGroupDepth.
  bool groupStart = false;
  // Fallback characters still to drop. Either brace resets it, so a fallback never reaches across
  // a group boundary.
  int skipPending = 0;
  std::array<char16_t, 256> charset{};
  int defaultFont = -1;

  std::map<int, int> fontIndex;  // Font number to index in doc.fontNames.
  bool hasEntryNumber = false;
  int entryNumber = 0;
  std::u16string entryName;

  int runFontNumber = kNoRunFont;  // The font number the last run was opened for.
  RtfDocument doc;
};

}  // namespace

// Tests the prefix alone, so a leading space or byte order mark gives false. ReadRtf() does not
// depend on this test.
bool LooksLikeRtf(std::string_view bytes) { return bytes.starts_with("{\\rtf"); }

RtfDocument ReadRtf(std::string_view bytes) { return Reader(bytes).Read(); }
