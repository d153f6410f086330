// The input of a conversion read from a Python file object.
#ifndef ACIP_PYTHON_FILEOBJECTSOURCE_H_
#define ACIP_PYTHON_FILEOBJECTSOURCE_H_

#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <string>

#include "api/Convert.h"

// Reads a block at a time from file.read(), taking the GIL for each call: a
// binary file gives bytes, a text file str, read as its UTF-8 (a str read
// with errors="surrogateescape" as the bytes it came from). It cannot be read
// again. An error of the file's read() is raised as it is
// (error_already_set).
// REQUIRES: made and destroyed with the GIL held; file outlives it.
class FileObjectSource : public Source {
 public:
  FileObjectSource(pybind11::handle file, std::string name);

  std::int64_t Read(void* buffer, std::int64_t count) override;
  // Throws EReadError: a file object is read straight through.
  void Seek(std::int64_t offset) override;
  std::unique_ptr<Source> ReadAgain() const override { return nullptr; }
  bool CanReadAgain() const override { return false; }

 private:
  // Reads the next block into pending; false at the end of the file.
  bool Fill();

  pybind11::handle file;
  std::string pending;
  std::size_t at = 0;
  bool end = false;
};

#endif  // ACIP_PYTHON_FILEOBJECTSOURCE_H_
