// A buffered file stream: one read or write system call per block, never per byte.
#ifndef ACIP_TOOLKIT_TFILESTREAM_H_
#define ACIP_TOOLKIT_TFILESTREAM_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct stat;
class Sink;
class Source;

// Open an existing file for reading; others may read and write it meanwhile.
inline constexpr std::uint16_t kFmOpenReadShared = 0x40;
// Create the file, or empty it, and open it for writing. A regular file is
// written as a temporary that takes its name only at Close, so a failed run
// leaves an earlier file as it was. The temporary has no name until then
// (where the file system allows; else a hidden one beside the file).
inline constexpr std::uint16_t kFmCreate = 0xFFFF;

// A file's identity on its device, the same whatever name or link reaches it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// A file that a created file must not be, and the reason given when it is.
struct ProtectedFile {
  FileIdentity identity;
  std::string reason;
};

class TFileStream {
 public:
  // Opens fileName in mode (kFmOpenReadShared or kFmCreate).
  // Throws EFOpenError (reading; also for a directory) or EFCreateError (creating).
  // Creating a regular file (or a name not yet taken) writes a temporary in
  // the same folder, without a name where the file system allows; a symlink is followed, so the
  // link stays and its target gets the document; an existing file's permission bits are kept.
  // Devices, FIFOs and the like are written directly.
  TFileStream(const std::string& fileName, std::uint16_t mode);

  // As above; in create mode, refuses with EFCreateError naming the reason,
  // before anything is created, when fileName is one of the files in
  // mustNotBe, by whatever name or link.
  TFileStream(const std::string& fileName, std::uint16_t mode,
              const std::vector<ProtectedFile>& mustNotBe);

  // Reads the bytes of *source, block by block. *source must outlive the
  // stream; Seek moves it when a step back leaves the block in hand.
  explicit TFileStream(Source& source);

  // Writes into *sink, block by block. *sink must outlive the stream; Close
  // hands it every byte but leaves closing it to its owner.
  explicit TFileStream(Sink& sink);

  // Closes. A file written directly is flushed first (errors are lost here,
  // so writers call Close() first); a temporary is removed, and the file it
  // was to replace stays as it was.
  virtual ~TFileStream();

  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  // Reads up to count bytes; returns how many, 0 at the end of the file.
  // Throws EReadError when the system reports a failure.
  std::int64_t Read(void* buffer, std::int64_t count);

  // Reads one byte into *c. Returns false at the end of the file.
  bool ReadByte(unsigned char* c) {
    if (readIndex < readLength) {
      *c = buffer[readIndex++];
      return true;
    }
    return RefillAndReadByte(c);
  }

  // Copies the byte at offset into *c when it lies in the block in hand,
  // without moving or a system call; false when it does not.
  bool PeekByte(std::int64_t offset, unsigned char* c) const {
    if (writing || offset < bufferStart || offset >= bufferStart + readLength) return false;
    *c = buffer[offset - bufferStart];
    return true;
  }

  // The bytes of the block in hand from the current position on, read
  // without a system call; empty when writing or when the block is used up.
  std::string_view Buffered() const {
    if (writing) return {};
    return std::string_view(reinterpret_cast<const char*>(buffer.get()) + readIndex,
                            static_cast<std::size_t>(readLength - readIndex));
  }

  // The bytes written since the block in hand was last passed to the system;
  // empty when reading.
  std::string_view Pending() const {
    if (!writing) return {};
    return std::string_view(reinterpret_cast<const char*>(buffer.get()),
                            static_cast<std::size_t>(writeLength));
  }

  // Writes count bytes (buffered). Throws EWriteError on a failed or short write.
  void Write(const void* data, std::int64_t count) {
    if (writing && open && count > 0 && count <= kBlock - writeLength) {
      std::memcpy(buffer.get() + writeLength, data, static_cast<std::size_t>(count));
      writeLength += count;
      return;
    }
    WriteSlow(data, count);
  }

  // Writes count bytes after those buffered, passing them on at once rather
  // than through the block: for callers that write whole blocks of their own.
  // Throws as Write does.
  void WriteBlock(const void* data, std::int64_t count);

  // The free part of the block in hand when writing, which bytes may be put
  // in before Wrote counts them; empty when reading.
  std::span<char> Room() {
    if (!writing) return {};
    return std::span<char>(reinterpret_cast<char*>(buffer.get()) + writeLength,
                           static_cast<std::size_t>(kBlock - writeLength));
  }

  // Counts as written the first count bytes of Room(), as Write of them
  // would. REQUIRES: count <= Room().size().
  void Wrote(std::int64_t count) { writeLength += count; }

  // Moves to the absolute byte offset; returns it. REQUIRES: offset >= 0.
  std::int64_t Seek(std::int64_t offset) {
    // A step back within the block in hand, the common case, needs no system call.
    if (!writing && open && offset >= bufferStart && offset <= bufferStart + readLength) {
      readIndex = offset - bufferStart;
      return offset;
    }
    return SeekSlow(offset);
  }

  // The current byte offset from the start of the file.
  std::int64_t Position() const { return bufferStart + (writing ? writeLength : readIndex); }

  // Writes out what is buffered and closes the file; a temporary then takes
  // the file's name. Throws EWriteError (the temporary is removed then).
  // Further use of the stream is not allowed; the destructor then does nothing.
  void Close();

  // Removes the named temporaries of every output still being written, so
  // that a signal that ends the program leaves none behind (those without a
  // name go with the program). Async-signal-safe; the streams must not be
  // used afterwards.
  static void RemoveTemporaries();

  // Makes each of signals remove the temporaries, then end the program as
  // it would have without the handler; a thread that makes or renames a
  // named temporary holds them meanwhile. REQUIRES: called before other
  // threads write files (at the start of the program).
  static void RemoveTemporariesOnSignals(std::initializer_list<int> signals);

  // Writes size bytes at data to stream in one piece that such a signal does
  // not cut: they are held in this thread meanwhile, and a handler on
  // another thread waits for the write (a second at most) before the
  // program ends, which would cut a write to a file short. Writes nothing
  // once such a signal is ending the program.
  static void WriteUnbroken(std::FILE* stream, const void* data, std::size_t size);

  // The identity of the open file.
  FileIdentity Identity() const { return identity; }

  // True when the stream writes a temporary of its own, a regular file in
  // which Seek may go back to bytes already written.
  bool WritesTemporary() const;

  // The name the stream was opened with.
  const std::string& FileName() const { return fileName; }

 private:
  // One system call moves this many bytes. Twice 64 KiB, so that even with
  // the read that finds the end a file takes fewer reads than 64 KiB blocks.
  static constexpr std::int64_t kBlock = 128 * 1024;

  void Create(const std::vector<ProtectedFile>& mustNotBe);
  void OpenDirectly(const std::vector<ProtectedFile>& mustNotBe);
  void CreateTemporary(const std::string& replaced, const struct stat* existing);
  void CreateNamedTemporary();
  void NameUnnamed();
  void Discard();
  bool RefillAndReadByte(unsigned char* c);
  void WriteSlow(const void* data, std::int64_t count);
  std::int64_t SeekSlow(std::int64_t offset);
  bool Refill();
  void Flush();
  void ThrowReadError(int error) const;

  void PassOn(const void* data, std::int64_t count);

  std::string fileName;
  int fd = -1;
  bool open = false;  // until Close; fd, source or sink is in use
  bool writing = false;
  Source* source = nullptr;  // borrowed; read instead of fd
  Sink* sink = nullptr;      // borrowed; written instead of fd
  FileIdentity identity;
  std::string target;         // the file the document becomes at Close; "" when written directly
  bool replacesFile = false;  // target existed when the stream was opened
  std::string temporary;      // the temporary's name; "" while it has none
  int temporarySlot = -1;     // where RemoveTemporaries finds it

  std::unique_ptr<unsigned char[]> buffer;
  std::int64_t bufferStart = 0;  // file offset of buffer[0]
  std::int64_t readIndex = 0;
  std::int64_t readLength = 0;
  std::int64_t writeLength = 0;
};

#endif  // ACIP_TOOLKIT_TFILESTREAM_H_
