// Reports of the glyph engine on the command line.
#include "cli/ConsoleHost.h"

#include <utility>

#include "toolkit/Escape.h"

ConsoleHost::ConsoleHost(std::string input, std::string output, FileReport& report)
    : input(std::move(input)), output(std::move(output)), report(report), lines(this->input) {}

void ConsoleHost::ClusterInNoTable(std::int64_t offset, std::string_view cluster,
                                   std::string_view vowels) {
  written.clear();
  written.push_back('(');
  written.append(cluster);
  written.append(vowels);
  written.push_back(')');
  report.CountNoTable(written);
  if (report.WantsSpots()) {
    report.Warning(lines.Locate(offset), "cluster '" + Escaped(cluster) + "' is in no table");
  }
}
