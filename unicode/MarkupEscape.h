// The escapes that HTML and XML text share, for the writers of both.
#ifndef ACIP_UNICODE_MARKUPESCAPE_H_
#define ACIP_UNICODE_MARKUPESCAPE_H_

#include <string_view>

// The entity that stands for c in HTML and XML text and attribute values
// ("&amp;", "&lt;", "&gt;", "&quot;"); empty when c stands as it is.
constexpr std::string_view MarkupEntity(char32_t c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    default:
      return {};
  }
}

#endif  // ACIP_UNICODE_MARKUPESCAPE_H_
