// What a conversion tells its host (the command line, the window, a library
// caller, a test): status texts, warnings and missing table files. Every
// operation does nothing unless the host wants it. Both engines and the
// reading streams take it.
#ifndef ACIP_TOOLKIT_HOST_H_
#define ACIP_TOOLKIT_HOST_H_

#include <cstdint>
#include <string>

#include "toolkit/TStringList.h"
#include "toolkit/Warning.h"

class Host {
 public:
  virtual ~Host() = default;

  // A status text (progress); shown at once when shown at all. Comes again
  // and again through a run, so a host stops a run by throwing from here
  // (the window's Cancel): the conversion unwinds, and a FileSink not yet
  // closed removes its temporary, leaving an earlier file as it was.
  virtual void ShowStatus(const std::string& text) { (void)text; }

  // One warning or note; called in input order.
  virtual void Warn(const Warning& warning) { (void)warning; }

  // False when the host only counts warnings: then the Unicode engine
  // builds none and calls not Warn but CountWarnings, with the number of
  // warnings (not notes) given since it last called it. Asked once a run.
  virtual bool ListsWarnings() { return true; }
  virtual void CountWarnings(std::int64_t count) { (void)count; }

  // A table file that does not exist, by the path tried; its clusters fall
  // back to Latin.
  virtual void TableMissing(const std::string& path) { (void)path; }

  // The glyph format's run, for the window's output pane: the lines of each
  // table file as it is read, then the pane emptied before the document is
  // written.
  virtual void ShowList(const TStringList& list) { (void)list; }
  virtual void ClearOutputPane() {}
};

#endif  // ACIP_TOOLKIT_HOST_H_
