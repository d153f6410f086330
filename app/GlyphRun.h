// The glyph engine's host operations for the window's own converter, whose
// tables and state last from run to run: the pane's operations go to the
// window's thread, the rest to the run's host.
#ifndef ACIP_APP_GLYPHRUN_H_
#define ACIP_APP_GLYPHRUN_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "app/RunHost.h"
#include "convert/ConverterHost.h"

class GlyphRun : public ConverterHost {
 public:
  // *run must outlive the adapter.
  GlyphRun(RunHost& run, std::string input, std::string output)
      : run(run), input(std::move(input)), output(std::move(output)) {}

  std::string InputFileName() override { return input; }
  std::string OutputFileName() override { return output; }
  void ShowStatus(const std::string& text) override { run.ShowStatus(text); }
  void TableMissing(const std::string& path) override { run.TableMissing(path); }
  void ClearOutputPane() override;
  void ShowList(const TStringList& list) override;
  void ClusterInNoTable(std::int64_t offset, std::int64_t length, std::string_view cluster,
                        std::string_view vowels) override;

 private:
  RunHost& run;
  const std::string input;
  const std::string output;
};

#endif  // ACIP_APP_GLYPHRUN_H_
