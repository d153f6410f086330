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
  if (c != 0) state.cluster.push_back(static_cast<char>(c));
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
  state.cluster.clear();
  AppendToCluster(state.curChar);
  if (!NextChar()) return false;
  if (!ReadConsonantRun()) return false;

  if (!state.cluster.empty() && state.cluster[0] == 'G') {
    if (!NextChar()) return false;
    if (state.curChar == '-') {
      // G, its closing character, '-' and the next byte form one cluster (GA-K).
      StepBack(2);
      for (int i = 0; i < 3; ++i) {
        NextChar();
        AppendToCluster(state.curChar);
      }
      if (!NextChar()) return false;
    } else {
      StepBack(2);
      NextChar();
    }
  }

  for (int join = 0; join < 2; ++join) {
    if (state.curChar != 'A') continue;
    // Reading the byte after the A and stepping back to read the A again, when
    // it is no '+', leaves everything as a look at that byte does.
    state.markPos = input->GetPos();
    unsigned char next;
    if (!input->PeekChar(&next)) {
      state.curChar = next;
      return false;
    }
    if (next == '+') {
      state.curChar = input->ReadChar();
      AppendToCluster('A');
      AppendToCluster('+');
      if (!NextChar()) return false;
      if (!ReadConsonantRun()) return false;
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
  while (InSet(vowelChars, state.curChar)) {
    output->WriteChar(state.curChar);
    latinVowels.push_back(static_cast<char>(state.curChar));
    if (!NextChar()) {
      host->ClusterInNoTable(clusterStart, state.cluster, latinVowels);
      return;
    }
  }
  host->ClusterInNoTable(clusterStart, state.cluster, latinVowels);
  output->WriteChar(')');
  WriteFontGroup(kFontLTibetan);
}
