// Syllable assembly: consonant clusters with the G and A+ rules, the table
// tries in their two orders, and the Latin fallback.
#include "convert/CConvertACIP.h"
#include "convert/CharSets.h"
#include "convert/Fonts.h"

void CConvertACIP::ConvertSyllable() {
  if (!ReadCluster()) return;
  if (!(TryPrefix() || TrySanskrit() || TryXtras() || TrySuffixMantra())) WriteAsLatin();
  if (!RenderVowel()) return;
  for (;;) {
    if (InSet(delimiterChars, state.curChar)) return;
    if (!ReadCluster()) return;
    if (!(TrySuffix() || TrySanskrit() || TryXtras() || TryPrefix())) WriteAsLatin();
    if (InSet(vowelChars, state.curChar) && !RenderVowel()) return;
  }
}

// A NUL byte adds nothing, as appending it to a NUL-terminated text would.
void CConvertACIP::AppendToCluster(unsigned char c) {
  if (c != 0) {
    state.cluster.push_back(static_cast<char>(c));
  } else {
    ++clusterNuls;
  }
}

bool CConvertACIP::ReadConsonantRun() {
  while (!InSet(runEndChars, state.curChar)) {
    AppendToCluster(state.curChar);
    if (!NextChar()) return false;
  }
  return true;
}

bool CConvertACIP::ReadCluster() {
  clusterStart = input->GetPos() - 1;
  clusterNuls = 0;
  state.cluster.clear();
  AppendToCluster(state.curChar);
  if (!NextChar()) return false;
  if (!ReadConsonantRun()) return false;

  if (!state.cluster.empty() && state.cluster[0] == 'G') {
    // G: a '-' after the closing character joins the closing character, the
    // '-' and the byte after it to the cluster (GA-K).
    const unsigned char closing = state.curChar;
    if (!NextChar()) return false;
    if (state.curChar == '-') {
      AppendToCluster(closing);
      AppendToCluster('-');
      NextChar();
      if (!BeyondEnd()) AppendToCluster(state.curChar);
      if (!NextChar()) return false;
    } else {
      StepBack(1);
      state.curChar = closing;
    }
  }

  // Two A+ joins at most: an A followed by '+' joins the consonants after it.
  for (int join = 0; join < 2 && state.curChar == 'A'; ++join) {
    if (!NextChar()) return false;
    if (state.curChar == '+') {
      AppendToCluster('A');
      AppendToCluster('+');
      if (!NextChar() || !ReadConsonantRun()) return false;
    } else {
      StepBack(1);
      state.curChar = 'A';
    }
  }
  clusterValues = clusterIndex.Find(state.cluster);
  return true;
}

void CConvertACIP::WriteAsLatin() {
  WriteFontGroup(kFontGeneva);
  output->WriteChar('(');
  for (char c : state.cluster) WriteCopied(static_cast<unsigned char>(c));
  latinVowels.clear();
  bool atEnd = false;
  while (!atEnd && InSet(vowelChars, state.curChar)) {
    output->WriteChar(state.curChar);
    latinVowels.push_back(static_cast<char>(state.curChar));
    atEnd = !NextChar();
  }
  ++noTableReports;
  // The spot spans the NUL bytes the cluster passed too.
  const auto length =
      static_cast<std::int64_t>(state.cluster.size() + latinVowels.size()) + clusterNuls;
  // The spot is what the document writes as Latin: the cluster and the
  // vowels after it.
  noTable.offset = clusterStart;
  noTable.length = length;
  noTable.text.assign(state.cluster);
  noTable.text.append(latinVowels);
  noTable.clusterBytes = static_cast<std::int64_t>(state.cluster.size());
  noTable.line = 0;
  noTable.column = 0;
  if (lines) {
    const LinePosition at = lines->Locate(clusterStart);
    noTable.line = at.line;
    noTable.column = at.column;
  }
  host->Warn(noTable);
  if (atEnd) return;
  output->WriteChar(')');
  WriteFontGroup(kFontLTibetan);
}
