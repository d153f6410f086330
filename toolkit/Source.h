// Byte sources: where a conversion reads its input, in blocks, from memory, a
// file or a descriptor. Readers buffer what they take, so a source is called
// once per block, never per byte.
#ifndef ACIP_TOOLKIT_SOURCE_H_
#define ACIP_TOOLKIT_SOURCE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/Sink.h"
#include "toolkit/TFileStream.h"

class Source {
 public:
  // name is what messages call the source (a file's name as the user gave it).
  explicit Source(std::string name) : name(std::move(name)) {}
  virtual ~Source() = default;

  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  // Reads up to count bytes into buffer and returns how many; fewer than
  // count only at the end of the input, 0 there. Throws EReadError naming
  // the source when the system reports a failure.
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;

  // Makes the next Read start at the absolute byte offset. Throws EReadError
  // when the source cannot move there (a pipe).
  virtual void Seek(std::int64_t offset) = 0;

  // A fresh source over the same bytes from the start, for a second pass;
  // null when they cannot be read again. Throws as opening the source does.
  virtual std::unique_ptr<Source> ReadAgain() const = 0;

  // True when ReadAgain gives a source.
  virtual bool CanReadAgain() const { return true; }

  // The file the bytes come from; {} for memory.
  virtual FileIdentity Identity() const { return {}; }

  // The number of bytes from the start to the end; -1 when not known.
  virtual std::int64_t Size() const { return -1; }

  // What messages call the source.
  const std::string& Name() const { return name; }

 private:
  std::string name;
};

// The bytes of a string, which must outlive the source.
class StringSource : public Source {
 public:
  explicit StringSource(std::string_view bytes, std::string name = "")
      : Source(std::move(name)), bytes(bytes) {}

  std::int64_t Read(void* buffer, std::int64_t count) override;
  void Seek(std::int64_t offset) override;
  std::unique_ptr<Source> ReadAgain() const override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes.size()); }

 private:
  std::string_view bytes;
  std::size_t position = 0;
};

// An open file descriptor, closed when the last reading that shares it ends.
struct SharedDescriptor {
  int fd = -1;
  SharedDescriptor() = default;
  SharedDescriptor(const SharedDescriptor&) = delete;
  SharedDescriptor& operator=(const SharedDescriptor&) = delete;
  ~SharedDescriptor();
};

// A file, opened at construction. Throws EFOpenError naming it when it
// cannot be opened (also for a folder).
class FileSource : public Source {
 public:
  explicit FileSource(const std::string& fileName);

  std::int64_t Read(void* buffer, std::int64_t count) override;
  void Seek(std::int64_t offset) override;
  // The same open file read by position, so that a rename or a new file of
  // the same name does not change what is read; null for a file that is not
  // a regular one (a pipe, a device).
  std::unique_ptr<Source> ReadAgain() const override;
  bool CanReadAgain() const override { return regular; }
  FileIdentity Identity() const override { return identity; }
  std::int64_t Size() const override { return size; }

 private:
  std::shared_ptr<const SharedDescriptor> file;
  bool regular = false;
  std::int64_t size = -1;
  FileIdentity identity;
};

// The bytes of an open regular file read by position from its start, so
// that other readings of the same descriptor neither move it nor are moved.
class PositionalSource : public Source {
 public:
  PositionalSource(std::shared_ptr<const SharedDescriptor> file, std::string name,
                   FileIdentity identity)
      : Source(std::move(name)), file(std::move(file)), identity(identity) {}

  std::int64_t Read(void* buffer, std::int64_t count) override;
  void Seek(std::int64_t offset) override { position = offset; }
  std::unique_ptr<Source> ReadAgain() const override;
  FileIdentity Identity() const override { return identity; }

 protected:
  explicit PositionalSource(std::string name) : Source(std::move(name)) {}

  std::shared_ptr<const SharedDescriptor> file;
  FileIdentity identity;

 private:
  std::int64_t position = 0;
};

// An open descriptor (standard input), read as it is and never closed here;
// it cannot move or be read again.
class DescriptorSource : public Source {
 public:
  DescriptorSource(int fd, std::string name) : Source(std::move(name)), fd(fd) {}

  std::int64_t Read(void* buffer, std::int64_t count) override;
  void Seek(std::int64_t offset) override;
  std::unique_ptr<Source> ReadAgain() const override { return nullptr; }
  bool CanReadAgain() const override { return false; }

 private:
  int fd;
  std::int64_t position = 0;
};

// The bytes of another source, copied at construction into a temporary file
// in $TMPDIR (else /tmp) that has no name from the start, so that nothing is
// left behind however the program ends; for a second reading of sources
// that cannot be read twice. Throws what reading from does, and
// ETemporaryCopyError naming the folder and the system's reason.
class SpooledSource : public PositionalSource {
 public:
  explicit SpooledSource(Source& from);
};

// Bytes written into a temporary file as SpooledSource makes one, to be
// read back from the start: a copy too large to keep in memory. Throws
// ETemporaryCopyError naming the folder when the file cannot be made or
// written; input names what the copy is of.
class SpoolSink : public Sink {
 public:
  explicit SpoolSink(std::string input);

  void Append(const void* data, std::int64_t count) override;

  // A reading of the bytes written so far, from the start, named input.
  std::unique_ptr<Source> Reading() const;

 private:
  std::string folder;
  std::shared_ptr<SharedDescriptor> file;
};

// Reads count bytes or up to the end from fd into buffer, as Source::Read
// does; on a failure returns -1 with errno set.
std::int64_t ReadFully(int fd, void* buffer, std::int64_t count);

#endif  // ACIP_TOOLKIT_SOURCE_H_
