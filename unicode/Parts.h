// One document on several threads: the input cut after blank lines, where
// the reader has nothing open and nothing held, each part converted on a
// thread of its own, the parts' bytes, warnings and status texts handed on
// in input order, so that the document and what the host hears are those
// of a run on one thread.
#ifndef ACIP_UNICODE_PARTS_H_
#define ACIP_UNICODE_PARTS_H_

#include <cstdint>
#include <functional>
#include <memory>

#include "toolkit/Host.h"
#include "toolkit/Sink.h"
#include "toolkit/Source.h"
#include "unicode/DocumentWriter.h"
#include "unicode/UnicodeConverter.h"

// A writer of the run's format over the sink given.
using WriterMaker = std::function<std::unique_ptr<DocumentWriter>(Sink*)>;

struct PartsPlan {
  unsigned threads = 2;
  // A part is at least this long; it ends at the first blank line after.
  std::int64_t partBytes = 256 * 1024;
  std::size_t cacheSlots = UnicodeConverter::kDefaultCacheSlots;
};

// Converts in, which CanReadAgain and knows its Size, into out on plan.threads threads, as one
// reader, layout and writer from makeWriter would (the writer's Begin and
// End are called once, for the first and last part). A part that ends
// where the layout still waits (a final GA or KA before the blank line)
// is converted on to the end of the next. Throws what a run on one thread
// throws, once the parts before the failure are handed on. A part after
// the first starts from its writer's guess at the state the part before
// ends in (DocumentWriter::GuessedState) and is converted again, on the
// calling thread, when the guess was wrong. REQUIRES: the format's writer
// holds nothing back after a blank line but its CarriedState.
void ConvertInParts(Source& in, Sink& out, const WriterMaker& makeWriter, Host& host,
                    const PartsPlan& plan);

// True when a part may start at offset at: right after a line end that
// ends a blank line (no CR of a CR LF before it), not at the start of an
// input block. bytes hold the input from offset base on, with three bytes
// before at and the byte at it.
bool IsCut(const unsigned char* bytes, std::int64_t base, std::int64_t at);

#endif  // ACIP_UNICODE_PARTS_H_
