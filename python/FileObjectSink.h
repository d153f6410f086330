// The document of a conversion written to a Python file object.
#ifndef ACIP_PYTHON_FILEOBJECTSINK_H_
#define ACIP_PYTHON_FILEOBJECTSINK_H_

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

#include "api/Convert.h"

// Hands every block to file.write(), taking the GIL for each call: bytes to
// a binary file; to a text file, str decoded from the UTF-8 of a text format
// (a character cut between blocks waits for its end). An error of the file's
// write(), or bytes that are no UTF-8 for a text file, is raised as it is
// (error_already_set). The file is neither flushed nor closed.
// REQUIRES: made and destroyed with the GIL held; file outlives it.
class FileObjectSink : public Sink {
 public:
  FileObjectSink(pybind11::handle file, bool text);

  void Append(const void* data, std::int64_t count) override;
  // Raises UnicodeDecodeError when a text document ends inside a character.
  void Close() override;

 private:
  void WriteText(const char* data, std::int64_t count);
  void WriteBytes(const char* data, std::int64_t count);

  pybind11::handle file;
  bool text;
  std::string cut;  // the start of a character the last block ended in
};

#endif  // ACIP_PYTHON_FILEOBJECTSINK_H_
