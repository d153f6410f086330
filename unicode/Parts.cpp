// The parts of a document: where they are cut, their threads, and the
// hand-on in input order.
#include "unicode/Parts.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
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

// The input a search for a cut reads at a time.
constexpr std::int64_t kSearchChunk = 64 * 1024;
// IsCut looks at three bytes before a place.
constexpr std::int64_t kBefore = 3;
// The input before a part that a writer's guess at its state reads first,
// and at most.
constexpr std::int64_t kGuessFirst = 64 * 1024;
constexpr std::int64_t kGuessMost = 1024 * 1024;
// Parts converted or kept ahead of the one handed on, for each thread: room
// for a thread to go on while a slower part before it is finished.
constexpr std::size_t kAheadPerThread = 2;

// Reads count bytes at offset, fewer only at the end of the input.
std::int64_t ReadAt(Source& source, std::int64_t offset, unsigned char* to, std::int64_t count) {
  source.Seek(offset);
  std::int64_t done = 0;
  while (done < count) {
    const std::int64_t got = source.Read(to + done, count - done);
    if (got <= 0) break;
    done += got;
  }
  return done;
}

// What the host of a part is told, kept until the parts before it are
// handed on: its warnings and status texts one after another, without an
// allocation each once the part's record has been used before.
struct Told {
  enum class Kind { kWarn, kCount, kStatus } kind;
  // kWarn: the index of the warning; kCount: the count; kStatus: where its
  // text ends in the texts.
  std::int64_t value;
};

struct PartRecord {
  std::vector<Told> told;
  std::vector<Warning> warnings;  // the first warningCount
  std::size_t warningCount = 0;
  std::string texts;  // the status texts, one after another

  void Clear() {
    told.clear();
    warningCount = 0;
    texts.clear();
  }
};

class Recorder : public Host {
 public:
  Recorder(PartRecord* record, bool listing) : record(record), listing(listing) {}
  void ShowStatus(const std::string& text) override {
    record->texts += text;
    record->told.push_back({Told::Kind::kStatus, static_cast<std::int64_t>(record->texts.size())});
  }
  void Warn(const Warning& warning) override {
    std::vector<Warning>& warnings = record->warnings;
    if (record->warningCount < warnings.size()) {
      warnings[record->warningCount] = warning;
    } else {
      warnings.push_back(warning);
    }
    record->told.push_back({Told::Kind::kWarn, static_cast<std::int64_t>(record->warningCount++)});
  }
  bool ListsWarnings() override { return listing; }
  void CountWarnings(std::int64_t count) override {
    record->told.push_back({Told::Kind::kCount, count});
  }

 private:
  PartRecord* record;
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

// A part's document held past this is handed on as it is made, once the
// parts before it are: a long stretch without a blank line is one part.
constexpr std::int64_t kMostHeld = 4 * 1024 * 1024;

// The writer of a thread hands each part's document on here, in blocks;
// past kMostHeld bytes, to early, with the blocks held.
class PartSink : public Sink {
 public:
  using Early = std::function<void(std::vector<std::string>&)>;
  PartSink(Blocks* pool, Early early) : Sink(""), pool(pool), early(std::move(early)) {}
  void Append(const void* data, std::int64_t count) override {
    std::string block = pool->Take();
    block.assign(static_cast<const char*>(data), static_cast<std::size_t>(count));
    to->push_back(std::move(block));
    held += count;
    if (held >= kMostHeld) {
      early(*to);
      held = 0;
    }
  }
  // The blocks of the part converted now.
  void HandTo(std::vector<std::string>* blocks) {
    to = blocks;
    held = 0;
  }

 private:
  Blocks* pool;
  Early early;
  std::vector<std::string>* to = nullptr;
  std::int64_t held = 0;
};

struct Part {
  std::int64_t start = -1;    // -1: no cut falls in its stretch, it is empty
  std::int64_t end = 0;       // where its conversion ended: a cut, or the end of the input
  std::int64_t lineEnds = 0;  // the line ends from start to end
  std::string guessed;        // the writer's state it started from
  std::string carried;        // and the one it ended in
  std::vector<std::string> document;
  PartRecord record;
  std::exception_ptr failure;

  // As new, keeping the room of its record.
  void Clear() {
    start = -1;
    end = 0;
    lineEnds = 0;
    guessed.clear();
    carried.clear();
    record.Clear();
    failure = nullptr;
  }
};

// Part k of the input is the stretch from the first cut at or after k
// times plan.partBytes (the input's start for the first) to the first cut
// of a later stretch; a stretch without a cut makes an empty part. So each
// thread finds the bounds of the parts it converts, and the cuts are the
// bytes' alone. A part's warnings count lines from its start; they are
// moved by the lines before it when it is handed on.
class PartedRun {
 public:
  PartedRun(Source& in, const WriterMaker& makeWriter, const PartsPlan& plan, bool listing)
      : in(in),
        makeWriter(makeWriter),
        plan(plan),
        listing(listing),
        size(in.Size()),
        count(static_cast<std::size_t>((size + plan.partBytes - 1) / plan.partBytes)),
        parts(count),
        done(count, false) {}

  ~PartedRun() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    room.notify_all();
    turn.notify_all();
    for (std::thread& t : threads) t.join();
  }

  void Run(Sink& out, Host& host) {
    FindFirstLineEnd();
    const unsigned workers =
        static_cast<unsigned>(std::min<std::size_t>(plan.threads, std::max<std::size_t>(count, 1)));
    for (unsigned i = 0; i < workers; ++i) threads.emplace_back([this] { Work(); });
    std::int64_t covered = 0;
    std::int64_t linesBefore = 0;  // of the input up to covered
    std::int64_t counted = 0;      // warnings counted and not yet handed on
    std::string carried;           // the writer's state where the part handed on ended
    std::string text;
    for (std::size_t k = 0; k < count && covered < size; ++k) {
      {
        const std::lock_guard<std::mutex> lock(mutex);
        handing = k;
        covering = covered;
        handingState = carried;
      }
      turn.notify_all();
      std::unique_ptr<Part> part;
      for (;;) {
        std::vector<std::string> early;
        {
          std::unique_lock<std::mutex> lock(mutex);
          finished.wait(lock, [&] { return done[k] || !streamed.empty(); });
          early.swap(streamed);
          if (early.empty()) {
            part = std::move(parts[k]);
            break;
          }
        }
        for (const std::string& block : early) {
          out.Append(block.data(), static_cast<std::int64_t>(block.size()));
        }
        blocks.Give(early);
      }
      if (part->failure) std::rethrow_exception(part->failure);
      const bool skipped = part->start < covered;  // empty, or converted with a part before
      if (!skipped && k > 0 && part->guessed != carried) {
        // Started from a wrong guess at the writer's state: converted again
        // here from the state the part before ended in, its document
        // handed on as it is made.
        blocks.Give(part->document);
        part->Clear();
        if (!own) {
          own = std::make_unique<Kept>(*this, [this, &out](std::vector<std::string>& held) {
            for (const std::string& block : held) {
              out.Append(block.data(), static_cast<std::int64_t>(block.size()));
            }
            blocks.Give(held);
          });
          ownSearch = in.ReadAgain();
          ownWindow.resize(static_cast<std::size_t>(kSearchChunk + kBefore));
        }
        Convert(k, *ownSearch, ownWindow, part.get(), *own, &carried);
      }
      if (!skipped) {
        for (const std::string& block : part->document) {
          out.Append(block.data(), static_cast<std::int64_t>(block.size()));
        }
      }
      blocks.Give(part->document);
      Released();
      if (skipped) {
        GiveBack(std::move(part));
        continue;
      }
      std::int64_t textStart = 0;
      for (const Told& t : part->record.told) {
        switch (t.kind) {
          case Told::Kind::kWarn: {
            Warning& w = part->record.warnings[static_cast<std::size_t>(t.value)];
            if (w.line > 0) w.line += linesBefore;
            host.Warn(w);
            break;
          }
          case Told::Kind::kCount:
            counted += t.value;
            break;
          case Told::Kind::kStatus:
            // The count comes right before a status text, as one run hands it.
            if (counted != 0) host.CountWarnings(counted);
            counted = 0;
            text.assign(part->record.texts, static_cast<std::size_t>(textStart),
                        static_cast<std::size_t>(t.value - textStart));
            textStart = t.value;
            host.ShowStatus(text);
            break;
        }
      }
      covered = part->end;
      linesBefore += part->lineEnds;
      carried.swap(part->carried);
      GiveBack(std::move(part));
    }
  }

 private:
  // The document's first line end decides whether a CR alone is one.
  void FindFirstLineEnd() {
    const std::unique_ptr<Source> source = in.ReadAgain();
    std::vector<unsigned char> chunk(static_cast<std::size_t>(kSearchChunk) + 1);
    for (std::int64_t at = 0; at < size; at += kSearchChunk) {
      const std::int64_t got = ReadAt(*source, at, chunk.data(), kSearchChunk + 1);
      for (std::int64_t i = 0; i < std::min(got, kSearchChunk); ++i) {
        if (!IsLineEnd(chunk[i])) continue;
        lineEndSeen = true;
        crAlone = chunk[i] == '\r' && (i + 1 >= got || chunk[i + 1] != '\n');
        return;
      }
    }
  }

  // The first cut in [from, until), or -1.
  std::int64_t FindCut(Source& source, std::int64_t from, std::int64_t until,
                       std::vector<unsigned char>& window) const {
    if (!lineEndSeen) return -1;
    const int eol = crAlone ? '\r' : '\n';
    // The byte at a cut must be there.
    until = std::min(until, size);
    for (std::int64_t lo = std::max(from, kBefore); lo < until;) {
      std::int64_t hi = std::min(lo + kSearchChunk, until);
      // The bytes IsCut looks at for every place in [lo, hi).
      const std::int64_t base = lo - kBefore;
      const std::int64_t got = ReadAt(source, base, window.data(), hi - base);
      const bool short_ = got < hi - base;
      if (short_) hi = base + got;
      // A line end right before each place.
      const unsigned char* p = window.data() + (lo - 1 - base);
      const unsigned char* const last = window.data() + (hi - 1 - base);
      while (p < last) {
        const void* hit = std::memchr(p, eol, static_cast<std::size_t>(last - p));
        if (hit == nullptr) break;
        const std::int64_t at = base + (static_cast<const unsigned char*>(hit) - window.data()) + 1;
        if (IsCut(window.data(), base, at)) return at;
        p = static_cast<const unsigned char*>(hit) + 1;
      }
      if (short_) break;
      lo = hi;
    }
    return -1;
  }

  // The end of a part that has read up to at: the first cut of a later
  // stretch, or the end of the input.
  std::int64_t EndAfter(Source& source, std::int64_t at, std::vector<unsigned char>& window) const {
    const std::int64_t next = (at / plan.partBytes + 1) * plan.partBytes;
    if (next >= size) return size;
    const std::int64_t cut = FindCut(source, next, size, window);
    return cut < 0 ? size : cut;
  }

  // A part for a thread to convert: one handed on before, its record's room
  // kept, or a new one.
  std::unique_ptr<Part> TakePart() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      if (!spareParts.empty()) {
        std::unique_ptr<Part> part = std::move(spareParts.back());
        spareParts.pop_back();
        part->Clear();
        return part;
      }
    }
    return std::make_unique<Part>();
  }

  void GiveBack(std::unique_ptr<Part> part) {
    const std::lock_guard<std::mutex> lock(mutex);
    spareParts.push_back(std::move(part));
  }

  // Part k, its document grown past kMostHeld, waits until the parts before
  // it are handed on, and hands on what it holds then; a part converted
  // with the one before, or from a wrong guess at the writer's state,
  // drops it.
  void HandOnEarly(std::size_t k, std::int64_t start, const std::string& guessed,
                   std::vector<std::string>& held) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      turn.wait(lock, [&] { return stopping || handing == k; });
      // A part started from a wrong guess is converted again: what it
      // made is dropped.
      if (!stopping && start >= covering && (k == 0 || guessed == handingState)) {
        for (std::string& b : held) streamed.push_back(std::move(b));
        held.clear();
      }
    }
    finished.notify_one();
    blocks.Give(held);
  }

  // A part is handed on: another may be converted, by one thread.
  void Released() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      ++released;
    }
    room.notify_one();
  }

  // The next part to convert; false when there are no more.
  bool Claim(std::size_t* k) {
    std::unique_lock<std::mutex> lock(mutex);
    room.wait(lock, [&] {
      return stopping || claimed >= count || claimed < released + kAheadPerThread * plan.threads;
    });
    if (stopping || claimed >= count) return false;
    *k = claimed++;
    return true;
  }

  void Finished(std::size_t k, std::unique_ptr<Part> part) {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      parts[k] = std::move(part);
      done[k] = true;
    }
    finished.notify_one();
  }

  // What a thread keeps from part to part: the writer and its buffers (it
  // holds nothing back where a part ends), the layout (settled there, as
  // new), and the readings of syllables in the writer's form.
  struct Kept {
    explicit Kept(PartedRun& run)
        : Kept(run, [this, &run](std::vector<std::string>& held) {
            run.HandOnEarly(k, start, *guessed, held);
          }) {}
    Kept(PartedRun& run, PartSink::Early early)
        : sink(&run.blocks, std::move(early)),
          writer(run.makeWriter(&sink)),
          layout(writer.get()),
          cache(writer.get(), run.plan.cacheSlots) {
      // Each part's blocks are collected by this thread: no thread of
      // the writer's own.
      writer->WriteOnCallingThread();
    }
    std::size_t k = 0;                     // the part converted now
    std::int64_t start = 0;                // and its start
    const std::string* guessed = nullptr;  // and the state it started from
    PartSink sink;
    std::unique_ptr<DocumentWriter> writer;
    Layout layout;
    SyllableCache cache;
  };

  void Work() {
    auto kept = std::make_unique<Kept>(*this);
    const std::unique_ptr<Source> search = in.ReadAgain();
    std::vector<unsigned char> window(static_cast<std::size_t>(kSearchChunk + kBefore));
    std::size_t k;
    while (Claim(&k)) {
      std::unique_ptr<Part> part = TakePart();
      try {
        Convert(k, *search, window, part.get(), *kept);
      } catch (...) {
        part->failure = std::current_exception();
        // The next part starts on new objects, not on what this one left.
        kept = std::make_unique<Kept>(*this);
      }
      Finished(k, std::move(part));
    }
  }

  // The writer's state where part k starts, as its writer guesses it from
  // the input before.
  std::string Guess(const DocumentWriter& writer, Source& search, std::int64_t start,
                    std::vector<unsigned char>& window) const {
    if (!writer.CarriesState()) return writer.GuessedState({}, true).value_or(std::string());
    for (std::int64_t back = kGuessFirst;; back = kGuessMost) {
      const bool whole = back >= start || back >= kGuessMost;
      const std::int64_t from = std::max<std::int64_t>(start - back, 0);
      if (window.size() < static_cast<std::size_t>(start - from)) {
        window.resize(static_cast<std::size_t>(start - from));
      }
      const std::int64_t got = ReadAt(search, from, window.data(), start - from);
      const std::string_view before(reinterpret_cast<const char*>(window.data()),
                                    static_cast<std::size_t>(got));
      if (std::optional<std::string> state = writer.GuessedState(before, whole)) return *state;
    }
  }

  // Converts part k; from the state carried, or when that is null from the
  // writer's guess.
  void Convert(std::size_t k, Source& search, std::vector<unsigned char>& window, Part* part,
               Kept& kept, const std::string* carried = nullptr) {
    const std::int64_t stretch = static_cast<std::int64_t>(k) * plan.partBytes;
    part->start = k == 0 ? 0 : FindCut(search, stretch, stretch + plan.partBytes, window);
    if (part->start < 0) return;
    DocumentWriter* const writer = kept.writer.get();
    if (k > 0) part->guessed = carried ? *carried : Guess(*writer, search, part->start, window);
    std::int64_t limit = EndAfter(search, part->start, window);
    bool last = limit == size;
    kept.k = k;
    kept.start = part->start;
    kept.guessed = &part->guessed;
    kept.sink.HandTo(&part->document);
    Recorder recorder(&part->record, listing);
    PartSource source(in.ReadAgain(), part->start, limit);
    Diagnostics diagnostics(&recorder);
    const auto buffer = std::make_unique<InputBuffer>(&source, &recorder);
    buffer->StartAt(part->start);
    DocumentReader reader(buffer.get(), &kept.cache, &kept.layout, &diagnostics);
    writer->SetRepairs(&reader);
    if (k == 0) {
      writer->Begin();
    } else {
      writer->CarryOn(part->guessed);
      reader.StartAfterBlankLine(part->start, 1, crAlone);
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
        // A writer's repairs wait for the next warning or status text of
        // the reader: they come before those of the next part.
        diagnostics.Release();
        diagnostics.HandCounts();
        writer->EndPart();
        part->carried = writer->CarriedState();
        break;
      }
      // What follows the blank line decides what the layout still holds:
      // read on to the next cut.
      limit = EndAfter(search, limit, window);
      last = limit == size;
      source.SetLimit(limit);
      buffer->Resume();
    }
    writer->SetRepairs(nullptr);
    part->end = limit;
    part->lineEnds = reader.Line() - 1;
  }

  Source& in;
  const WriterMaker& makeWriter;
  const PartsPlan plan;
  const bool listing;
  const std::int64_t size;
  const std::size_t count;   // of parts, empty ones too
  bool lineEndSeen = false;  // set before the threads start
  bool crAlone = false;
  std::vector<std::thread> threads;
  Blocks blocks;
  // The joining thread's own, for a part converted again there.
  std::unique_ptr<Kept> own;
  std::unique_ptr<Source> ownSearch;
  std::vector<unsigned char> ownWindow;

  std::mutex mutex;                  // guards what follows
  std::condition_variable room;      // for the threads: a part was handed on
  std::condition_variable finished;  // for the hand-on: a part was converted
  std::vector<std::unique_ptr<Part>> parts;
  std::vector<bool> done;
  std::vector<std::unique_ptr<Part>> spareParts;  // handed on, for the next
  std::condition_variable turn;                   // for a part's early blocks
  std::size_t handing = 0;                        // the part the hand-on waits for
  std::int64_t covering = 0;                      // where that part must start
  std::string handingState;                       // and the state it must start from
  std::vector<std::string> streamed;              // its early blocks
  std::size_t claimed = 0;
  std::size_t released = 0;  // parts handed on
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
