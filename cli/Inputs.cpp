// Listing the inputs: files as named, folders by the extensions of their
// texts.
#include "cli/Inputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "api/Convert.h"
#include "toolkit/Ascii.h"
#include "toolkit/Escape.h"

namespace {

namespace fs = std::filesystem;

bool EndsWithAny(const std::string& lowerName, const std::vector<std::string>& extensions) {
  return std::any_of(extensions.begin(), extensions.end(), [&](const std::string& e) {
    return lowerName.size() > e.size() && lowerName.ends_with(e);
  });
}

class Lister {
 public:
  explicit Lister(const Options& options) : options(options) {
    textExtensions = options.extensions;
    textExtensions.insert(textExtensions.end(), std::begin(kAcipExtensions),
                          std::end(kAcipExtensions));
    if (options.outputDir) {
      struct stat st;
      if (::stat(options.outputDir->c_str(), &st) == 0) {
        outputFolder = {st.st_dev, st.st_ino};
        outputFolderExists = true;
      }
    }
  }

  InputPlan Plan() {
    for (const std::string& input : options.inputs) {
      given = input;
      Add(input);
    }
    KeepFolderNamesOnCollision();
    return std::move(plan);
  }

 private:
  void Add(const std::string& input) {
    // Only the part before a NUL would reach the system: another file.
    for (const std::string& name : {input, OutputFor(options, input)}) {
      if (name.find('\0') != std::string::npos) {
        plan.files.push_back({input, "", NameErrorMessage(name), "", ""});
        return;
      }
    }
    if (input == kStandardStream) {
      plan.files.push_back({input, OutputFor(options, input), "", "", ""});
      return;
    }
    struct stat st;
    if (::stat(input.c_str(), &st) != 0) {
      Failed(input, errno);
      return;
    }
    if (S_ISDIR(st.st_mode)) {
      plan.folderGiven = true;
      const std::size_t before = plan.files.size();
      skipped = {};
      ListFolder(input, fs::path());
      if (plan.files.size() != before) {
        if (std::string note = SkippedNote(input); !note.empty()) {
          plan.files.push_back({"", "", "", "", std::move(note)});
        }
      } else {
        std::string extensions;
        for (const auto& e : options.extensions) extensions += " " + e;
        plan.files.push_back({"", "", "",
                              "warning: no text in folder " + QuotedName(input) + " (" +
                                  extensions.substr(1) +
                                  (options.recursive ? "" : "; -r searches its folders") + ")",
                              ""});
      }
      return;
    }
    if (S_ISREG(st.st_mode)) {
      // Opening a pipe or a device could block or take its data; a regular
      // file can be tried.
      const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        Failed(input, errno);
        return;
      }
      ::close(fd);
    }
    AddPlaced(input, fs::path());
  }

  // An entry whose output --output-dir names: the input given it came from
  // and its path below that.
  struct Placed {
    std::size_t entry;
    std::string given;
    fs::path relative;
  };

  void AddPlaced(const std::string& input, const fs::path& relative) {
    if (options.outputDir) placed.push_back({plan.files.size(), given, relative});
    plan.files.push_back({input, OutputFor(options, input, relative.string()), "", "", ""});
  }

  // The name of the folder an input given is or is in: "coll" of "coll/",
  // of "../coll" and of "coll/a.acp".
  static fs::path FolderName(const std::string& given, bool isFolder) {
    fs::path path = fs::path(given).lexically_normal();
    if (!isFolder) path = path.parent_path();
    if (path.filename().empty()) path = path.parent_path();
    if (path.empty() || path.filename() == "." || path.filename() == "..") {
      std::error_code error;
      const fs::path absolute = fs::weakly_canonical(path.empty() ? "." : path, error);
      if (!error) path = absolute;
    }
    return path.filename();
  }

  // Inputs of several folders into one --output-dir whose files would be
  // written to one name (coll/a.acp and pycoll/a.acp both into DIR/a.acp.rtf)
  // each keep the name of their folder: DIR/coll/a.acp.rtf.
  void KeepFolderNamesOnCollision() {
    if (placed.size() < 2) return;
    std::set<std::string> outputs;
    bool collide = false;
    for (const Placed& p : placed) {
      collide = !outputs.insert(plan.files[p.entry].output).second || collide;
    }
    if (!collide) return;
    for (const Placed& p : placed) {
      PlannedFile& file = plan.files[p.entry];
      const bool fromFolder = p.given != file.input;
      const fs::path relative = FolderName(p.given, fromFolder) /
                                (fromFolder ? p.relative : fs::path(file.input).filename());
      file.output = OutputFor(options, file.input, relative.string());
    }
  }

  // What a folder had beside its texts and outputs, and was left alone.
  struct SkippedCounts {
    std::size_t others = 0;   // files of other extensions
    std::size_t folders = 0;  // folders not searched, without -r
  };

  // "note: folder F: skipped 2 other files (not .acp ...), 1 folder (-r
  // searches it)"; "" when nothing was skipped.
  std::string SkippedNote(const std::string& folder) const {
    std::string parts;
    const auto add = [&](std::size_t n, const char* one, const char* many, std::string why) {
      if (n == 0) return;
      parts += (parts.empty() ? "" : ", ") + std::to_string(n) + " " + (n == 1 ? one : many) + why;
    };
    std::string extensions;
    for (const auto& e : options.extensions) extensions += " " + e;
    add(skipped.others, "other file", "other files", " (not" + extensions + ")");
    add(skipped.folders, "folder", "folders",
        skipped.folders == 1 ? " (-r searches it)" : " (-r searches them)");
    if (parts.empty()) return "";
    return "note: folder " + QuotedName(folder) + ": skipped " + parts;
  }

  // A warning in the place of a file of a folder that is no text.
  void Skipped(const std::string& path, const std::string& reason) {
    plan.files.push_back({"", "", "", "warning: skipped " + QuotedName(path) + ": " + reason, ""});
  }

  void Failed(const std::string& input, int error) {
    plan.files.push_back({input, "", OpenErrorMessage(input, std::strerror(error)), "", ""});
  }

  // Adds the texts of root/below in the order of their names, and with -r
  // those of its folders where their names fall.
  void ListFolder(const fs::path& root, const fs::path& below) {
    const fs::path folder = below.empty() ? root : root / below;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
      Failed(folder.string(), error.value());
      return;
    }
    std::vector<std::string> names;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
      if (error) break;
      names.push_back(entries->path().filename().string());
    }
    if (error) {
      Failed(folder.string(), error.value());
      return;
    }
    std::sort(names.begin(), names.end());
    const std::set<std::string> here(names.begin(), names.end());
    for (const std::string& name : names) {
      if (name[0] == '.') continue;  // hidden, also our own temporaries
      const fs::path path = folder / name;
      const bool text =
          EndsWithAny(AsciiLower(name), options.extensions) && !IsOutputName(name, here);
      struct stat st;
      if (::stat(path.c_str(), &st) != 0) {
        // Only a name of a text is this run's business: a link that leads
        // nowhere is said, anything else is a file that cannot be read.
        const int error = errno;
        if (!text) continue;
        if (error == ENOENT) {
          Skipped(path.string(), "a link that leads nowhere");
        } else {
          Failed(path.string(), error);
        }
        continue;
      }
      if (S_ISDIR(st.st_mode)) {
        if (options.recursive && !IsOutputFolder(st) && !IsLinkedFolder(path)) {
          ListFolder(root, below / name);
        } else if (!options.recursive) {
          ++skipped.folders;
        }
        continue;
      }
      if (!text) {
        // Outputs of this program are no news: only others are counted.
        if (!IsOutputName(name, here)) ++skipped.others;
        continue;
      }
      // A pipe would wait for a writer, a device such as /dev/zero never end.
      if (!S_ISREG(st.st_mode)) {
        Skipped(path.string(), kNotRegularReason);
        continue;
      }
      AddPlaced(path.string(), below / name);
    }
  }

  // A name an output of this program gets: a format's extension after the
  // name of a text, or of a file beside it (an earlier run's input).
  bool IsOutputName(const std::string& name, const std::set<std::string>& here) const {
    const std::string lower = AsciiLower(name);
    for (const auto& f : kFormats) {
      const std::string extension(f.extension);
      if (lower.size() <= extension.size() || !lower.ends_with(extension)) continue;
      const std::size_t stem = name.size() - extension.size();
      if (EndsWithAny(lower.substr(0, stem), textExtensions) || here.count(name.substr(0, stem))) {
        return true;
      }
    }
    return false;
  }

  bool IsOutputFolder(const struct stat& st) const {
    return outputFolderExists && st.st_dev == outputFolder.first &&
           st.st_ino == outputFolder.second;
  }

  // A link to a folder is not followed: it could lead back up the tree.
  static bool IsLinkedFolder(const fs::path& path) {
    std::error_code ignored;
    return fs::is_symlink(path, ignored);
  }

  const Options& options;
  std::vector<std::string> textExtensions;  // of --ext and the ACIP ones
  std::pair<dev_t, ino_t> outputFolder{};
  bool outputFolderExists = false;
  InputPlan plan;
  SkippedCounts skipped;  // of the folder given being listed
  std::string given;      // the input being listed
  std::vector<Placed> placed;
};

}  // namespace

InputPlan PlanInputs(const Options& options) { return Lister(options).Plan(); }
