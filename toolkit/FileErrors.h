// The errors of the file layer: each names the file and the system's reason.
#ifndef ACIP_TOOLKIT_FILEERRORS_H_
#define ACIP_TOOLKIT_FILEERRORS_H_

#include <stdexcept>
#include <string>

// Base of every file error. what() is one line naming the file and the reason.
class EFileStreamError : public std::runtime_error {
 public:
  // error is the system's error number, 0 when the failure is none of the
  // system's; reason is the end of message that says why.
  EFileStreamError(const std::string& message, std::string fileName, int error = 0,
                   std::string reason = "");

  // The file name exactly as the caller gave it.
  const std::string& FileName() const { return fileName; }

  // Why, as the end of what() says it ("No such file or directory", "it is
  // the input file"), for hosts that show the name their own way.
  const std::string& Reason() const { return reason; }

  // The system's error number (errno) of the failure; 0 when it has none
  // (a refusal, a short write).
  int Error() const { return error; }

 private:
  std::string fileName;
  int error;
  std::string reason;
};

// An existing file could not be opened for reading.
class EFOpenError : public EFileStreamError {
 public:
  // reason is the system's wording, e.g. "No such file or directory".
  EFOpenError(const std::string& fileName, const std::string& reason);
  // The reason is the system's wording of error.
  EFOpenError(const std::string& fileName, int error);
};

// A file could not be created (also: it is the file being read).
class EFCreateError : public EFileStreamError {
 public:
  EFCreateError(const std::string& fileName, const std::string& reason);
  // The reason is the system's wording of error.
  EFCreateError(const std::string& fileName, int error);
};

// A write, flush or close failed or was short.
class EWriteError : public EFileStreamError {
 public:
  EWriteError(const std::string& fileName, const std::string& reason);
  // The reason is the system's wording of error.
  EWriteError(const std::string& fileName, int error);
};

// A read failed; never taken for the end of the file.
class EReadError : public EFileStreamError {
 public:
  EReadError(const std::string& fileName, const std::string& reason);
  // The reason is the system's wording of error.
  EReadError(const std::string& fileName, int error);
};

// The copy of an input in the temporary folder ($TMPDIR) could not be made
// or written. FileName() is the folder: the copy itself has no name.
class ETemporaryCopyError : public EFileStreamError {
 public:
  ETemporaryCopyError(const std::string& folder, const std::string& input, int error);
};

// A file name the system cannot take: it holds a NUL byte, where the
// system's calls would end it. Error() is EINVAL.
class EFNameError : public EFileStreamError {
 public:
  explicit EFNameError(const std::string& fileName);
};

// Throws EFNameError when fileName holds a NUL byte; for every path before
// it reaches the system, which would take only the part before the NUL.
void RefuseNulInName(const std::string& fileName);

// The message templates, so tests compare them exactly. Each quotes the
// file name as QuotedName does.
std::string OpenErrorMessage(const std::string& fileName, const std::string& reason);
std::string CreateErrorMessage(const std::string& fileName, const std::string& reason);
std::string WriteErrorMessage(const std::string& fileName, const std::string& reason);
std::string ReadErrorMessage(const std::string& fileName, const std::string& reason);
std::string NameErrorMessage(const std::string& fileName);
std::string TemporaryCopyErrorMessage(const std::string& folder, const std::string& input,
                                      const std::string& reason);

// The reason of EFNameError.
inline constexpr const char* kNulInNameReason = "it holds a NUL byte";

// The reasons given when the output would overwrite the input or a table.
inline constexpr const char* kSameFileReason = "it is the input file";
inline constexpr const char* kTableFileReason = "it is a table file";
// The reason given for a pipe, a device or a socket where only a file's
// bytes will do (they may never end, or never come).
inline constexpr const char* kNotRegularReason = "it is not a regular file";

#endif  // ACIP_TOOLKIT_FILEERRORS_H_
