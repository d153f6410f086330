// The slow paths of MyFileStream: the end of the input and the progress report.
#include "stream/MyFileStream.h"

#include "toolkit/Progress.h"

MyFileStream::MyFileStream(const std::string& fileName, std::uint16_t mode,
                           StatusReporter* reporter, const std::vector<ProtectedFile>& mustNotBe)
    : TFileStream(fileName, mode, mustNotBe), reporter(reporter) {}

unsigned char MyFileStream::ReadPastEnd() {
  // The message shows the count before this read is counted.
  if (reporter != nullptr) {
    reporter->ShowStatus(ConvertedText(charCount));
  }
  atEnd = true;
  if (++charCount == nextReport) ReportProgress();
  return 0;
}

void MyFileStream::ReportProgress() {
  nextReport = charCount + kProgressStep;
  if (reporter != nullptr) {
    reporter->ShowStatus(ProgressText(charCount));
  }
}
