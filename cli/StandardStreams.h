// Standard input and output as files: the engine looks back in its input and
// writes its output by name, so standard input is first copied into a
// temporary folder, and standard output's document is written there and
// copied out once it is complete.
#ifndef ACIP_CLI_STANDARDSTREAMS_H_
#define ACIP_CLI_STANDARDSTREAMS_H_

#include <string>

// How messages name the two streams.
inline constexpr const char* kStandardInputName = "<stdin>";
inline constexpr const char* kStandardOutputName = "<stdout>";

class StandardStreams {
 public:
  // Makes the temporary folder when either stream is used.
  // Throws EFCreateError when it cannot be made.
  StandardStreams(bool input, bool output);
  // Removes the temporary folder and what it holds.
  ~StandardStreams();

  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;

  // Copies the whole of standard input into InputPath().
  // Throws EReadError naming <stdin>, or EFCreateError or EWriteError.
  void SpoolInput();

  // The file standing in for standard input; "" when it is not used.
  const std::string& InputPath() const { return inputPath; }

  // The file standard output's document is to be written to; "" when it is
  // not used.
  const std::string& OutputPath() const { return outputPath; }

  // Copies the document at OutputPath() to standard output.
  // Throws EFOpenError, EReadError, or EWriteError naming <stdout>.
  void DeliverOutput();

  // The name messages give path: one of the streams for their stand-ins,
  // else path itself.
  std::string Shown(const std::string& path) const;

 private:
  std::string folder;  // "" when neither stream is used
  std::string inputPath;
  std::string outputPath;
};

#endif  // ACIP_CLI_STANDARDSTREAMS_H_
