// Runs acip2rtf in a child process and checks its results.
#include "tests/support/ProgramRun.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sstream>

#include "tests/support/Documents.h"
#include "tests/support/TempDir.h"
#include "toolkit/Progress.h"

namespace {

constexpr const char* kFontsVariable = "ACIP_LTIBETAN_FONTS";

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A line of acip2rtf's own that reports an error: not a warning, and not a
// file's summary of clusters in no table or of warnings.
bool IsErrorLine(const std::string& line) {
  return line.rfind("acip2rtf:", 0) == 0 && line.rfind("acip2rtf: warning: ", 0) != 0 &&
         line.rfind("acip2rtf: note: ", 0) != 0 &&
         line.find(" in no table: ") == std::string::npos && !line.ends_with("; --warn lists them");
}

::testing::AssertionResult Show(::testing::AssertionResult result, const ProgramResult& r) {
  return result << "\n  exit code " << r.status << "\n  stderr:\n" << r.err;
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::string& cwd,
                         const std::vector<std::string>& args, const RunSetup& setup) {
  TempDir capture;
  const std::string inPath = setup.input.empty() ? "/dev/null" : capture.Write("in", setup.input);
  const std::string outPath = capture.Path("out");
  const std::string errPath = capture.Path("err");
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int terminal = -1;
  int terminalSide = -1;
  if (setup.terminal) {
    struct termios raw;
    ::cfmakeraw(&raw);
    if (::openpty(&terminal, &terminalSide, nullptr, &raw, nullptr) != 0) return ProgramResult{};
  }
  int pipeFds[2] = {-1, -1};
  if (setup.closeOutputAfter >= 0 && ::pipe(pipeFds) != 0) return ProgramResult{};
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (setup.terminal) ::close(terminal);
    for (const std::string& setting : setup.environment) {
      const std::size_t equals = setting.find('=');
      if (equals == std::string::npos) {
        ::unsetenv(setting.c_str());
      } else {
        ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
      }
    }
    if (setup.fileSizeLimit >= 0) {
      // Writes past the limit then fail with EFBIG instead of killing the child.
      const rlim_t limit = static_cast<rlim_t>(setup.fileSizeLimit);
      const struct rlimit rl = {limit, limit};
      if (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &rl) != 0)
        ::_exit(122);
    }
    int in = ::open(inPath.c_str(), O_RDONLY);
    int out = setup.closeOutputAfter >= 0
                  ? pipeFds[1]
                  : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err =
        setup.terminal ? terminalSide : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || ::chdir(cwd.c_str()) != 0) ::_exit(120);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (pipeFds[0] >= 0) ::close(pipeFds[0]);
    ::execv(program.c_str(), argv.data());
    ::_exit(121);
  }
  ProgramResult r;
  if (setup.closeOutputAfter >= 0) {
    ::close(pipeFds[1]);
    char block[4096];
    long long taken = 0;
    while (taken < setup.closeOutputAfter) {
      const ssize_t n = ::read(pipeFds[0], block, sizeof block);
      if (n <= 0) break;
      r.out.append(block, static_cast<std::size_t>(n));
      taken += n;
    }
    ::close(pipeFds[0]);
  }
  if (setup.terminal) {
    ::close(terminalSide);
    // Read as the child writes, or a full terminal would stop it; the end
    // is an error (EIO) once the child has closed its side.
    char buffer[4096];
    for (ssize_t n;
         (n = ::read(terminal, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);) {
      if (n > 0) r.err.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(terminal);
  }
  int wstatus = 0;
  if (pid < 0 || ::waitpid(pid, &wstatus, 0) != pid) return r;
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  if (setup.closeOutputAfter < 0) r.out = ReadFileBytes(outPath);
  if (!setup.terminal) r.err = ReadFileBytes(errPath);
  return r;
}

ProgramResult RunAcip2rtf(const std::string& cwd, const std::vector<std::string>& args,
                          const RunSetup& setup) {
  RunSetup withFonts = setup;
  const bool fontsSaid =
      std::any_of(setup.environment.begin(), setup.environment.end(),
                  [](const std::string& e) { return e.rfind(kFontsVariable, 0) == 0; });
  if (!fontsSaid) withFonts.environment.push_back(std::string(kFontsVariable) + "=installed");
  return RunProgram(ACIP2RTF_PATH, cwd, args, withFonts);
}

std::vector<std::string> ScreenOf(const std::string& text) {
  std::vector<std::string> lines(1);
  std::size_t column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string& line = lines.back();
    if (text.compare(i, 3, "\x1b[K") == 0) {
      line.resize(column);
      i += 2;
    } else if (text[i] == '\r') {
      column = 0;
    } else if (text[i] == '\n') {
      lines.emplace_back();
      column = 0;
    } else {
      if (column < line.size()) {
        line[column] = text[i];
      } else {
        line.push_back(text[i]);
      }
      ++column;
    }
  }
  return lines;
}

::testing::AssertionResult FailedWith(const ProgramResult& r, const std::string& message) {
  if (r.status != 1) return Show(::testing::AssertionFailure() << "exit code is not 1", r);
  const std::vector<std::string> lines = LinesOf(r.err);
  if (lines.empty() || lines.back() != "acip2rtf: " + message) {
    return Show(::testing::AssertionFailure() << "last line is not acip2rtf: " << message, r);
  }
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (IsErrorLine(lines[i])) {
      return Show(::testing::AssertionFailure() << "more than one error line", r);
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Succeeded(const ProgramResult& r, long long inputSize) {
  if (r.status != 0) return Show(::testing::AssertionFailure() << "exit code is not 0", r);
  const std::vector<std::string> lines = LinesOf(r.err);
  for (const auto& line : lines) {
    if (IsErrorLine(line)) {
      return Show(::testing::AssertionFailure() << "an error line", r);
    }
  }
  // Reads past the end repeat the text with a higher count; the first counts the input.
  const std::string end = ConvertedText(inputSize);
  const std::string endStart = end.substr(0, end.find(':') + 2);
  for (const auto& line : lines) {
    if (line.rfind(endStart, 0) != 0) continue;
    if (line == end) return ::testing::AssertionSuccess();
    break;
  }
  return Show(::testing::AssertionFailure() << "the first end-of-input text is not " << end, r);
}

::testing::AssertionResult Unchanged(const std::string& path, const std::string& bytes) {
  const std::string now = ReadFileBytes(path);
  if (now == bytes) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << path << " changed: " << now.size() << " bytes, was " << bytes.size();
}

::testing::AssertionResult WholeDocument(const std::string& doc) {
  const std::string fault = DocumentFault(doc, true);
  if (fault.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fault;
}
