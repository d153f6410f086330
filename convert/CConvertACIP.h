// The converter: one run turns an ACIP file into an RTF document set in the
// LTibetan fonts, telling its host of progress, tables and warnings.
#ifndef ACIP_CONVERT_CCONVERTACIP_H_
#define ACIP_CONVERT_CCONVERTACIP_H_

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "convert/CharSets.h"
#include "convert/ClusterIndex.h"
#include "convert/ConverterState.h"
#include "convert/Memo.h"
#include "convert/Tables.h"
#include "stream/LineCounter.h"
#include "stream/MyFileStream.h"
#include "toolkit/Host.h"
#include "toolkit/TList.h"
#include "toolkit/TStringList.h"

class CConvertACIP : public TList {
 public:
  CConvertACIP();
  ~CConvertACIP() override;

  CConvertACIP(const CConvertACIP&) = delete;
  CConvertACIP& operator=(const CConvertACIP&) = delete;

  // One whole run: loads the four tables (adding to what they hold), converts
  // the file inputName into the file outputName, which it creates, and
  // closes both; the host's output pane is cleared once the output exists.
  // Throws EFileStreamError when a table file that exists cannot be opened
  // or read (before anything is written), when the input cannot be opened or
  // read, or the output cannot be created (also when it is the input or a
  // table file that was read) or written; nothing is reported as success
  // then. A table file that does not exist is no error: the host hears of it.
  // *host must outlive the call.
  void Convert(const std::string& inputName, const std::string& outputName, Host& host);

  // Loads the four tables from the table folder, adding to what they hold;
  // the host is told of each and of those missing.
  void LoadTables(Host& host);

  // The table files the last LoadTables read, which an output must not be.
  const std::vector<ProtectedFile>& TablesRead() const { return filesRead; }

  // Converts in into out with the tables loaded: the whole document is
  // handed to out, which the caller closes. Throws EFileStreamError as the
  // source and sink do. Each cluster in no table is a warning (kNoTableWhat)
  // told to the host in input order.
  void Convert(Source& in, Sink& out, Host& host);

  // With on, a warning's line and column are found, in a second reading of
  // the input (Source::ReadAgain); off (the default), both are 0.
  void SetLocateWarnings(bool on) { locateWarnings = on; }

  // Makes the next run begin as the first run of a new converter would: the
  // program-wide state at its start values, and each table holding only what
  // that run loads into it. What the tables held is kept meanwhile: a table
  // file unchanged since this converter read it (see TableStamp) is not read
  // again, and the units converted before stay in the memo while no table
  // changes. The document and everything the host is told are those of a
  // new converter.
  void StartAfresh();

  // The table files the runs so far read from disk (the others came from
  // memory).
  std::int64_t TableFilesRead() const { return tableFilesRead; }

  // Table files are read from folder (empty: the current directory, by
  // their bare names).
  void SetTableFolder(std::string folder) { tableFolder = std::move(folder); }

  // With the memo on (the default), a unit of text converted before in the
  // run is written again from memory; off, every byte goes through the
  // rules. The document and everything the host is told are the same.
  void SetMemo(bool on) { memoOn = on; }

  // The input bytes that the last run wrote from the memo.
  std::int64_t BytesFromMemo() const { return bytesFromMemo; }

  // The program-wide state; it persists from one run to the next.
  ConverterState& State() { return state; }
  const ConverterState& State() const { return state; }

  // The four tables, filled by every run.
  const TStringList& PrefixTable() const { return prefixTable; }
  const TStringList& SanskritTable() const { return sanskritTable; }
  const TStringList& XtrasTable() const { return xtrasTable; }
  const TStringList& SuffixTable() const { return suffixTable; }

 private:
  // The handlers. Each is called with curChar the byte just read and the
  // input just after it. It reads on with NextChar and returns at once when
  // that finds the end of the input; else it returns with the input just
  // after the first byte it did not convert (usually curChar), having read at
  // least one byte past its own, and the caller steps back one byte so that
  // this byte is read next. Bytes before the position are looked at with
  // input->ReReadAt, which moves nothing.
  void ConvertSyllable();
  void ConvertComment();
  void ConvertPunctuation();

  // The run: the dispatch of curChar to its handler, and the memo's share
  // of the loop.
  void Dispatch();
  void ConvertFromMemo();
  void ConvertByRules(std::int64_t end);

  // Reading and font selection. Inline: every byte passes here.
  // Past the last byte the input reads on as if a line end (CR LF) followed,
  // so that the text before the end is converted as it is elsewhere; the
  // line end itself is never converted or written. NextChar is false only
  // past that line end.
  bool NextChar() {
    if (endAt < 0) [[likely]] {
      state.curChar = input->ReadChar();
      if (!input->AtEnd()) [[likely]]
        return true;
      endAt = input->GetPos();
    } else if (beyond == 0 && input->GetPos() < endAt) {
      state.curChar = input->ReadChar();
      return true;
    }
    return ReadBeyondEnd();
  }
  bool ReadBeyondEnd();
  // True when curChar is a byte of the line end past the input.
  bool BeyondEnd() const { return beyond > 0; }
  // The position, counting the bytes read past the end.
  std::int64_t Pos() const { return input->GetPos() + beyond; }
  void StepBack(std::int64_t n) {
    if (beyond != 0) [[unlikely]] {
      const std::int64_t k = n < beyond ? n : beyond;
      beyond -= static_cast<int>(k);
      n -= k;
    }
    if (n != 0) input->SetPos(input->GetPos() - n);
  }
  void SwitchFont(int font) {
    if (state.fontState != font) WriteFontGroup(font);
  }
  // Writes the group of font at the size given (by default, the size flag's)
  // and makes it the font selected, whatever was selected before.
  void WriteFontGroup(int font) { WriteFontGroup(font, state.smallSize); }
  void WriteFontGroup(int font, bool small);
  void WriteCopied(unsigned char c);
  bool CopyLatin(const CharSet& ends, const CharSet& handedOver);
  void ClosingStep();

  // Tables.
  // Adds the entries of fileName to table; false when it does not exist.
  // Throws EFOpenError or EReadError when it exists but cannot be read.
  // *reading (when given) becomes what tells this reading of the file from
  // a later one, or nothing when the file was not read.
  bool LoadTable(const std::string& fileName, TStringList& table, TableReading* reading = nullptr);
  // Tells the host what loading fileName into an empty table would, without
  // loading it, when table holds what that loading gave, as kept says, and
  // the file is unchanged: its stamp the one kept, or its bytes the ones
  // kept. False (and nothing told) otherwise.
  bool ReuseTable(const std::string& fileName, const TStringList& table, TableReading& kept);
  // The tries look the cluster up through the index: the values found by
  // ReadCluster for the cluster it assembled.
  bool TryTable(ClusterIndex::Table table, bool mantra);
  bool TryPrefix() { return TryTable(ClusterIndex::Table::kPrefix, false); }
  bool TrySanskrit() { return TryTable(ClusterIndex::Table::kSanskrit, false); }
  bool TryXtras() { return TryTable(ClusterIndex::Table::kXtras, false); }
  bool TrySuffix() { return TryTable(ClusterIndex::Table::kSuffix, false); }
  bool TrySuffixMantra() { return TryTable(ClusterIndex::Table::kSuffix, true); }

  // Syllables and vowels.
  bool ReadCluster();
  bool ReadConsonantRun();
  void AppendToCluster(unsigned char c);
  void WriteAsLatin();
  bool RenderVowel();
  bool RenderSingleVowel();
  void RenderUWithAnusvara();

  // Layout, punctuation and markup: the branches of ConvertPunctuation.
  void ConvertLineBreak();
  void ConvertSpace();
  void ConvertFixedMark();
  void ConvertClauseMark();
  void ConvertHyphen();
  void ConvertDigit();
  void ConvertClosingBracket();
  void ConvertBracketSpace();
  void ConvertQuestionMark();
  void ConvertPageMarker();
  void ConvertMarkup();

  ConverterState state;
  TStringList prefixTable;
  TStringList sanskritTable;
  TStringList xtrasTable;
  TStringList suffixTable;
  std::string tableFolder;
  ClusterIndex clusterIndex;  // rebuilt whenever a table changes
  bool indexBuilt = false;    // clusterIndex holds the tables as they are
  bool tablesAfresh = false;  // the next LoadTables replaces what the tables hold
  // For each table, the one reading of a file it holds alone.
  std::array<TableReading, kTableFileNames.size()> tableReadings;
  std::int64_t tableFilesRead = 0;
  const ClusterIndex::Values* clusterValues = nullptr;  // of the last cluster read
  std::int64_t clusterStart = 0;    // input offset of the last cluster's first byte
  std::int64_t clusterNuls = 0;     // NUL bytes passed inside it, which add nothing
  std::string latinVowels;          // the vowels WriteAsLatin copied, reused
  std::int64_t noTableReports = 0;  // clusters in no table warned of, this run
  bool locateWarnings = false;
  Warning noTable;  // the warning of a cluster in no table, reused

  bool memoOn = true;
  std::int64_t bytesFromMemo = 0;
  Memo memo;               // emptied whenever a table changes
  bool memoValid = false;  // memo holds conversions by the tables as they are
  std::string unitKey;     // reused for every unit
  std::vector<char> replayBatch = std::vector<char>(Memo::kReplayRoom);

  // Where the input ends (-1 until a read finds it), how many bytes of the
  // line end past it are read, and how many such reads the run made.
  std::int64_t endAt = -1;
  int beyond = 0;
  std::int64_t readsBeyond = 0;
  bool runDone = false;  // the next byte to dispatch lies past the input

  // Valid only during a run.
  Host* host = nullptr;
  std::optional<LineCounter> lines;      // of the input, when warnings are located
  std::vector<ProtectedFile> filesRead;  // the output must be none of them
  std::unique_ptr<MyFileStream> input;
  std::unique_ptr<MyFileStream> output;
};

#endif  // ACIP_CONVERT_CCONVERTACIP_H_
