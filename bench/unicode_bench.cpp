// The Unicode engine's syllable cache: whole text runs on one input with the
// cache and without it (every syllable read afresh).
//   unicode_bench [benchmark options] [FILE]   (default: examples/lama.acp)
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "unicode/UnicodeConverter.h"

namespace {

std::string inputFile = EXAMPLES_DIR "/lama.acp";

class QuietHost : public UnicodeHost {
 public:
  std::string InputFileName() override { return inputFile; }
  std::string OutputFileName() override { return "/dev/null"; }
  void ShowStatus(const std::string&) override {}
  void Warn(const Warning&) override {}
};

void BM_TextRun(benchmark::State& state) {
  struct stat st;
  const std::int64_t size = ::stat(inputFile.c_str(), &st) == 0 ? st.st_size : 0;
  UnicodeConverter converter;
  converter.SetSyllableCacheSlots(static_cast<std::size_t>(state.range(0)));
  QuietHost host;
  for (auto _ : state) converter.Convert(host, UnicodeFormat::kText);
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
