// POSIX file stream with a block buffer that keeps a short history for step-backs.
#include "toolkit/TFileStream.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>

#include "toolkit/FileErrors.h"
#include "toolkit/Sink.h"
#include "toolkit/Source.h"

namespace {

// Bytes kept before the block on a refill, so that stepping back a few
// bytes across a block boundary needs no system call.
constexpr std::int64_t kKeep = 64;

// The temporary's name: "." + the file's name (cut to this length) + "." +
// random letters, in the file's folder.
constexpr std::size_t kLongestTemporaryBase = 200;
constexpr int kTemporaryLetters = 8;
constexpr int kTemporaryAttempts = 100;

// Symlinks followed before giving up, as the system does.
constexpr int kMostLinks = 40;

// The named files of outputs being written, for RemoveTemporaries. A slot
// is free; claimed, its path being written; creating, its file being made
// (by a thread whose signals are blocked); or held, its file there. A file
// that finds no free slot is only not removed by a signal.
enum SlotState : int { kFree, kClaimed, kCreating, kHeld };
struct TemporarySlot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
constexpr int kTemporarySlots = 64;
TemporarySlot temporarySlots[kTemporarySlots];
static_assert(std::atomic<int>::is_always_lock_free, "used by a signal handler");

// The signals that remove the temporaries; blocked while one is made.
sigset_t removingSignals;
std::atomic<bool> removingSignalsSet{false};

// Blocks the signals that remove temporaries in this thread while it lives,
// so that a named file is made and entered, or renamed and let go, whole.
class SignalsHeld {
 public:
  SignalsHeld() {
    if (removingSignalsSet.load())
      held = ::pthread_sigmask(SIG_BLOCK, &removingSignals, &before) == 0;
  }
  ~SignalsHeld() {
    if (held) ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before;
  bool held = false;
};

// Writes of WriteUnbroken under way, and whether a signal is ending the
// program: a handler waits for the writes, and none starts after it.
std::atomic<int> unbrokenWrites{0};
std::atomic<bool> signalEnding{false};
// A write blocked on a full pipe nobody reads is not waited for longer.
constexpr int kUnbrokenWaitSteps = 1000;
constexpr long kUnbrokenWaitStepNs = 1000 * 1000;

// Claims a slot for path, its file about to be made; -1 when none is free.
// REQUIRES: a SignalsHeld in this thread until the slot is held or freed.
int ClaimSlot(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kTemporarySlots; ++i) {
    int expected = kFree;
    if (temporarySlots[i].state.compare_exchange_strong(expected, kClaimed)) {
      std::memcpy(temporarySlots[i].path, path.c_str(), path.size() + 1);
      temporarySlots[i].state.store(kCreating);
      return i;
    }
  }
  return -1;
}

// The file of slot exists (made) or was not made.
void SlotMade(int slot, bool made) {
  if (slot >= 0) temporarySlots[slot].state.store(made ? kHeld : kFree);
}

void ReleaseSlot(int slot) {
  if (slot >= 0) temporarySlots[slot].state.store(kFree);
}

// A hidden name beside the file replaced: "." + its name (cut) + "." +
// random letters.
std::string TemporaryName(const std::string& replaced) {
  const std::size_t slash = replaced.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : replaced.substr(0, slash + 1);
  const std::string base = replaced.substr(slash == std::string::npos ? 0 : slash + 1);
  thread_local std::mt19937_64 random(std::random_device{}() ^
                                      static_cast<std::uint64_t>(::getpid()));
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = folder + "." + base.substr(0, kLongestTemporaryBase) + ".";
  for (int i = 0; i < kTemporaryLetters; ++i) name.push_back(kLetters[random() % 62]);
  return name;
}

// The folder of path, as open() takes it.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// Gives the open file fd, which has no name, the name path. False with errno
// when it cannot (EEXIST: path is taken).
bool LinkUnnamed(int fd, const std::string& path) {
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  // Without /proc; allowed to those who may read any file.
  return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

FileIdentity IdentityOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// Follows *path while it names a symlink, so that it ends at the file the
// links lead to (which need not exist). False with *error when a link cannot
// be read or there are too many.
bool FollowLinks(std::string* path, int* error) {
  for (int i = 0; i < kMostLinks; ++i) {
    struct stat st;
    if (::lstat(path->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path->c_str(), link.data(), link.size());
    if (n < 0) {
      *error = errno;
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path->rfind('/');
    if (link.empty() || link[0] == '/' || slash == std::string::npos) {
      *path = link;
    } else {
      *path = path->substr(0, slash + 1) + link;
    }
  }
  *error = ELOOP;
  return false;
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, std::uint16_t mode)
    : TFileStream(fileName, mode, {}) {}

TFileStream::TFileStream(const std::string& name, std::uint16_t mode,
                         const std::vector<ProtectedFile>& mustNotBe)
    : fileName(name), writing(mode == kFmCreate), buffer(new unsigned char[kKeep + kBlock]) {
  RefuseNulInName(fileName);
  struct stat st;
  if (!writing) {
    do fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) throw EFOpenError(fileName, errno);
    if (::fstat(fd, &st) != 0) {
      int error = errno;
      ::close(fd);
      throw EFOpenError(fileName, error);
    }
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      throw EFOpenError(fileName, EISDIR);
    }
    identity = IdentityOf(st);
  } else {
    Create(mustNotBe);
  }
  open = true;
}

TFileStream::TFileStream(Source& source)
    : fileName(source.Name()),
      open(true),
      source(&source),
      identity(source.Identity()),
      buffer(new unsigned char[kKeep + kBlock]) {}

TFileStream::TFileStream(Sink& sink)
    : fileName(sink.Name()),
      open(true),
      writing(true),
      sink(&sink),
      identity(sink.Identity()),
      buffer(new unsigned char[kKeep + kBlock]) {}

void TFileStream::Create(const std::vector<ProtectedFile>& mustNotBe) {
  if (fileName.empty()) throw EFCreateError(fileName, ENOENT);
  struct stat st;
  bool exists = ::stat(fileName.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) throw EFCreateError(fileName, errno);
  if (!exists && fileName.back() == '/') throw EFCreateError(fileName, EISDIR);
  if (exists && S_ISDIR(st.st_mode)) throw EFCreateError(fileName, EISDIR);
  if (exists) {
    for (const ProtectedFile& file : mustNotBe) {
      if (file.identity == IdentityOf(st)) throw EFCreateError(fileName, file.reason);
    }
  }

  std::string resolved = fileName;
  int error = 0;
  if (!FollowLinks(&resolved, &error)) throw EFCreateError(fileName, error);
  struct stat there;
  // A name such as /dev/stdout reaches its file by a link that has no path of
  // its own; such files, and all that are not regular, are written directly.
  const bool replaceable =
      !exists || (S_ISREG(st.st_mode) && ::stat(resolved.c_str(), &there) == 0 &&
                  IdentityOf(there) == IdentityOf(st));
  if (!replaceable) {
    OpenDirectly(mustNotBe);
    return;
  }
  // Replacing a file the user may not write would bypass its permissions.
  if (exists && ::faccessat(AT_FDCWD, resolved.c_str(), W_OK, AT_EACCESS) != 0) {
    throw EFCreateError(fileName, errno);
  }
  CreateTemporary(resolved, exists ? &st : nullptr);
}

void TFileStream::OpenDirectly(const std::vector<ProtectedFile>& mustNotBe) {
  // No O_TRUNC: the same-file test must come before anything is emptied.
  do fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) throw EFCreateError(fileName, errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int error = errno;
    ::close(fd);
    fd = -1;
    throw EFCreateError(fileName, error);
  }
  for (const ProtectedFile& file : mustNotBe) {
    if (file.identity == IdentityOf(st)) {
      ::close(fd);
      fd = -1;
      throw EFCreateError(fileName, file.reason);
    }
  }
  // Devices such as /dev/full cannot be truncated and need not be.
  if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
    int error = errno;
    ::close(fd);
    fd = -1;
    throw EFCreateError(fileName, error);
  }
  identity = IdentityOf(st);
}

void TFileStream::CreateTemporary(const std::string& replaced, const struct stat* existing) {
  target = replaced;
  replacesFile = existing != nullptr;
  // A file with no name until it is complete: nothing is left behind,
  // however the program ends.
  do fd = ::open(FolderOf(replaced).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) CreateNamedTemporary();
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int error = errno;
    Discard();
    throw EFCreateError(fileName, error);
  }
  if (existing != nullptr) {
    // The replacement keeps the file's mode and, where allowed, its owner.
    if ((st.st_uid != existing->st_uid || st.st_gid != existing->st_gid) &&
        ::fchown(fd, existing->st_uid, existing->st_gid) != 0) {
      // Only the owner may give a file away; the document is still written.
    }
    ::fchmod(fd, existing->st_mode & 07777);
  }
  identity = IdentityOf(st);
}

void TFileStream::CreateNamedTemporary() {
  // Where files cannot be made without a name (some file systems), a hidden
  // one, made and entered for RemoveTemporaries with the signals held.
  SignalsHeld held;
  std::string name;
  int slot = -1;
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    name = TemporaryName(target);
    slot = ClaimSlot(name);
    do fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    const int error = errno;
    SlotMade(slot, fd >= 0);
    errno = error;
    if (fd >= 0 || errno != EEXIST) break;
  }
  if (fd < 0) {
    const int error = errno;
    target.clear();
    throw EFCreateError(fileName, error);
  }
  temporary = name;
  temporarySlot = slot;
}

void TFileStream::Discard() {
  open = false;
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
  if (!temporary.empty()) {
    ::unlink(temporary.c_str());
    ReleaseSlot(temporarySlot);
    temporarySlot = -1;
    temporary.clear();
  }
  target.clear();
}

void TFileStream::RemoveTemporaries() {
  for (auto& slot : temporarySlots) {
    int state;
    // A thread that makes or renames a file does so with the signals held,
    // never here: it is done in a moment, and then the file is known to be
    // there or not.
    while ((state = slot.state.load()) == kCreating) {
    }
    if (state == kHeld) ::unlink(slot.path);
  }
}

namespace {

extern "C" void RemoveTemporariesAndDie(int signal) {
  TFileStream::RemoveTemporaries();
  signalEnding.store(true);
  const struct timespec step = {0, kUnbrokenWaitStepNs};
  for (int i = 0; i < kUnbrokenWaitSteps && unbrokenWrites.load() > 0; ++i) {
    ::nanosleep(&step, nullptr);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void TFileStream::RemoveTemporariesOnSignals(std::initializer_list<int> signals) {
  // At the start of a program, before other threads write files.
  if (!removingSignalsSet.load()) sigemptyset(&removingSignals);
  for (int signal : signals) sigaddset(&removingSignals, signal);
  removingSignalsSet.store(true);
  for (int signal : signals) std::signal(signal, RemoveTemporariesAndDie);
}

void TFileStream::WriteUnbroken(std::FILE* stream, const void* data, std::size_t size) {
  const SignalsHeld held;
  ++unbrokenWrites;
  if (!signalEnding.load()) std::fwrite(data, 1, size, stream);
  --unbrokenWrites;
}

TFileStream::~TFileStream() {
  if (fd >= 0 && open && writing && target.empty()) {
    try {
      Flush();
    } catch (const EFileStreamError&) {
      // A destructor must not throw; Close() is where write errors are reported.
    }
  }
  Discard();
}

void TFileStream::ThrowReadError(int error) const { throw EReadError(fileName, error); }

bool TFileStream::Refill() {
  std::int64_t keep = readLength < kKeep ? readLength : kKeep;
  if (keep > 0 && readLength > keep) {
    std::memmove(buffer.get(), buffer.get() + readLength - keep, static_cast<size_t>(keep));
  }
  bufferStart += readLength - keep;
  readIndex = keep;
  readLength = keep;
  std::int64_t n;
  if (source != nullptr) {
    n = source->Read(buffer.get() + keep, kBlock);
  } else {
    do n = ::read(fd, buffer.get() + keep, kBlock);
    while (n < 0 && errno == EINTR);
    if (n < 0) ThrowReadError(errno);
  }
  readLength += n;
  return n > 0;
}

bool TFileStream::RefillAndReadByte(unsigned char* c) {
  if (!open || writing || !Refill()) return false;
  *c = buffer[readIndex++];
  return true;
}

std::int64_t TFileStream::Read(void* data, std::int64_t count) {
  if (!open || writing) return 0;
  auto* out = static_cast<unsigned char*>(data);
  std::int64_t done = 0;
  while (done < count) {
    if (readIndex == readLength && !Refill()) break;
    std::int64_t n = readLength - readIndex;
    if (n > count - done) n = count - done;
    std::memcpy(out + done, buffer.get() + readIndex, static_cast<size_t>(n));
    readIndex += n;
    done += n;
  }
  return done;
}

void TFileStream::WriteSlow(const void* data, std::int64_t count) {
  if (!open || !writing) throw EWriteError(fileName, EBADF);
  const auto* in = static_cast<const unsigned char*>(data);
  while (count > 0) {
    if (writeLength == kBlock) Flush();
    std::int64_t n = kBlock - writeLength;
    if (n > count) n = count;
    std::memcpy(buffer.get() + writeLength, in, static_cast<size_t>(n));
    writeLength += n;
    in += n;
    count -= n;
  }
}

void TFileStream::Flush() {
  PassOn(buffer.get(), writeLength);
  bufferStart += writeLength;
  writeLength = 0;
}

void TFileStream::PassOn(const void* data, std::int64_t count) {
  if (sink != nullptr) {
    if (count > 0) sink->Append(data, count);
    return;
  }
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::int64_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd, bytes + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EWriteError(fileName, errno);
    if (n == 0) throw EWriteError(fileName, "short write");
    done += n;
  }
}

void TFileStream::WriteBlock(const void* data, std::int64_t count) {
  if (!open || !writing) throw EWriteError(fileName, EBADF);
  Flush();
  PassOn(data, count);
  bufferStart += count;
}

std::int64_t TFileStream::SeekSlow(std::int64_t offset) {
  if (!open) return offset;
  if (writing) {
    Flush();
    if (sink != nullptr) {
      if (!sink->CanSeek()) throw EWriteError(fileName, ESPIPE);
      sink->Seek(offset);
      bufferStart = offset;
      return offset;
    }
    if (::lseek(fd, offset, SEEK_SET) < 0) throw EWriteError(fileName, errno);
    bufferStart = offset;
    return offset;
  }
  if (offset >= bufferStart && offset <= bufferStart + readLength) {
    readIndex = offset - bufferStart;
    return offset;
  }
  if (source != nullptr) {
    source->Seek(offset);
  } else if (::lseek(fd, offset, SEEK_SET) < 0) {
    ThrowReadError(errno);
  }
  bufferStart = offset;
  readIndex = 0;
  readLength = 0;
  return offset;
}

bool TFileStream::WritesTemporary() const {
  return sink != nullptr ? sink->CanSeek() : !target.empty();
}

void TFileStream::Close() {
  if (!open) return;
  if (sink != nullptr || source != nullptr) {
    if (writing) Flush();
    open = false;
    return;
  }
  if (writing) {
    try {
      // No fsync, as with gzip and iconv: the rename alone keeps a failed run
      // from touching an earlier output, and waiting for the disk doubled the
      // time of large documents.
      Flush();
      // What a file system reports only at a close, before the file has a
      // name: closing a copy of the descriptor asks for it.
      if (!target.empty() && temporary.empty()) {
        const int copy = ::dup(fd);
        if (copy < 0 || ::close(copy) != 0) throw EWriteError(fileName, errno);
        NameUnnamed();
      }
    } catch (...) {
      Discard();
      throw;
    }
  }
  const int toClose = fd;
  fd = -1;
  open = false;
  if (::close(toClose) != 0 && writing) {
    const int error = errno;
    Discard();
    throw EWriteError(fileName, error);
  }
  if (!temporary.empty()) {
    SignalsHeld held;
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
      const int error = errno;
      Discard();
      throw EWriteError(fileName, error);
    }
    ReleaseSlot(temporarySlot);
    temporarySlot = -1;
    temporary.clear();
  }
  target.clear();
}

void TFileStream::NameUnnamed() {
  // A new file takes its name at once; one that replaces a file gets a
  // hidden name first, which the rename in Close gives up, as the named
  // temporary's is.
  if (!replacesFile) {
    if (LinkUnnamed(fd, target)) {
      target.clear();
      return;
    }
    if (errno != EEXIST) throw EWriteError(fileName, errno);
  }
  SignalsHeld held;
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    const std::string name = TemporaryName(target);
    const int slot = ClaimSlot(name);
    const bool linked = LinkUnnamed(fd, name);
    const int error = errno;
    SlotMade(slot, linked);
    if (linked) {
      temporary = name;
      temporarySlot = slot;
      return;
    }
    if (error != EEXIST) throw EWriteError(fileName, error);
  }
  throw EWriteError(fileName, EEXIST);
}
