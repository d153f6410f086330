// Document frame, group depth and status-text checks.
#include "tests/support/Documents.h"

#include "convert/Fonts.h"
#include "toolkit/Progress.h"

std::string RtfHeader() {
  std::string h;
  for (std::string_view part : kHeader) h += part;
  return h;
}

std::string RtfTrailer() { return std::string(kTrailer); }

std::string Document(const std::string& body) { return RtfHeader() + body + RtfTrailer(); }

std::string DocumentFault(const std::string& doc, bool checkGroups) {
  const std::string header = RtfHeader();
  const std::string trailer = RtfTrailer();
  if (doc.size() < header.size() + trailer.size() || doc.compare(0, header.size(), header) != 0 ||
      doc.compare(doc.size() - trailer.size(), trailer.size(), trailer) != 0) {
    return "not framed by header and trailer (" + std::to_string(doc.size()) + " bytes)";
  }
  if (!checkGroups) return "";
  int depth = 0;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    if (doc[i] == '\\') {
      ++i;  // an escape, or the first letter of a control word
    } else if (doc[i] == '{') {
      ++depth;
    } else if (doc[i] == '}' && --depth == 0) {
      if (i == doc.size() - 2) return "";
      return "the document's group closes at byte " + std::to_string(i);
    }
  }
  return "the document's group never closes";
}

std::string StatusFault(const std::vector<std::string>& statuses, std::int64_t inputSize) {
  const std::string end = ConvertedText(inputSize);
  const std::string endStart = end.substr(0, end.find(':') + 2);
  std::int64_t nextProgress = kProgressStep;
  for (const std::string& s : statuses) {
    if (s.rfind(endStart, 0) == 0) {
      if (s != end) return "end-of-input text: " + s;
      return "";
    }
    if (s.starts_with(kProgressStart)) {
      if (s != ProgressText(nextProgress)) return "progress text: " + s;
      nextProgress += kProgressStep;
    }
  }
  return "no end-of-input text";
}
