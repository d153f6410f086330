// The conversion run: tables, streams, header, dispatch loop, trailer; and the
// reading and font helpers every handler shares.
#include "convert/CConvertACIP.h"
#include "convert/CharSets.h"
#include "convert/Fonts.h"
#include "convert/Tables.h"
#include "toolkit/FileErrors.h"
#include "toolkit/Sink.h"
#include "toolkit/Source.h"

namespace {

// Releases the streams, the line counter and the host however the run ends.
class RunScope {
 public:
  RunScope(Host*& host, std::unique_ptr<MyFileStream>& input, std::unique_ptr<MyFileStream>& output,
           std::optional<LineCounter>& lines)
      : host(host), input(input), output(output), lines(lines) {}
  ~RunScope() {
    input.reset();
    output.reset();
    lines.reset();
    host = nullptr;
  }

 private:
  Host*& host;
  std::unique_ptr<MyFileStream>& input;
  std::unique_ptr<MyFileStream>& output;
  std::optional<LineCounter>& lines;
};

}  // namespace

CConvertACIP::CConvertACIP() { noTable.what = kNoTableWhat; }
CConvertACIP::~CConvertACIP() = default;

void CConvertACIP::StartAfresh() {
  state = ConverterState{};
  tablesAfresh = true;
}

void CConvertACIP::LoadTables(Host& runHost) {
  host = &runHost;
  RunScope scope(host, input, output, lines);
  filesRead.clear();
  TStringList* const loaded[] = {&prefixTable, &sanskritTable, &xtrasTable, &suffixTable};
  static_assert(std::size(loaded) == kTableFileNames.size());
  const bool afresh = tablesAfresh;
  tablesAfresh = false;
  bool changed = false;
  for (std::size_t i = 0; i < kTableFileNames.size(); ++i) {
    const std::string path = TablePathIn(tableFolder, kTableFileNames[i]);
    TStringList& table = *loaded[i];
    if (afresh && ReuseTable(path, table, tableReadings[i])) continue;
    // A table empty before and after (its file missing, say) is unchanged.
    const bool wasEmpty = table.Count() == 0;
    if (afresh) table.Clear();
    // A table that adds a reading to an earlier one holds more than any
    // one reading: it has no stamp.
    tableReadings[i] = TableReading{};
    try {
      if (LoadTable(path, table, wasEmpty || afresh ? &tableReadings[i] : nullptr)) {
        ++tableFilesRead;
      }
    } catch (...) {
      indexBuilt = false;
      memoValid = false;
      throw;
    }
    if (!wasEmpty || table.Count() != 0) changed = true;
  }
  if (changed) {
    indexBuilt = false;
    memoValid = false;
  }
  if (!indexBuilt) {
    const TStringList* const tables[ClusterIndex::kTables] = {&prefixTable, &sanskritTable,
                                                              &xtrasTable, &suffixTable};
    clusterIndex.Build(tables);
    indexBuilt = true;
  }
}

void CConvertACIP::Convert(const std::string& inputName, const std::string& outputName,
                           Host& runHost) {
  LoadTables(runHost);
  FileSource in(inputName);
  std::vector<ProtectedFile> mustNotBe = filesRead;
  mustNotBe.insert(mustNotBe.begin(), ProtectedFile{in.Identity(), kSameFileReason});
  FileSink out(outputName, mustNotBe);
  runHost.ClearOutputPane();
  Convert(in, out, runHost);
  out.Close();
}

void CConvertACIP::Convert(Source& in, Sink& out, Host& runHost) {
  host = &runHost;
  RunScope scope(host, input, output, lines);
  input = std::make_unique<MyFileStream>(in, host);
  if (locateWarnings) lines.emplace(&in);
  output = std::make_unique<MyFileStream>(out);

  for (std::string_view part : kHeader) output->WriteText(part);
  state.fontState = kFontLTibetan;
  state.slashOpen = false;

  // The memo's conversions hold while the tables do.
  if (memoValid) {
    memo.Restart();
  } else {
    memo.Clear();
    memoValid = true;
  }
  noTableReports = 0;
  bytesFromMemo = 0;
  endAt = -1;
  beyond = 0;
  readsBeyond = 0;
  runDone = false;
  while (!runDone) {
    const std::int64_t pos = input->GetPos();
    if (memoOn && memo.Active(pos)) ConvertFromMemo();
    if (runDone) break;
    // After the memo, one byte for the rules; while it pauses, or without
    // it, all bytes until it may go on.
    const std::int64_t here = input->GetPos();
    ConvertByRules(!memoOn ? INT64_MAX : memo.Active(here) ? here + 1 : memo.PausedUntil());
  }

  output->WriteText(kTrailer);
  input.reset();
  output->Close();
}

void CConvertACIP::Dispatch() {
  if (!InSet(delimiterChars, state.curChar)) {
    ConvertSyllable();
  } else if (state.curChar == '[' || state.curChar == '{') {
    ConvertComment();
  } else {
    ConvertPunctuation();
  }
}

// Unit by unit from the position on, while the memo holds them or can learn
// them. A unit is kept only when the rules wrote it from its key alone: they
// read nothing before it or past the byte after it, left the font as they
// found it, and told the host nothing but progress (which Skip repeats).
// Units near the start of the input, where the rules' look-backs find no
// bytes, go to the rules.
void CConvertACIP::ConvertFromMemo() {
  constexpr std::int64_t kLongestLookBack = 4;
  for (;;) {
    const std::int64_t start = input->GetPos();
    if (runDone || start < kLongestLookBack || state.fontState != kFontLTibetan ||
        !memo.Active(start)) {
      return;
    }
    // The units the memo holds, one after another in the block in hand; no
    // host call falls between them, so the progress texts of the bytes they
    // pass can come at once.
    std::string_view ahead = input->Ahead();
    const bool smallSize = state.smallSize;
    // Straight into the output's block when it has room for a whole batch
    // (then nothing is passed to the system before the batch's progress
    // texts, as with writing it), else through replayBatch.
    const std::span<char> room = output->Room();
    const bool inPlace = room.size() >= Memo::kReplayRoom;
    char* const to = inPlace ? room.data() : replayBatch.data();
    const Memo::Replayed replayed = memo.Replay(ahead, smallSize, start, to);
    if (replayed.passed > 0) {
      if (inPlace) {
        output->WroteAgain(static_cast<std::int64_t>(replayed.output.size()), replayed.lastChar);
      } else {
        output->WriteAgain(replayed.output, replayed.lastChar);
      }
      input->Skip(static_cast<std::int64_t>(replayed.passed));
      bytesFromMemo += static_cast<std::int64_t>(replayed.passed);
      ahead.remove_prefix(replayed.passed);
    }
    const Memo::Unit& unit = replayed.next;
    if (unit.length == 0) {
      if (replayed.passed > 0) continue;
      return;
    }
    const std::int64_t here = start + static_cast<std::int64_t>(replayed.passed);
    const std::int64_t end = here + static_cast<std::int64_t>(unit.length);
    if (replayed.nextEntry != nullptr) {
      ConvertByRules(end);
      continue;
    }

    // The rules may read past the block in hand, which moves it: keep the key.
    unitKey.assign(ahead.data(), unit.length);
    const std::int64_t reports = noTableReports;
    const std::int64_t beyondBefore = readsBeyond;
    const std::int64_t written = output->GetPos();
    const std::size_t pending = output->Pending().size();
    input->StartSpan();
    ConvertByRules(end);
    input->StopSpan();
    if (runDone) return;
    // What the rules wrote is still in the output's block, unless it was
    // passed to the system meanwhile.
    const std::string_view now = output->Pending();
    const bool inBlock =
        now.size() >= pending &&
        output->GetPos() - written == static_cast<std::int64_t>(now.size() - pending);
    const bool replayable = inBlock && input->GetPos() == end && input->SpanLow() >= here &&
                            input->SpanHigh() <= end + 1 && state.fontState == kFontLTibetan &&
                            state.smallSize == smallSize && noTableReports == reports &&
                            readsBeyond == beyondBefore;
    memo.Add(unit, unitKey, replayable, replayable ? now.substr(pending) : std::string_view(),
             output->LastChar());
  }
}

// Dispatches bytes until the position reaches end (or passes it), or the
// byte to dispatch next lies past the input. After the first, each handler
// leaves the input just past the byte to dispatch next: it is read again
// where it lies, as stepping back and reading would, and the step back is
// made once, at the end.
void CConvertACIP::ConvertByRules(std::int64_t end) {
  if (runDone || Pos() >= end) return;
  if (!NextChar() || BeyondEnd()) {
    runDone = true;
    return;
  }
  for (;;) {
    Dispatch();
    if (BeyondEnd()) {
      runDone = true;
      return;
    }
    const std::int64_t next = input->GetPos() - 1;
    if (next >= end) {
      StepBack(1);
      return;
    }
    state.curChar = input->ReReadAt(next);
  }
}

bool CConvertACIP::ReadBeyondEnd() {
  static constexpr unsigned char kLineEnd[] = {13, 10};
  if (beyond == static_cast<int>(sizeof kLineEnd)) {
    state.curChar = 0;
    return false;
  }
  state.curChar = kLineEnd[beyond++];
  ++readsBeyond;
  return true;
}

void CConvertACIP::WriteFontGroup(int font, bool small) {
  output->WriteText(FontGroup(font, small));
  state.fontState = font;
}

// Input bytes copied into the document must not open, close or start RTF
// control words; lastChar still becomes the byte itself.
void CConvertACIP::WriteCopied(unsigned char c) {
  if (c == '\\' || c == '{' || c == '}') output->WriteText("\\");
  output->WriteChar(c);
}

void CConvertACIP::ClosingStep() {
  SwitchFont(kFontLTibetan);
  NextChar();
}
