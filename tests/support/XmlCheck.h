// What every XML document the writers make must be, whatever the input:
// well-formed, in the characters XML 1.0 allows. Shared by tests and fuzzers.
#ifndef ACIP_TESTS_SUPPORT_XMLCHECK_H_
#define ACIP_TESTS_SUPPORT_XMLCHECK_H_

#include <string>
#include <string_view>

// The first fault of doc as a well-formed XML document, in one line; "" when
// there is none. Checks the UTF-8 and the characters, one root element, tags
// that close in order, quoted attributes, and references to the five
// predefined entities only (the writers make no others).
std::string XmlFault(std::string_view doc);

// The Tibetan code points (U+0F00-U+0FFF) of UTF-8 text, in order: its
// syllables, tshegs and shads without the Latin and the spaces.
std::u32string TibetanCodePoints(const std::string& utf8);

// The body of a TEI document of the writer without its notes and the
// readings of its corrections (markup kept): the text as the input has it.
// "<no body>" when there is none.
std::string TeiTextWithoutNotes(const std::string& tei);

#endif  // ACIP_TESTS_SUPPORT_XMLCHECK_H_
