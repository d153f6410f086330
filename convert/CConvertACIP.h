// The converter: one run turns an ACIP file into an RTF document set in the
// LTibetan fonts, through a host that names the files and shows progress.
#ifndef ACIP_CONVERT_CCONVERTACIP_H_
#define ACIP_CONVERT_CCONVERTACIP_H_

#include <cstdint>
#include <memory>
#include <string>

#include "convert/ClusterIndex.h"
#include "convert/ConverterHost.h"
#include "convert/ConverterState.h"
#include "stream/MyFileStream.h"
#include "toolkit/TList.h"
#include "toolkit/TStringList.h"

class CConvertACIP : public TList {
 public:
  CConvertACIP();
  ~CConvertACIP() override;

  CConvertACIP(const CConvertACIP&) = delete;
  CConvertACIP& operator=(const CConvertACIP&) = delete;

  // One whole run: loads the four tables (adding to what they hold), converts
  // the host's input file into its output file and closes both.
  // Throws EFileStreamError when the input cannot be opened or read, or the
  // output cannot be created (also when it is the input or a table file that
  // was read) or written; nothing is reported as success then.
  // *host must outlive the call.
  void Convert(ConverterHost& host);

  // Table files are read from folder (empty: the current directory, by
  // their bare names).
  void SetTableFolder(std::string folder) { tableFolder = std::move(folder); }

  // The program-wide state; it persists from one run to the next.
  ConverterState& State() { return state; }
  const ConverterState& State() const { return state; }

  // The four tables, filled by every run.
  const TStringList& PrefixTable() const { return prefixTable; }
  const TStringList& SanskritTable() const { return sanskritTable; }
  const TStringList& XtrasTable() const { return xtrasTable; }
  const TStringList& SuffixTable() const { return suffixTable; }

 private:
  // Reading and font selection (run). Inline: every byte passes here.
  bool NextChar() {
    state.curChar = input->ReadChar();
    return !input->AtEnd();
  }
  void StepBack(std::int64_t n) {
    state.markPos = input->GetPos();
    input->SetPos(state.markPos - n);
  }
  void SwitchFont(int font) {
    if (state.fontState != font) WriteFontGroup(font);
  }
  void WriteFontGroup(int font);
  void WriteCopied(unsigned char c);
  void ClosingStep();

  // Tables.
  bool LoadTable(const std::string& fileName, TStringList& table);
  std::string TablePath(const char* bareName) const;
  // The tries look the cluster up through the index: the values found by
  // ReadCluster for the cluster it assembled.
  enum TableIndex { kPrefix, kSanskrit, kXtras, kSuffix };
  bool TryTable(TableIndex table, bool mantra);
  bool TryPrefix() { return TryTable(kPrefix, false); }
  bool TrySanskrit() { return TryTable(kSanskrit, false); }
  bool TryXtras() { return TryTable(kXtras, false); }
  bool TrySuffix() { return TryTable(kSuffix, false); }
  bool TrySuffixMantra() { return TryTable(kSuffix, true); }

  // Syllables and vowels.
  void ConvertSyllable();
  bool ReadCluster();
  bool ReadConsonantRun();
  void AppendToCluster(unsigned char c);
  void WriteAsLatin();
  bool RenderVowel();
  bool RenderSingleVowel();
  void RenderUWithAnusvara();

  // Comments, layout, punctuation and markup.
  void ConvertComment();
  void ConvertPunctuation();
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
  ClusterIndex clusterIndex;                            // rebuilt after the tables load, every run
  const ClusterIndex::Values* clusterValues = nullptr;  // of the last cluster read
  std::int64_t clusterStart = 0;  // input offset of the last cluster's first byte
  std::string latinVowels;        // the vowels WriteAsLatin copied, reused

  // Valid only during a run.
  ConverterHost* host = nullptr;
  std::vector<ProtectedFile> filesRead;  // the output must be none of them
  std::unique_ptr<MyFileStream> input;
  std::unique_ptr<MyFileStream> output;
};

#endif  // ACIP_CONVERT_CCONVERTACIP_H_
