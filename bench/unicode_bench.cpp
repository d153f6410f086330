// Whole Unicode conversions of one input: each Unicode format through the
// API as acip2rtf converts a file, and the engine's text runs with its
// syllable cache and without it (every syllable read afresh); the writers'
// side alone (layout, writer, output buffer); TEI's digest by each way of
// computing it.
//   unicode_bench [benchmark options] [FILE]   (default: examples/lama.acp)
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/Convert.h"
#include "unicode/CodePoints.h"
#include "unicode/EwtsWriter.h"
#include "unicode/HtmlWriter.h"
#include "unicode/Layout.h"
#include "unicode/PlainSha256.h"
#include "unicode/RtfWriter.h"
#include "unicode/Sha256.h"
#include "unicode/Syllable.h"
#include "unicode/TeiWriter.h"
#include "unicode/TextWriter.h"
#include "unicode/UnicodeConverter.h"

namespace {

std::string inputFile = EXAMPLES_DIR "/lama.acp";

std::int64_t InputSize() {
  struct stat st;
  return ::stat(inputFile.c_str(), &st) == 0 ? st.st_size : 0;
}

// Arg: the format's place in the API's table.
void BM_Convert(benchmark::State& state) {
  const FormatInfo& info = Formats()[static_cast<std::size_t>(state.range(0))];
  ConvertOptions options;
  options.format = info.format;
  Host quiet;
  for (auto _ : state) ConvertFile(inputFile, "/dev/null", options, quiet);
  state.SetLabel(std::string(info.name));
  state.SetBytesProcessed(state.iterations() * InputSize());
}
// The glyph format (the first) is engine_bench's, with its tables.
BENCHMARK(BM_Convert)
    ->DenseRange(1, static_cast<int>(Formats().size()) - 1)
    ->Unit(benchmark::kMillisecond);

void BM_TextRun(benchmark::State& state) {
  const std::int64_t size = InputSize();
  UnicodeConverter converter;
  converter.SetSyllableCacheSlots(static_cast<std::size_t>(state.range(0)));
  Host quiet;
  for (auto _ : state) {
    FileSource in(inputFile);
    FileSink out("/dev/null");
    converter.Convert(in, out, UnicodeFormat::kText, inputFile, quiet);
    out.Close();
  }
  state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_TextRun)->ArgName("cache_slots")->Arg(0)->Arg(8192)->Unit(benchmark::kMillisecond);

// Bytes that go nowhere: the writers' own cost, without the system's.
class NullSink : public Sink {
 public:
  NullSink() : Sink("null") {}
  void Append(const void*, std::int64_t) override {}
};

std::unique_ptr<DocumentWriter> MakeWriter(int format, Sink* sink) {
  switch (format) {
    case 1:
      return std::make_unique<HtmlWriter>(sink, "bench");
    case 2:
      return std::make_unique<RtfWriter>(sink);
    case 3:
      return std::make_unique<EwtsWriter>(sink);
    case 4:
      return std::make_unique<TeiWriter>(sink, TeiHeader{});
    default:
      return std::make_unique<TextWriter>(sink);
  }
}

// Arg: text, html, unicode-rtf, ewts, tei. Syllables in the writer's form,
// padded as the syllable cache keeps them, laid out as the reader's quiet
// path lays out a text: a tsheg after each, a shad and a space after every
// tenth, a kept line end after every hundred and twentieth. Bytes are those
// of the ACIP.
void BM_WriterSide(benchmark::State& state) {
  static const char* const kSyllables[] = {"BKRA",  "SHIS",  "BDE",  "LEGS", "BSGRUBS", "PA'I",
                                           "SANGS", "RGYAS", "CHOS", "DGE",  "'DUN",    "RNAM",
                                           "PAR",   "THAR",  "GYI",  "NI"};
  constexpr std::size_t kRun = 120 * 100;
  NullSink sink;
  const std::unique_ptr<DocumentWriter> writer =
      MakeWriter(static_cast<int>(state.range(0)), &sink);
  struct Form {
    std::string padded;  // the text, a tsheg, padding
    std::size_t length;
    std::size_t withTsheg;
    LastStack last;
  };
  std::vector<Form> forms;
  std::string tsheg;
  writer->Encode(std::u32string(1, kTsheg), &tsheg);
  SyllableReader reader;
  std::int64_t runBytes = 0;
  for (std::size_t i = 0; i < kRun; ++i) {
    const std::string_view acip = kSyllables[i % std::size(kSyllables)];
    runBytes += static_cast<std::int64_t>(acip.size()) + 1;
    if (i >= std::size(kSyllables)) continue;
    std::u32string text;
    std::vector<std::size_t> bareVowels;
    Form form;
    form.last = reader.Read(acip, &text, nullptr, &bareVowels);
    writer->EncodeSyllable(text, bareVowels, &form.padded);
    form.length = form.padded.size();
    form.padded += tsheg;
    form.withTsheg = form.padded.size();
    form.padded.append(OutputBuffer::kPadding, '\0');
    forms.push_back(std::move(form));
  }
  Layout layout(writer.get());
  writer->Begin();
  for (auto _ : state) {
    for (std::size_t i = 0; i < kRun; ++i) {
      const Form& f = forms[i % forms.size()];
      if (i % 10 == 9) {
        if (!layout.QuietSyllableWithShad(std::string_view(f.padded.data(), f.length), f.last)) {
          layout.Syllable(std::string_view(f.padded.data(), f.length), f.last);
          layout.Shad();
        }
        layout.Space();
      } else if (!layout.QuietSyllableWithTsheg(std::string_view(f.padded.data(), f.withTsheg))) {
        layout.Syllable(std::string_view(f.padded.data(), f.length), f.last);
        layout.Space();
      }
      if (i % 120 == 119) layout.KeptLineEnd("\r\n");
    }
  }
  layout.Finish();
  writer->End();
  static const char* const kNames[] = {"text", "html", "unicode-rtf", "ewts", "tei"};
  state.SetLabel(kNames[state.range(0)]);
  state.SetBytesProcessed(state.iterations() * runBytes);
}
BENCHMARK(BM_WriterSide)->DenseRange(0, 4);

// Arg: 0 the SHA-256 a run uses, 1 libcrypto's, 2 plain C++.
void BM_Digest(benchmark::State& state) {
  const std::string message(4 * 1024 * 1024, '\x5A');
  const int way = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (way == 2) {
      PlainSha256 sha(false);
      sha.Update(message);
      benchmark::DoNotOptimize(sha.HexDigest());
    } else {
      Sha256 sha(way == 1 ? Sha256::Engine::kLibcrypto : Sha256::Engine::kFastest);
      sha.Update(message);
      benchmark::DoNotOptimize(sha.HexDigest());
    }
  }
  static const char* const kNames[] = {"fastest", "libcrypto", "plain C++"};
  state.SetLabel(kNames[way]);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(message.size()));
}
BENCHMARK(BM_Digest)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 1) inputFile = argv[1];
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
