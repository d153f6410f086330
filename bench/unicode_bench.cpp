// Whole Unicode conversions of one input: each Unicode format through the
// API as acip2rtf converts a file, and the engine's text runs with its
// syllable cache and without it (every syllable read afresh).
//   unicode_bench [benchmark options] [FILE]   (default: examples/lama.acp)
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "api/Convert.h"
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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 1) inputFile = argv[1];
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
