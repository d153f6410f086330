// What every converted document and every run's status texts must be: the
// checks shared by tests, fuzzers and benchmarks. Each gives "" when all is
// well, else a one-line account of the first fault.
#ifndef ACIP_TESTS_SUPPORT_DOCUMENTS_H_
#define ACIP_TESTS_SUPPORT_DOCUMENTS_H_

#include <cstdint>
#include <string>
#include <vector>

// The document header and trailer every run writes.
std::string RtfHeader();
std::string RtfTrailer();

// Header + body + trailer.
std::string Document(const std::string& body);

// The fault of doc as a whole document: the header first, the trailer last,
// and, with checkGroups (sound only when the tables hold no RTF specials),
// groups that close only at the trailer.
std::string DocumentFault(const std::string& doc, bool checkGroups);

// The fault of a run's status texts: until the first end-of-input text, the
// progress texts come at each multiple of 2000 characters, once each, and
// the end-of-input text then counts inputSize characters.
std::string StatusFault(const std::vector<std::string>& statuses, std::int64_t inputSize);

#endif  // ACIP_TESTS_SUPPORT_DOCUMENTS_H_
