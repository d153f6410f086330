// Micro-benchmarks of the parts a conversion spends its time in: table keys
// and lookups, whole conversions through the API, and the reading stream.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "api/Convert.h"
#include "api/Converter.h"
#include "convert/CConvertACIP.h"
#include "convert/Tables.h"
#include "stream/MyFileStream.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"
#include "toolkit/TFileStream.h"

namespace {

// The white-space-separated tokens of text, in pairs: keys at even places.
std::vector<std::string> Tokens(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> tokens;
  for (std::string t; in >> t;) tokens.push_back(t);
  return tokens;
}

// A made-up cluster for number n: 'X' and consonants, never an example key.
std::string MadeUpKey(std::int64_t n) {
  static const char kLetters[] = "BCDGHKLMNPRSTWYZ";
  std::string key = "X";
  do {
    key.push_back(kLetters[n % 16]);
    n /= 16;
  } while (n > 0);
  return key;
}

// Writes the example tables into dir, each grown to scale times its entries
// with made-up keys (values taken in turn from its own).
void WriteTables(const TempDir& dir, int scale) {
  std::int64_t made = 0;
  for (const char* name : kTableFileNames) {
    std::string text = ReadFileBytes(std::string(EXAMPLES_DIR) + "/" + name);
    const std::vector<std::string> tokens = Tokens(text);
    const std::size_t pairs = tokens.size() / 2;
    if (!text.empty() && text.back() != '\n') text.push_back('\n');
    for (std::size_t i = 0; i < pairs * (scale - 1); ++i) {
      text += MadeUpKey(made++) + " " + tokens[2 * (i % pairs) + 1] + "\n";
    }
    dir.Write(name, text);
  }
}

// The example input repeated to at least size bytes.
std::string RepeatedExample(std::size_t size) {
  const std::string lama = ReadFileBytes(std::string(EXAMPLES_DIR) + "/lama.acp");
  std::string text;
  while (text.size() < size) text += lama;
  return text;
}

// A converter whose four tables were loaded, at scale, by a run on an empty input.
struct LoadedTables {
  explicit LoadedTables(int scale) {
    WriteTables(dir, scale);
    dir.Write("empty.acp", "");
    FileNamesHost host(dir.Path("empty.acp"), dir.Path("empty.rtf"));
    converter.SetTableFolder(dir.Path());
    converter.Convert(host.input, host.output, host);
    for (const std::string& t : Tokens(ReadFileBytes(dir.Path("Prefix.txt")))) keys.push_back(t);
    for (std::size_t i = 0; i < keys.size() / 2; ++i) keys[i] = keys[2 * i];
    keys.resize(keys.size() / 2);
  }
  TempDir dir;
  CConvertACIP converter;
  std::vector<std::string> keys;  // the raw keys of Prefix.txt, in file order
};

void BM_EncodeKey(benchmark::State& state) {
  LoadedTables tables(1);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EncodeKey(tables.keys[i]));
    if (++i == tables.keys.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeKey);

// Arg: the table scale (1 = the examples' Prefix.txt, 100 = a hundred times larger).
void BM_LookupHit(benchmark::State& state) {
  LoadedTables tables(static_cast<int>(state.range(0)));
  const TStringList& table = tables.converter.PrefixTable();
  // Only the example keys: the made-up ones are never in a text.
  const std::size_t real = tables.keys.size() / static_cast<std::size_t>(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Lookup(tables.keys[i], table));
    if (++i == real) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupHit)->Arg(1)->Arg(100);

void BM_LookupMiss(benchmark::State& state) {
  LoadedTables tables(static_cast<int>(state.range(0)));
  const TStringList& table = tables.converter.PrefixTable();
  std::vector<std::string> misses;
  const std::size_t real = tables.keys.size() / static_cast<std::size_t>(state.range(0));
  for (std::size_t i = 0; i < real; ++i) misses.push_back(tables.keys[i] + "Q");
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Lookup(misses[i], table));
    if (++i == misses.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupMiss)->Arg(1)->Arg(100);

// Whole conversions of about 1 MB of the example text through the API, as
// acip2rtf converts a file: tables, syllables, output. Arg: the table scale.
void BM_Convert(benchmark::State& state) {
  TempDir dir;
  WriteTables(dir, static_cast<int>(state.range(0)));
  const std::string input = RepeatedExample(1 << 20);
  dir.Write("in.acp", input);
  ConvertOptions options;  // the glyph format
  options.tableFolder = dir.Path();
  Host quiet;
  for (auto _ : state) ConvertFile(dir.Path("in.acp"), dir.Path("in.rtf"), options, quiet);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_Convert)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// One file of 100 KB of a batch, as acip2rtf's workers convert it: through a
// converter kept from file to file (range(1) 1), whose runs start afresh and
// keep the tables while their files do not change, or through a fresh one
// (0). range(0): the table scale. The tables are a minute old, as a table
// folder in use is: their stamps prove them unchanged.
void BM_ConvertBatchFile(benchmark::State& state) {
  TempDir dir;
  WriteTables(dir, static_cast<int>(state.range(0)));
  struct timespec aged[2];
  ::clock_gettime(CLOCK_REALTIME, &aged[0]);
  aged[0].tv_sec -= 60;
  aged[1] = aged[0];
  for (const char* name : kTableFileNames) {
    ::utimensat(AT_FDCWD, dir.Path(name).c_str(), aged, 0);
  }
  const std::string input = RepeatedExample(100 * 1000);
  dir.Write("in.acp", input);
  ConvertOptions options;  // the glyph format
  options.tableFolder = dir.Path();
  Host quiet;
  Converter kept(GlyphRuns::kAfresh);
  for (auto _ : state) {
    if (state.range(1) != 0) {
      kept.ConvertFile(dir.Path("in.acp"), dir.Path("in.rtf"), options, quiet);
    } else {
      ConvertFile(dir.Path("in.acp"), dir.Path("in.rtf"), options, quiet);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_ConvertBatchFile)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMicrosecond);

// The reading stream alone: every byte once, as a plain copy would.
void BM_ReadChar(benchmark::State& state) {
  TempDir dir;
  const std::string input = RepeatedExample(1 << 20);
  dir.Write("in.acp", input);
  for (auto _ : state) {
    MyFileStream in(dir.Path("in.acp"), kFmOpenReadShared, nullptr);
    unsigned sum = 0;
    while (!in.AtEnd()) sum += in.ReadChar();
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_ReadChar)->Unit(benchmark::kMicrosecond);

// The dispatch loop's pattern: read a byte, read one ahead, step back one.
void BM_ReadCharSetPos(benchmark::State& state) {
  TempDir dir;
  const std::string input = RepeatedExample(1 << 20);
  dir.Write("in.acp", input);
  for (auto _ : state) {
    MyFileStream in(dir.Path("in.acp"), kFmOpenReadShared, nullptr);
    unsigned sum = 0;
    while (!in.AtEnd()) {
      sum += in.ReadChar();
      sum += in.ReadChar();
      if (!in.AtEnd()) in.SetPos(in.GetPos() - 1);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_ReadCharSetPos)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
