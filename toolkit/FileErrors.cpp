// Message templates of the file errors.
#include "toolkit/FileErrors.h"

#include <utility>

namespace {

std::string Quoted(const std::string& verb, const std::string& fileName,
                   const std::string& reason) {
  return "Cannot " + verb + " file \"" + fileName + "\": " + reason;
}

}  // namespace

EFileStreamError::EFileStreamError(const std::string& message, std::string fileName)
    : std::runtime_error(message), fileName(std::move(fileName)) {}

EFOpenError::EFOpenError(const std::string& fileName, const std::string& reason)
    : EFileStreamError(OpenErrorMessage(fileName, reason), fileName) {}

EFCreateError::EFCreateError(const std::string& fileName, const std::string& reason)
    : EFileStreamError(CreateErrorMessage(fileName, reason), fileName) {}

EWriteError::EWriteError(const std::string& fileName, const std::string& reason)
    : EFileStreamError(WriteErrorMessage(fileName, reason), fileName) {}

EReadError::EReadError(const std::string& fileName, const std::string& reason)
    : EFileStreamError(ReadErrorMessage(fileName, reason), fileName) {}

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
