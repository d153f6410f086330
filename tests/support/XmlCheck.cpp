// A small well-formedness check: enough for the documents the writers make
// (no DOCTYPE, CDATA or character references).
#include "tests/support/XmlCheck.h"

#include <vector>

#include "tests/support/Utf8.h"
#include "unicode/CodePoints.h"

namespace {

// The code point at doc[i] and its length; length 0 when the UTF-8 is broken.
std::size_t Decode(std::string_view doc, std::size_t i, char32_t* cp) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(doc[k]); };
  const unsigned char lead = b(i);
  std::size_t n;
  char32_t c;
  char32_t least;
  if (lead < 0x80) {
    *cp = lead;
    return 1;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    n = 2, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    n = 3, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    n = 4, c = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (i + n > doc.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b(i + k) & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0;
  *cp = c;
  return n;
}

bool IsXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) ||
         (c >= 0xE000 && c < 0xFFFE) || c >= 0x10000;
}

bool IsNameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
         c == '_' || c == '-' || c == '.';
}

std::string At(std::size_t i) { return " at byte " + std::to_string(i); }

// Checks the reference at doc[i] ('&'); returns its length, 0 when bad.
std::size_t Reference(std::string_view doc, std::size_t i) {
  for (std::string_view known : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
    if (doc.substr(i, known.size()) == known) return known.size();
  }
  return 0;
}

}  // namespace

std::string XmlFault(std::string_view doc) {
  for (std::size_t i = 0; i < doc.size();) {
    char32_t c;
    const std::size_t n = Decode(doc, i, &c);
    if (n == 0) return "broken UTF-8" + At(i);
    if (!IsXmlChar(c)) return "a character XML does not allow" + At(i);
    i += n;
  }
  std::size_t i = 0;
  if (doc.substr(0, 5) == "<?xml") {
    i = doc.find("?>");
    if (i == std::string_view::npos) return "the XML declaration does not end";
    i += 2;
  }
  std::vector<std::string_view> open;
  bool rootSeen = false;
  while (i < doc.size()) {
    const char c = doc[i];
    if (c == '&') {
      const std::size_t n = Reference(doc, i);
      if (n == 0) return "an unknown reference" + At(i);
      if (open.empty()) return "text outside the root" + At(i);
      i += n;
      continue;
    }
    if (c == '>') return "a '>' in text" + At(i);
    if (c != '<') {
      if (open.empty() && c != '\n' && c != ' ' && c != '\r' && c != '\t') {
        return "text outside the root" + At(i);
      }
      ++i;
      continue;
    }
    const bool closing = i + 1 < doc.size() && doc[i + 1] == '/';
    std::size_t j = i + (closing ? 2 : 1);
    const std::size_t nameStart = j;
    while (j < doc.size() && IsNameByte(doc[j])) ++j;
    const std::string_view name = doc.substr(nameStart, j - nameStart);
    if (name.empty()) return "a '<' that starts no tag" + At(i);
    if (closing) {
      if (open.empty() || open.back() != name) {
        return std::string("</") + std::string(name) + "> closes no open element" + At(i);
      }
      if (j >= doc.size() || doc[j] != '>') return "a bad end tag" + At(i);
      open.pop_back();
      i = j + 1;
      continue;
    }
    if (open.empty() && rootSeen) return "a second root element" + At(i);
    // Attributes: name="value", the value without '<' and with known references.
    for (;;) {
      while (j < doc.size() && (doc[j] == ' ' || doc[j] == '\n')) ++j;
      if (j >= doc.size()) return "a tag that does not end" + At(i);
      if (doc[j] == '>' || doc.substr(j, 2) == "/>") break;
      const std::size_t attribute = j;
      while (j < doc.size() && IsNameByte(doc[j])) ++j;
      if (j == attribute || j + 1 >= doc.size() || doc[j] != '=' || doc[j + 1] != '"') {
        return "a bad attribute" + At(attribute);
      }
      j += 2;
      while (j < doc.size() && doc[j] != '"') {
        if (doc[j] == '<') return "a '<' in an attribute" + At(j);
        if (doc[j] == '&') {
          const std::size_t n = Reference(doc, j);
          if (n == 0) return "an unknown reference" + At(j);
          j += n;
        } else {
          ++j;
        }
      }
      if (j >= doc.size()) return "an attribute that does not end" + At(attribute);
      ++j;
    }
    rootSeen = true;
    if (doc[j] == '>') {
      open.push_back(name);
      i = j + 1;
    } else {
      i = j + 2;
    }
  }
  if (!open.empty()) return std::string("<") + std::string(open.back()) + "> is never closed";
  if (!rootSeen) return "no root element";
  return "";
}

std::u32string TibetanCodePoints(const std::string& utf8) {
  std::u32string tibetan;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (IsTibetan(c)) tibetan += c;
  }
  return tibetan;
}

std::string TeiTextWithoutNotes(const std::string& tei) {
  const std::size_t start = tei.find("<body");
  const std::size_t end = tei.rfind("</body>");
  if (start == std::string::npos || end == std::string::npos || end < start) return "<no body>";
  std::string body = tei.substr(start, end - start);
  // One pass for each element, copying what lies between them: a document
  // of many notes costs no more than its length.
  std::string kept;
  for (const char* element : {"note", "corr"}) {
    const std::string open = std::string("<") + element;
    const std::string close = std::string("</") + element + ">";
    kept.clear();
    std::size_t from = 0;
    for (std::size_t at; (at = body.find(open, from)) != std::string::npos;) {
      const std::size_t stop = body.find(close, at);
      if (stop == std::string::npos) return "<unclosed " + open + ">";
      kept.append(body, from, at - from);
      from = stop + close.size();
    }
    kept.append(body, from);
    body.swap(kept);
  }
  return body;
}
