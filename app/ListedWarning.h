// A warning of the last run as the window lists it and jumps to it.
#ifndef ACIP_APP_LISTEDWARNING_H_
#define ACIP_APP_LISTEDWARNING_H_

#include <QString>
#include <cstdint>

struct ListedWarning {
  std::int64_t offset;  // of its first input byte
  std::int64_t line;    // from 1; 0 until located
  std::int64_t column;  // from 1, in bytes
  std::int64_t length;  // input bytes to select
  QString text;         // the row's text after "line:col: "
};

#endif  // ACIP_APP_LISTEDWARNING_H_
