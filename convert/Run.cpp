// The conversion run: tables, streams, header, dispatch loop, trailer; and the
// reading and font helpers every handler shares.
#include "convert/CConvertACIP.h"
#include "convert/CharSets.h"
#include "convert/Fonts.h"
#include "toolkit/FileErrors.h"

namespace {

// Releases the streams and the host however the run ends.
class RunScope {
 public:
  RunScope(ConverterHost*& host, std::unique_ptr<MyFileStream>& input,
           std::unique_ptr<MyFileStream>& output)
      : host(host), input(input), output(output) {}
  ~RunScope() {
    input.reset();
    output.reset();
    host = nullptr;
  }

 private:
  ConverterHost*& host;
  std::unique_ptr<MyFileStream>& input;
  std::unique_ptr<MyFileStream>& output;
};

}  // namespace

CConvertACIP::CConvertACIP() = default;
CConvertACIP::~CConvertACIP() = default;

void CConvertACIP::Convert(ConverterHost& runHost) {
  host = &runHost;
  RunScope scope(host, input, output);
  filesRead.clear();

  LoadTable(TablePath("Prefix.txt"), prefixTable);
  LoadTable(TablePath("Sanskrit.txt"), sanskritTable);
  LoadTable(TablePath("Xtras.txt"), xtrasTable);
  LoadTable(TablePath("Suffix.txt"), suffixTable);
  const TStringList* const tables[ClusterIndex::kTables] = {&prefixTable, &sanskritTable,
                                                            &xtrasTable, &suffixTable};
  clusterIndex.Build(tables);

  input = std::make_unique<MyFileStream>(host->InputFileName(), kFmOpenReadShared, host);
  filesRead.insert(filesRead.begin(), ProtectedFile{input->Identity(), kSameFileReason});
  try {
    output = std::make_unique<MyFileStream>(host->OutputFileName(), kFmCreate, nullptr, filesRead);
  } catch (...) {
    input.reset();
    throw;
  }
  host->ClearOutputPane();

  for (std::string_view part : kHeader) output->WriteText(part);
  state.fontState = kFontLTibetan;
  state.slashOpen = false;

  bool again = false;
  while (!input->AtEnd()) {
    if (again) {
      // Every handler stops one byte past what it converted: read that byte
      // again, as stepping back one byte and reading would.
      state.markPos = input->GetPos();
      state.curChar = input->ReReadAt(state.markPos - 1);
    } else {
      state.curChar = input->ReadChar();
    }
    if (!InSet(delimiterChars, state.curChar)) {
      ConvertSyllable();
    } else if (state.curChar == '[' || state.curChar == '{') {
      ConvertComment();
    } else {
      ConvertPunctuation();
    }
    again = true;
  }

  output->WriteText(kTrailer);
  input.reset();
  output->Close();
}

void CConvertACIP::WriteFontGroup(int font) {
  output->WriteText(FontGroup(font, state.smallSize));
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
