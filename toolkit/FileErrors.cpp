// Message templates of the file errors.
#include "toolkit/FileErrors.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "toolkit/Escape.h"

namespace {

std::string Quoted(const std::string& verb, const std::string& fileName,
                   const std::string& reason) {
  return "Cannot " + verb + " file " + QuotedName(fileName) + ": " + reason;
}

}  // namespace

EFileStreamError::EFileStreamError(const std::string& message, std::string fileName, int error,
                                   std::string reason)
    : std::runtime_error(message),
      fileName(std::move(fileName)),
      error(error),
      reason(std::move(reason)) {}

EFOpenError::EFOpenError(const std::string& fileName, const std::string& reason)
    : EFileStreamError(OpenErrorMessage(fileName, reason), fileName, 0, reason) {}

EFOpenError::EFOpenError(const std::string& fileName, int error)
    : EFileStreamError(OpenErrorMessage(fileName, std::strerror(error)), fileName, error,
                       std::strerror(error)) {}

EFCreateError::EFCreateError(const std::string& fileName, const std::string& reason)
    : EFileStreamError(CreateErrorMessage(fileName, reason), fileName, 0, reason) {}

EFCreateError::EFCreateError(const std::string& fileName, int error)
    : EFileStreamError(CreateErrorMessage(fileName, std::strerror(error)), fileName, error,
                       std::strerror(error)) {}

EWriteError::EWriteError(const std::string& fileName, const std::string& reason)
    : EFileStreamError(WriteErrorMessage(fileName, reason), fileName, 0, reason) {}

EWriteError::EWriteError(const std::string& fileName, int error)
    : EFileStreamError(WriteErrorMessage(fileName, std::strerror(error)), fileName, error,
                       std::strerror(error)) {}

EReadError::EReadError(const std::string& fileName, const std::string& reason)
    : EFileStreamError(ReadErrorMessage(fileName, reason), fileName, 0, reason) {}

EReadError::EReadError(const std::string& fileName, int error)
    : EFileStreamError(ReadErrorMessage(fileName, std::strerror(error)), fileName, error,
                       std::strerror(error)) {}

EFNameError::EFNameError(const std::string& fileName)
    : EFileStreamError(NameErrorMessage(fileName), fileName, EINVAL, kNulInNameReason) {}

ETemporaryCopyError::ETemporaryCopyError(const std::string& folder, const std::string& input,
                                         int error)
    : EFileStreamError(TemporaryCopyErrorMessage(folder, input, std::strerror(error)), folder,
                       error, std::strerror(error)) {}

std::string TemporaryCopyErrorMessage(const std::string& folder, const std::string& input,
                                      const std::string& reason) {
  return "Cannot keep a copy of " + QuotedName(input) + " in the temporary folder " +
         QuotedName(folder) + " ($TMPDIR): " + reason;
}

void RefuseNulInName(const std::string& fileName) {
  if (fileName.find('\0') != std::string::npos) throw EFNameError(fileName);
}

std::string NameErrorMessage(const std::string& fileName) {
  return "Invalid file name " + QuotedName(fileName) + ": " + kNulInNameReason;
}

std::string OpenErrorMessage(const std::string& fileName, const std::string& reason) {
  return Quoted("open", fileName, reason);
}

std::string CreateErrorMessage(const std::string& fileName, const std::string& reason) {
  return Quoted("create", fileName, reason);
}

std::string WriteErrorMessage(const std::string& fileName, const std::string& reason) {
  return Quoted("write", fileName, reason);
}

std::string ReadErrorMessage(const std::string& fileName, const std::string& reason) {
  return Quoted("read", fileName, reason);
}
