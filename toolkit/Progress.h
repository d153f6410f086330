// The status texts of a conversion, the same for both engines and every host:
// one as each table file is read, one every kProgressStep input bytes, and
// the count at the end of the input.
#ifndef ACIP_TOOLKIT_PROGRESS_H_
#define ACIP_TOOLKIT_PROGRESS_H_

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

// Input bytes between two progress texts.
inline constexpr std::int64_t kProgressStep = 2000;

// "Initialize File: PATH", as a table file is read.
inline std::string InitializeText(const std::string& path) { return "Initialize File: " + path; }

// How a progress text starts and ends, around its count.
inline constexpr std::string_view kProgressStart = "Convert input file: ";
inline constexpr std::string_view kProgressEnd = " characters converted.";

// "Convert input file: N characters converted.", every kProgressStep bytes.
inline std::string ProgressText(std::int64_t count) {
  return std::string(kProgressStart) + std::to_string(count) + std::string(kProgressEnd);
}

// The count of a progress text, or -1 when text is none.
inline std::int64_t ProgressCount(std::string_view text) {
  if (!text.starts_with(kProgressStart) || !text.ends_with(kProgressEnd)) return -1;
  const std::string_view digits =
      text.substr(kProgressStart.size(), text.size() - kProgressStart.size() - kProgressEnd.size());
  std::int64_t count = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  return ec == std::errc() && end == digits.data() + digits.size() ? count : -1;
}

// "Converted input file: N characters", at the end of the input.
inline std::string ConvertedText(std::int64_t count) {
  return "Converted input file: " + std::to_string(count) + " characters";
}

#endif  // ACIP_TOOLKIT_PROGRESS_H_
