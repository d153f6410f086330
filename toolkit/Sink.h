// Byte sinks: where a conversion writes its document, in blocks, to memory,
// a file or a descriptor. Writers buffer what they give, so a sink is called
// once per block, never per byte.
#ifndef ACIP_TOOLKIT_SINK_H_
#define ACIP_TOOLKIT_SINK_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/TFileStream.h"

class Sink {
 public:
  // name is what messages call the sink (a file's name as the user gave it).
  explicit Sink(std::string name) : name(std::move(name)) {}
  virtual ~Sink() = default;

  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  // Appends count bytes. Throws EWriteError naming the sink.
  virtual void Append(const void* data, std::int64_t count) = 0;

  // Completes the document: a file takes its name now. Throws EWriteError;
  // nothing may be appended afterwards. A sink destroyed unclosed leaves no
  // new file behind.
  virtual void Close() {}

  // The file the bytes go to; {} for memory.
  virtual FileIdentity Identity() const { return {}; }

  // True when Seek may go back to bytes already appended.
  virtual bool CanSeek() const { return false; }

  // Makes the next Append write at the absolute offset, over what is there.
  // REQUIRES: CanSeek(). Throws EWriteError.
  virtual void Seek(std::int64_t offset) { (void)offset; }

  // What messages call the sink.
  const std::string& Name() const { return name; }

 private:
  std::string name;
};

// Appends to a string, which must outlive the sink.
class StringSink : public Sink {
 public:
  explicit StringSink(std::string* out, std::string name = "") : Sink(std::move(name)), out(out) {}

  void Append(const void* data, std::int64_t count) override {
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(count));
  }

 private:
  std::string* out;
};

// A file, created at construction as TFileStream creates one: a regular file
// is written as a temporary (without a name where the file system allows)
// that takes the file's name at Close;
// devices and FIFOs are written directly. Throws EFCreateError naming the
// file, also when it is one of mustNotBe.
class FileSink : public Sink {
 public:
  explicit FileSink(const std::string& fileName, const std::vector<ProtectedFile>& mustNotBe = {});

  void Append(const void* data, std::int64_t count) override { file.WriteBlock(data, count); }
  void Close() override { file.Close(); }
  FileIdentity Identity() const override { return file.Identity(); }
  // A temporary file may be written again before it takes its name.
  bool CanSeek() const override { return file.WritesTemporary(); }
  void Seek(std::int64_t offset) override { file.Seek(offset); }

 private:
  TFileStream file;
};

// An open descriptor (standard output), written as the document is made and
// never closed here. A closed pipe is an EWriteError naming the sink when
// SIGPIPE is ignored; by default the signal ends the program.
class DescriptorSink : public Sink {
 public:
  // A pipe is asked to hold kPipeBytes (as far as the system allows), so
  // that a writer's block goes in one call and its reader wakes less often.
  DescriptorSink(int fd, std::string name);
  static constexpr int kPipeBytes = 1024 * 1024;

  void Append(const void* data, std::int64_t count) override;

 private:
  int fd;
};

#endif  // ACIP_TOOLKIT_SINK_H_
