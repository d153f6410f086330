// The parts of a document: where they are cut, their threads, and the
// hand-on in input order.
#include "unicode/Parts.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "unicode/Diagnostics.h"
#include "unicode/DocumentReader.h"
#include "unicode/InputBuffer.h"
#include "unicode/Layout.h"
#include "unicode/SyllableCache.h"

namespace {

bool IsLineEnd(unsigned char c) { return c == '\n' || c == '\r'; }

// The input read by the cutter at a time.
constexpr std::int64_t kScanChunk = 1024 * 1024;
// IsCut looks at three bytes before a place: they are kept from one chunk
// to the next.
constexpr std::int64_t kBefore = 3;

// The line ends of [from, to) as the reader counts them (a CR LF is one),
// bytes holding the input from base on, with the byte at to.
std::int64_t CountLineEnds(const unsigned char* bytes, std::int64_t base, std::int64_t from,
                           std::int64_t to) {
  std::int64_t n = 0;
  const unsigned char* p = bytes + (from - base);
  const std::int64_t count = to - from;
  for (std::int64_t i = 0; i < count; ++i) {
    n += static_cast<std::int64_t>((p[i] == '\n') | ((p[i] == '\r') & (p[i + 1] != '\n')));
  }
  return n;
}

// A place where a part starts, and the line it starts.
struct Cut {
  std::int64_t offset;
  std::int64_t line;
};

// What the host of a part is told, kept until the parts before it are
// handed on.
struct Event {
  enum class Kind { kWarn, kCount, kStatus } kind = Kind::kStatus;
  Warning warning;
  std::int64_t count = 0;
  std::string text;
};

class Recorder : public Host {
 public:
  Recorder(std::vector<Event>* events, bool listing) : events(events), listing(listing) {}
  void ShowStatus(const std::string& text) override {
    Event& e = events->emplace_back();
    e.kind = Event::Kind::kStatus;
    e.text = text;
  }
  void Warn(const Warning& warning) override {
    Event& e = events->emplace_back();
    e.kind = Event::Kind::kWarn;
    e.warning = warning;
  }
  bool ListsWarnings() override { return listing; }
  void CountWarnings(std::int64_t count) override {
    Event& e = events->emplace_back();
    e.kind = Event::Kind::kCount;
    e.count = count;
  }

 private:
  std::vector<Event>* events;
  bool listing;
};

// The bytes of another source from an offset on, up to a limit that may be
// moved on.
class PartSource : public Source {
 public:
  PartSource(std::unique_ptr<Source> from, std::int64_t start, std::int64_t limit)
      : Source(from->Name()), from(std::move(from)), position(start), limit(limit) {
    this->from->Seek(start);
  }
  std::int64_t Read(void* buffer, std::int64_t count) override {
    const std::int64_t n = std::min(count, limit - position);
    if (n <= 0) return 0;
    const std::int64_t got = from->Read(buffer, n);
    position += std::max<std::int64_t>(got, 0);
    return got;
  }
  void Seek(std::int64_t offset) override {
    from->Seek(offset);
    position = offset;
  }
  // Another reading of the same part of the input, for a bracket's
  // look-ahead; its offsets are the input's, as this one's are.
  std::unique_ptr<Source> ReadAgain() const override {
    std::unique_ptr<Source> again = from->ReadAgain();
    if (!again) return nullptr;
    return std::make_unique<PartSource>(std::move(again), position, limit);
  }
  bool CanReadAgain() const override { return from->CanReadAgain(); }
  void SetLimit(std::int64_t to) { limit = to; }

 private:
  std::unique_ptr<Source> from;
  std::int64_t position;
  std::int64_t limit;
};

// Blocks of bytes used again: the documents of the parts take them in
// turn, so that their memory is not asked of the system for each.
class Blocks {
 public:
  std::string Take() {
    const std::lock_guard<std::mutex> lock(mutex);
    if (spare.empty()) return {};
    std::string block = std::move(spare.back());
    spare.pop_back();
    return block;
  }
  void Give(std::vector<std::string>& blocks) {
    const std::lock_guard<std::mutex> lock(mutex);
    for (std::string& b : blocks) spare.push_back(std::move(b));
    blocks.clear();
  }

 private:
  std::mutex mutex;
  std::vector<std::string> spare;
};

// The writer of a thread hands each part's document on here, in blocks.
class PartSink : public Sink {
 public:
  explicit PartSink(Blocks* pool) : Sink(""), pool(pool) {}
  void Append(const void* data, std::int64_t count) override {
    std::string block = pool->Take();
    block.assign(static_cast<const char*>(data), static_cast<std::size_t>(count));
    to->push_back(std::move(block));
  }
  // The blocks of the part converted now.
  void HandTo(std::vector<std::string>* blocks) { to = blocks; }

 private:
  Blocks* pool;
  std::vector<std::string>* to = nullptr;
};

struct Part {
  std::int64_t start = 0;
  std::int64_t end = 0;  // where its conversion ended: a cut, or the end of the input
  std::vector<std::string> document;
  std::vector<Event> events;
  std::exception_ptr failure;
  bool done = false;
};

class PartedRun {
 public:
  PartedRun(Source& in, const WriterMaker& makeWriter, const PartsPlan& plan, bool listing)
      : in(in), makeWriter(makeWriter), plan(plan), listing(listing) {}

  ~PartedRun() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    changed.notify_all();
    for (std::thread& t : threads) t.join();
  }

  void Run(Sink& out, Host& host) {
    threads.emplace_back([this] { Scan(); });
    for (unsigned i = 0; i < plan.threads; ++i) threads.emplace_back([this] { Work(); });
    std::int64_t covered = 0;
    std::int64_t carried = 0;  // warnings counted and not yet handed on
    for (std::size_t k = 0;; ++k) {
      std::unique_ptr<Part> part;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] {
          return (k < parts.size() && parts[k] && parts[k]->done) ||
                 (scanned && k + 1 > cuts.size());
        });
        if (k >= cuts.size()) {
          if (scanFailure) std::rethrow_exception(scanFailure);
          break;
        }
        part = std::move(parts[k]);
      }
      if (part->start < covered) {  // converted with the part before
        blocks.Give(part->document);
        Released();
        continue;
      }
      if (part->failure) std::rethrow_exception(part->failure);
      for (const std::string& block : part->document) {
        out.Append(block.data(), static_cast<std::int64_t>(block.size()));
      }
      blocks.Give(part->document);
      Released();
      for (const Event& e : part->events) {
        switch (e.kind) {
          case Event::Kind::kWarn:
            host.Warn(e.warning);
            break;
          case Event::Kind::kCount:
            carried += e.count;
            break;
          case Event::Kind::kStatus:
            // The count comes right before a status text, as one run hands it.
            if (carried != 0) host.CountWarnings(carried);
            carried = 0;
            host.ShowStatus(e.text);
            break;
        }
      }
      covered = part->end;
      const std::lock_guard<std::mutex> lock(mutex);
      if (covered == size) break;
    }
  }

 private:
  void Scan() {
    std::exception_ptr failed;
    try {
      ScanCuts();
    } catch (...) {
      failed = std::current_exception();
    }
    {
      const std::lock_guard<std::mutex> lock(mutex);
      scanFailure = failed;
      scanned = true;
    }
    changed.notify_all();
  }

  void ScanCuts() {
    const std::unique_ptr<Source> source = in.ReadAgain();
    std::vector<unsigned char> window(static_cast<std::size_t>(kBefore + kScanChunk + 1));
    std::int64_t base = 0;
    std::int64_t length = 0;
    std::int64_t counted = 0;
    std::int64_t lines = 0;
    bool firstSeen = false;
    std::int64_t target = plan.partBytes;
    {
      const std::lock_guard<std::mutex> lock(mutex);
      cuts.push_back(Cut{0, 1});
      parts.emplace_back();
    }
    for (;;) {
      const std::int64_t keep = std::min(length, kBefore);
      std::memmove(window.data(), window.data() + length - keep, static_cast<std::size_t>(keep));
      base += length - keep;
      length = keep;
      {
        const std::lock_guard<std::mutex> lock(mutex);
        if (stopping) return;
      }
      const std::int64_t got = source->Read(window.data() + length, kScanChunk);
      if (got <= 0) break;
      length += got;
      window[static_cast<std::size_t>(length)] = 0;
      if (!firstSeen) {
        // The document's first line end decides whether a CR alone is one.
        for (std::int64_t i = keep; i + 1 < length && !firstSeen; ++i) {
          if (!IsLineEnd(window[i])) continue;
          firstSeen = true;
          crAlone = window[i] == '\r' && window[i + 1] != '\n';
        }
      }
      if (firstSeen) {
        for (;;) {
          const std::int64_t at =
              NextCut(window.data(), length, base, std::max(target, base + kBefore), crAlone);
          if (at < 0) break;
          lines += CountLineEnds(window.data(), base, counted, at);
          counted = at;
          target = at + plan.partBytes;
          {
            const std::lock_guard<std::mutex> lock(mutex);
            cuts.push_back(Cut{at, lines + 1});
            parts.emplace_back();
          }
          changed.notify_all();
        }
      }
      // The last byte waits for the one after it.
      lines += CountLineEnds(window.data(), base, counted, base + length - 1);
      counted = base + length - 1;
    }
    const std::lock_guard<std::mutex> lock(mutex);
    size = base + length;
  }

  // The first cut at or after from in the bytes at base, or -1; only after
  // the kind of line end the document's first is, which one search finds:
  // the cuts are the bytes' alone all the same.
  static std::int64_t NextCut(const unsigned char* bytes, std::int64_t length, std::int64_t base,
                              std::int64_t from, bool crAlone) {
    const int eol = crAlone ? '\r' : '\n';
    // The line end is the byte before a cut; the byte after must be there.
    const unsigned char* p = bytes + (from - base) - 1;
    const unsigned char* const last = bytes + length - 1;
    while (p < last) {
      const void* hit = std::memchr(p, eol, static_cast<std::size_t>(last - p));
      if (hit == nullptr) return -1;
      const std::int64_t at = base + (static_cast<const unsigned char*>(hit) - bytes) + 1;
      if (IsCut(bytes, base, at)) return at;
      p = static_cast<const unsigned char*>(hit) + 1;
    }
    return -1;
  }

  // A part's bytes are let go: another part may be converted.
  void Released() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      ++released;
    }
    changed.notify_all();
  }

  // The next part to convert; false when there are no more.
  bool Claim(std::size_t* k) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] {
      return stopping ||
             (claimed < released + plan.threads + 1 && (claimed + 1 < cuts.size() || scanned));
    });
    if (stopping || claimed >= cuts.size()) return false;
    *k = claimed++;
    parts[*k] = std::make_unique<Part>();
    return true;
  }

  // Where the part after cut k ends: the next cut, or the end of the input
  // (then *last is set); -1 when stopping first.
  std::int64_t EndAfter(std::size_t k, bool* last) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return stopping || k + 1 < cuts.size() || scanned; });
    *last = false;
    if (k + 1 < cuts.size()) return cuts[k + 1].offset;
    if (scanFailure) std::rethrow_exception(scanFailure);
    if (!scanned) return -1;
    *last = true;
    return size;
  }

  // What a thread keeps from part to part: the writer and its buffers (it
  // holds nothing back where a part ends), the layout (settled there, as
  // new), and the readings of syllables in the writer's form.
  struct Kept {
    explicit Kept(PartedRun& run)
        : sink(&run.blocks),
          writer(run.makeWriter(&sink)),
          layout(writer.get()),
          cache(writer.get(), run.plan.cacheSlots) {}
    PartSink sink;
    std::unique_ptr<DocumentWriter> writer;
    Layout layout;
    SyllableCache cache;
  };

  void Work() {
    auto kept = std::make_unique<Kept>(*this);
    std::size_t k;
    while (Claim(&k)) {
      Part* part;
      Cut cut;
      {
        const std::lock_guard<std::mutex> lock(mutex);
        part = parts[k].get();
        cut = cuts[k];
      }
      try {
        Convert(k, cut, part, *kept);
      } catch (...) {
        part->failure = std::current_exception();
        // The writer's thread may still hand it bytes: they go with it, and
        // the next part starts on new objects, not on what this one left.
        try {
          kept->writer->EndPart();
        } catch (...) {
        }
        kept = std::make_unique<Kept>(*this);
      }
      {
        const std::lock_guard<std::mutex> lock(mutex);
        part->done = true;
      }
      changed.notify_all();
    }
  }

  void Convert(std::size_t k, const Cut& cut, Part* part, Kept& kept) {
    part->start = cut.offset;
    std::size_t upTo = k + 1;  // the cut up to which it reads
    bool last = false;         // the part ends with the input
    std::int64_t limit = EndAfter(k, &last);
    if (limit < 0) return;
    kept.sink.HandTo(&part->document);
    DocumentWriter* const writer = kept.writer.get();
    Recorder recorder(&part->events, listing);
    PartSource source(in.ReadAgain(), cut.offset, limit);
    Diagnostics diagnostics(&recorder);
    const auto buffer = std::make_unique<InputBuffer>(&source, &recorder);
    buffer->StartAt(cut.offset);
    DocumentReader reader(buffer.get(), &kept.cache, &kept.layout, &diagnostics);
    if (k == 0) {
      writer->Begin();
    } else {
      reader.StartAfterBlankLine(cut.offset, cut.line, crAlone);
    }
    for (;;) {
      buffer->SetPart(!last);
      reader.ReadToEnd();
      if (last) {
        reader.Finish();
        writer->End();
        break;
      }
      if (kept.layout.Settled()) {
        diagnostics.HandCounts();
        writer->EndPart();
        break;
      }
      // What follows the blank line decides what the layout still holds:
      // read on to the next cut.
      limit = EndAfter(upTo++, &last);
      if (limit < 0) return;
      source.SetLimit(limit);
      buffer->Resume();
    }
    part->end = limit;
  }

  Source& in;
  const WriterMaker& makeWriter;
  const PartsPlan plan;
  const bool listing;
  std::vector<std::thread> threads;
  Blocks blocks;

  std::mutex mutex;  // guards what follows
  std::condition_variable changed;
  std::vector<Cut> cuts;
  std::vector<std::unique_ptr<Part>> parts;  // by cut
  bool scanned = false;                      // every cut found
  std::exception_ptr scanFailure;
  std::int64_t size = -1;  // of the input, once scanned
  bool crAlone = false;    // set before the second cut
  std::size_t claimed = 0;
  std::size_t released = 0;  // parts whose bytes are let go
  bool stopping = false;
};

}  // namespace

bool IsCut(const unsigned char* bytes, std::int64_t base, std::int64_t at) {
  if (at % InputBuffer::kBlock == 0) return false;
  const unsigned char* p = bytes + (at - base);
  std::int64_t eol = at - 1;  // the start of the line end before at
  if (p[-1] == '\n') {
    if (p[-2] == '\r') eol = at - 2;
  } else if (p[-1] != '\r' || p[0] == '\n') {
    return false;
  }
  return IsLineEnd(bytes[eol - 1 - base]);
}

void ConvertInParts(Source& in, Sink& out, const WriterMaker& makeWriter, Host& host,
                    const PartsPlan& plan) {
  PartedRun run(in, makeWriter, plan, host.ListsWarnings());
  run.Run(out, host);
}
