// ewts_readback TEXT EWTS: reads EWTS back with the strict reader and says
// how many syllables of the plain text (the UTF-8 of --to text) it gives
// again, and how many lines it gives exactly, marks and spaces too; prints
// the lines that differ with -v.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/EwtsReader.h"
#include "unicode/CodePoints.h"

namespace {

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::u32string DecodeUtf8(const std::string& bytes) {
  std::u32string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (std::size_t k = 1; k < n && i + k < bytes.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    }
    out += c;
    i += n;
  }
  return out;
}

// Lines without their line ends.
template <typename S>
std::vector<S> Lines(const S& text) {
  std::vector<S> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      lines.emplace_back();
    } else if (text[i] != '\r') {
      lines.back() += text[i];
    }
  }
  return lines;
}

bool Separates(char32_t c) {
  return c == kTsheg || c == kNonBreakingTsheg || c == kShad || c == kDoubleShad || c == U' ' ||
         c == kRinChenSpungsShad || c == kGterTsheg;
}

std::vector<std::u32string> Syllables(const std::u32string& line) {
  std::vector<std::u32string> out(1);
  for (char32_t c : line) {
    if (Separates(c)) {
      if (!out.back().empty()) out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

// The syllables of a found in b in order (longest common subsequence).
std::size_t Common(const std::vector<std::u32string>& a, const std::vector<std::u32string>& b) {
  std::vector<std::size_t> row(b.size() + 1, 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::size_t diagonal = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      const std::size_t up = row[j + 1];
      row[j + 1] = a[i] == b[j] ? diagonal + 1 : std::max(row[j + 1], row[j]);
      diagonal = up;
    }
  }
  return row[b.size()];
}

}  // namespace

int main(int argc, char** argv) {
  const bool verbose = argc == 4 && std::string(argv[1]) == "-v";
  if (argc != 3 && !verbose) {
    std::cerr << "usage: ewts_readback [-v] TEXT EWTS\n";
    return 2;
  }
  const auto text = Lines(DecodeUtf8(ReadAll(argv[argc - 2])));
  const auto ewts = Lines(ReadAll(argv[argc - 1]));
  if (text.size() != ewts.size()) {
    std::cerr << "line counts differ: " << text.size() << " and " << ewts.size() << "\n";
  }
  std::size_t total = 0, same = 0, errors = 0, unequal = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto want = Syllables(text[i]);
    total += want.size();
    if (i >= ewts.size()) continue;
    const EwtsReading r = ReadEwts(ewts[i]);
    if (!r.error.empty()) ++errors;
    const auto got = Syllables(r.text);
    const std::size_t common = Common(want, got);
    same += common;
    if (r.text != text[i]) ++unequal;
    if (verbose && (r.text != text[i] || !r.error.empty())) {
      std::cout << "line " << i + 1 << ": " << ewts[i] << "\n";
      if (!r.error.empty()) std::cout << "  error at " << r.errorAt << ": " << r.error << "\n";
    }
  }
  std::printf(
      "%zu of %zu syllables read back (%.4f%%); %zu of %zu lines not read back exactly, %zu "
      "with reader errors\n",
      same, total, total == 0 ? 100.0 : 100.0 * static_cast<double>(same) / total, unequal,
      text.size(), errors);
  return same == total && unequal == 0 && errors == 0 ? 0 : 1;
}
