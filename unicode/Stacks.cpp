// The native spelling tables: which letters may stand in one stack, which
// prefix may stand before which stack, which letters end a syllable.
#include "unicode/Stacks.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A stack of at most four letters, top letter in the high byte; 0 for none.
using Key = std::uint32_t;

constexpr std::size_t kMaxStackLetters = 4;

Key KeyOf(std::span<const Letter> letters) {
  if (letters.empty() || letters.size() > kMaxStackLetters) return 0;
  Key key = 0;
  for (Letter letter : letters) key = (key << 8) | static_cast<Key>(letter);
  return key;
}

std::uint64_t PrefixKey(Letter prefix, Key stack) {
  return (static_cast<std::uint64_t>(prefix) << 32) | stack;
}

// The tables are written in ACIP, as the grammars give them.
constexpr std::string_view kRoots =
    "K KH G NG C CH J NY T TH D N P PH B M TZ TS DZ W ZH Z ' Y R L SH S H A";
constexpr std::string_view kUnderRa = "K G NG J NY T D N B M TZ DZ";
constexpr std::string_view kUnderLa = "K G NG C J T D P B H";
constexpr std::string_view kUnderSa = "K G NG NY T D N P B M TZ";
constexpr std::string_view kOverYa = "K KH G P PH B M RK RG RM SK SG SP SB SM";
constexpr std::string_view kOverRa = "K KH G T TH D N P PH B M S H SK SG SP SB SM";
constexpr std::string_view kOverLa = "K G B Z R S";
// The grammars add TZ (TSA) and the stacks DR, PHY and RTZ to the usual list.
constexpr std::string_view kOverWazur = "K KH G C NY T D TZ TS ZH Z R L SH S H GR RG DR PHY RTZ";

constexpr std::string_view kAfterGa = "C NY T D N TZ ZH Z Y SH S";
constexpr std::string_view kAfterDa = "K G NG P B M KY GY PY BY MY KR GR PR BR";
constexpr std::string_view kAfterBa =
    "K G C T D TZ ZH Z SH S KY GY KR GR SR KL ZL RL SL SKY SGY SKR SGR RKY RGY";
constexpr std::string_view kAfterMa = "KH G NG CH J NY TH D N TS DZ KHY GY KHR GR";
constexpr std::string_view kAfterAchung =
    "KH G CH J TH D PH B TS DZ KHY GY PHY BY KHR GR DR PHR BR";

// A set of keys, open addressing in a table of twice their number or more:
// a lookup is a multiply and, nearly always, one or two slots.
template <std::size_t kSlots>
class KeySet {
 public:
  void Add(std::uint64_t key) {
    for (std::size_t i = Home(key);; i = (i + 1) % kSlots) {
      if (slots[i] == key) return;
      if (slots[i] == 0) {
        slots[i] = key;
        ++size;
        return;
      }
    }
  }

  bool Has(std::uint64_t key) const {
    for (std::size_t i = Home(key);; i = (i + 1) % kSlots) {
      if (slots[i] == key) return true;
      if (slots[i] == 0) return false;
    }
  }

  std::size_t Size() const { return size; }

 private:
  static std::size_t Home(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 40) % kSlots;
  }

  std::array<std::uint64_t, kSlots> slots{};  // 0: free; no key is 0
  std::size_t size = 0;
};

constexpr std::size_t kSetSlots = 512;

class Grammar {
 public:
  Grammar() {
    AddStacks("", kRoots, "");
    AddStacks("R", kUnderRa, "");
    AddStacks("L", kUnderLa, "");
    AddStacks("S", kUnderSa, "");
    AddStacks("", kOverYa, "Y");
    AddStacks("", kOverRa, "R");
    AddStacks("", kOverLa, "L");
    AddStacks("", kOverWazur, "V");
    AddPrefixed(Letter::kGa, "", kAfterGa);
    AddPrefixed(Letter::kDa, "", kAfterDa);
    AddPrefixed(Letter::kBa, "", kAfterBa);
    AddPrefixed(Letter::kBa, "R", kUnderRa);
    AddPrefixed(Letter::kBa, "L", kUnderLa);
    AddPrefixed(Letter::kBa, "S", kUnderSa);
    AddPrefixed(Letter::kMa, "", kAfterMa);
    AddPrefixed(Letter::kAchung, "", kAfterAchung);
    // Open addressing stays quick while at most half the slots are taken.
    assert(stacks.Size() * 2 <= kSetSlots && prefixed.Size() * 2 <= kSetSlots);
  }

  bool HasStack(Key key) const { return stacks.Has(key); }

  bool HasPrefixed(Letter prefix, Key key) const { return prefixed.Has(PrefixKey(prefix, key)); }

 private:
  template <typename Add>
  static void ForEachWord(std::string_view head, std::string_view words, std::string_view tail,
                          Add add) {
    std::vector<Letter> letters;
    std::size_t start = 0;
    while (start < words.size()) {
      std::size_t end = words.find(' ', start);
      if (end == std::string_view::npos) end = words.size();
      const std::string spelling =
          std::string(head) + std::string(words.substr(start, end - start)) + std::string(tail);
      if (ReadLetterRun(spelling, &letters)) {
        const Key key = KeyOf(letters);
        if (key != 0) add(key);
      }
      start = end + 1;
    }
  }

  void AddStacks(std::string_view head, std::string_view words, std::string_view tail) {
    ForEachWord(head, words, tail, [this](Key key) { stacks.Add(key); });
  }

  void AddPrefixed(Letter prefix, std::string_view head, std::string_view words) {
    ForEachWord(head, words, "", [this, prefix](Key key) { prefixed.Add(PrefixKey(prefix, key)); });
  }

  KeySet<kSetSlots> stacks;
  KeySet<kSetSlots> prefixed;
};

const Grammar& TheGrammar() {
  static const Grammar grammar;
  return grammar;
}

}  // namespace

bool IsNativeStack(std::span<const Letter> letters) {
  const Key key = KeyOf(letters);
  return key != 0 && TheGrammar().HasStack(key);
}

bool PrefixFits(Letter prefix, std::span<const Letter> stack) {
  if (!stack.empty() && stack.back() == Letter::kWazur) stack = stack.first(stack.size() - 1);
  const Key key = KeyOf(stack);
  return key != 0 && TheGrammar().HasPrefixed(prefix, key);
}

bool IsSuffix(Letter letter) {
  switch (letter) {
    case Letter::kGa:
    case Letter::kNga:
    case Letter::kDa:
    case Letter::kNa:
    case Letter::kBa:
    case Letter::kMa:
    case Letter::kAchung:
    case Letter::kRa:
    case Letter::kLa:
    case Letter::kSa:
      return true;
    default:
      return false;
  }
}

bool IsSecondSuffix(Letter first, Letter second) {
  if (second == Letter::kSa) {
    return first == Letter::kGa || first == Letter::kNga || first == Letter::kBa ||
           first == Letter::kMa;
  }
  if (second == Letter::kDa) {
    return first == Letter::kNa || first == Letter::kRa || first == Letter::kLa;
  }
  return false;
}

bool LooksLikeSanskritStack(Letter prefix, Letter root) {
  return (prefix == Letter::kGa && root == Letter::kNa) ||
         (prefix == Letter::kDa && (root == Letter::kGa || root == Letter::kMa)) ||
         (prefix == Letter::kBa && root == Letter::kDa);
}
