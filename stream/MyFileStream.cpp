// The slow paths of MyFileStream: the end of the input and the progress report.
#include "stream/MyFileStream.h"

#include "toolkit/Progress.h"

MyFileStream::MyFileStream(const std::string& fileName, std::uint16_t mode, Host* host,
                           const std::vector<ProtectedFile>& mustNotBe)
    : TFileStream(fileName, mode, mustNotBe), host(host) {}

unsigned char MyFileStream::ReadPastEnd() {
  // The message shows the count before this read is counted.
  if (host != nullptr) {
    host->ShowStatus(ConvertedText(charCount));
  }
  atEnd = true;
  if (++charCount == nextReport) ReportProgress();
  return 0;
}

void MyFileStream::ReportProgress() {
  nextReport = charCount + kProgressStep;
  if (host != nullptr) {
    host->ShowStatus(ProgressText(charCount));
  }
}
