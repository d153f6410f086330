// Standard input and output as files: the engine looks back in its input,
// and -W reads the input a second time for line numbers, so standard input
// and other inputs that cannot be read twice (pipes, devices) are first
// copied into a temporary folder; standard output's document is written
// there and copied out once it is complete.
#ifndef ACIP_CLI_STANDARDSTREAMS_H_
#define ACIP_CLI_STANDARDSTREAMS_H_

#include <map>
#include <mutex>
#include <string>

// How messages name the two streams.
inline constexpr const char* kStandardInputName = "<stdin>";
inline constexpr const char* kStandardOutputName = "<stdout>";

class StandardStreams {
 public:
  // Makes the temporary folder at once when standard output is used.
  // Throws EFCreateError when it cannot be made.
  explicit StandardStreams(bool output);
  // Removes the temporary folder and what it holds.
  ~StandardStreams();

  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;

  // True when name must be copied before it is converted: standard input
  // ("-"), or a file that exists and is not a regular file.
  static bool MustSpool(const std::string& name);

  // Copies the whole of the input name ("-": standard input) into a file of
  // its own in the temporary folder; returns that file's path. Safe to call
  // from several threads. Throws EFOpenError or EReadError naming the input
  // (<stdin> for standard input), or EFCreateError or EWriteError.
  std::string Spool(const std::string& name);

  // The file standard output's document is to be written to; "" when
  // standard output is not used.
  const std::string& OutputPath() const { return outputPath; }

  // Copies the document at OutputPath() to standard output.
  // Throws EFOpenError, EReadError, or EWriteError naming <stdout>.
  void DeliverOutput();

  // Removes the temporary folder and its files at once, for a signal that
  // ends the program. Async-signal-safe; REQUIRES: at most one object.
  static void RemoveNow();

  // The name messages give path: the input or stream a temporary stands in
  // for, else path itself. Safe to call from several threads.
  std::string Shown(const std::string& path) const;

 private:
  // REQUIRES: mutex held.
  void MakeFolder();

  mutable std::mutex mutex;  // guards what follows
  std::string folder;        // "" until needed
  std::string outputPath;
  int spools = 0;
  std::map<std::string, std::string> shownNames;  // temporary path -> shown name
};

#endif  // ACIP_CLI_STANDARDSTREAMS_H_
