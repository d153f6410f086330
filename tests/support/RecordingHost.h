// Hosts for tests, benchmarks and fuzzers. Of the glyph engine: one that
// carries the names of the two files a run converts and ignores the rest, and
// one that records, in order, every status text, shown list and pane clear,
// and the clusters in no table and the table files missing. Of the API: one
// that records what it is told.
#ifndef ACIP_TESTS_SUPPORT_RECORDINGHOST_H_
#define ACIP_TESTS_SUPPORT_RECORDINGHOST_H_

#include <cstdint>
#include <string>
#include <vector>

#include "api/Convert.h"

class FileNamesHost : public Host {
 public:
  FileNamesHost(std::string input, std::string output)
      : input(std::move(input)), output(std::move(output)) {}

  std::string input;
  std::string output;
};

class RecordingHost : public FileNamesHost {
 public:
  using FileNamesHost::FileNamesHost;

  void ClearOutputPane() override { events.push_back("clear"); }
  void ShowList(const TStringList& list) override {
    std::vector<std::string> lines;
    for (std::int64_t i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
    lists.push_back(lines);
    events.push_back("list");
  }
  void ShowStatus(const std::string& text) override {
    statuses.push_back(text);
    events.push_back("status");
  }
  void Warn(const Warning& warning) override {
    const auto clusterBytes = static_cast<std::size_t>(warning.clusterBytes);
    noTable.push_back(std::to_string(warning.offset) + ":" + warning.text.substr(0, clusterBytes) +
                      "|" + warning.text.substr(clusterBytes));
  }
  void TableMissing(const std::string& path) override { missingTables.push_back(path); }

  std::vector<std::string> noTable;        // "OFFSET:CLUSTER|VOWELS"
  std::vector<std::string> missingTables;  // the paths tried
  std::vector<std::string> statuses;
  std::vector<std::vector<std::string>> lists;
  std::vector<std::string> events;  // "status", "list", "clear"
};

// Records, in order, what a conversion through the API tells its host.
class RecordingApiHost : public Host {
 public:
  void ShowStatus(const std::string& text) override { statuses.push_back(text); }
  void Warn(const Warning& warning) override { warnings.push_back(warning); }
  void TableMissing(const std::string& path) override { missingTables.push_back(path); }

  std::vector<std::string> statuses;
  std::vector<Warning> warnings;
  std::vector<std::string> missingTables;
};

#endif  // ACIP_TESTS_SUPPORT_RECORDINGHOST_H_
