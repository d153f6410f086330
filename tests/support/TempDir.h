// A fresh temporary folder per test, removed with everything in it.
#ifndef ACIP_TESTS_SUPPORT_TEMPDIR_H_
#define ACIP_TESTS_SUPPORT_TEMPDIR_H_

#include <cstdio>
#include <string>

class TempDir {
 public:
  // Makes the folder inside base, or inside the system's temporary folder
  // when base is empty. Throws std::runtime_error when it cannot.
  explicit TempDir(const std::string& base = "");
  // Removes the folder with everything in it.
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, without a trailing '/'.
  const std::string& Path() const { return path; }

  // The absolute path of name inside the folder.
  std::string Path(const std::string& name) const { return path + "/" + name; }

  // Writes bytes to name (created or emptied); returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;

  // The whole content of name; "" when it cannot be read.
  std::string Read(const std::string& name) const;

  // True when name exists.
  bool Exists(const std::string& name) const;

 private:
  std::string path;
};

// The whole content of the file at path; "" when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// Everything written to file (a std::tmpfile standing in for a stream):
// flushed, then read from its start.
std::string Written(std::FILE* file);

#endif  // ACIP_TESTS_SUPPORT_TEMPDIR_H_
