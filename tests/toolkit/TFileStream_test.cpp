#include "toolkit/TFileStream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "toolkit/FileErrors.h"

namespace {

template <typename Error, typename F>
std::string MessageOf(F f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "<no error>";
}

TEST(TFileStreamTest, OpenAndCreateErrorsNameTheFileAndTheReason) {
  TempDir dir;
  const std::string missing = dir.Path("lama.acp");
  EXPECT_EQ("Cannot open file \"" + missing + "\": No such file or directory",
            MessageOf<EFOpenError>([&] { TFileStream s(missing, kFmOpenReadShared); }));
  EXPECT_EQ("Cannot open file \"" + dir.Path() + "\": Is a directory",
            MessageOf<EFOpenError>([&] { TFileStream s(dir.Path(), kFmOpenReadShared); }));
  const std::string inMissingFolder = dir.Path("no/such/out.rtf");
  EXPECT_EQ("Cannot create file \"" + inMissingFolder + "\": No such file or directory",
            MessageOf<EFCreateError>([&] { TFileStream s(inMissingFolder, kFmCreate); }));
  EXPECT_EQ("Cannot create file \"" + dir.Path() + "\": Is a directory",
            MessageOf<EFCreateError>([&] { TFileStream s(dir.Path(), kFmCreate); }));
  EXPECT_EQ(OpenErrorMessage("x", "y"), "Cannot open file \"x\": y");
}

TEST(TFileStreamTest, CreateEmptiesAnExistingFile) {
  TempDir dir;
  dir.Write("out.rtf", "old content");
  {
    TFileStream out(dir.Path("out.rtf"), kFmCreate);
    out.Write("new", 3);
    out.Close();
  }
  EXPECT_EQ("new", dir.Read("out.rtf"));
}

TEST(TFileStreamTest, WritesAndReadsBackAcrossBlocks) {
  TempDir dir;
  std::string data;
  for (int i = 0; i < 300000; ++i) data.push_back(static_cast<char>(i * 7 + i / 251));
  {
    TFileStream out(dir.Path("f"), kFmCreate);
    out.Write(data.data(), 5);
    out.Write(data.data() + 5, static_cast<std::int64_t>(data.size()) - 5);
    EXPECT_EQ(static_cast<std::int64_t>(data.size()), out.Position());
    out.Close();
  }
  EXPECT_EQ(data, dir.Read("f"));

  TFileStream in(dir.Path("f"), kFmOpenReadShared);
  std::string back(data.size() + 10, '\0');
  EXPECT_EQ(static_cast<std::int64_t>(data.size()),
            in.Read(back.data(), static_cast<std::int64_t>(back.size())));
  back.resize(data.size());
  EXPECT_EQ(data, back);
  unsigned char c;
  EXPECT_FALSE(in.ReadByte(&c));
  EXPECT_EQ(0, in.Read(&c, 1));
}

// Pending shows what a writer holds and has not passed on; Buffered what a
// reader holds and has not read.
TEST(TFileStreamTest, PendingAndBuffered) {
  TempDir dir;
  const std::string block(128 * 1024, 'x');
  {
    TFileStream out(dir.Path("f"), kFmCreate);
    EXPECT_EQ("", out.Buffered());
    out.Write("ab", 2);
    EXPECT_EQ("ab", out.Pending());
    out.Write(block.data(), static_cast<std::int64_t>(block.size()));  // passes on what it held
    EXPECT_LT(out.Pending().size(), block.size() + 2);
    out.Close();
  }
  TFileStream in(dir.Path("f"), kFmOpenReadShared);
  EXPECT_EQ("", in.Pending());
  unsigned char c;
  ASSERT_TRUE(in.ReadByte(&c));
  EXPECT_EQ("b" + block.substr(0, in.Buffered().size() - 1), in.Buffered());
}

// Steps back of a few bytes at every position, block boundaries included,
// read the same bytes again.
TEST(TFileStreamTest, SeekBackAnywhereReadsTheSameBytes) {
  TempDir dir;
  std::string data;
  for (int i = 0; i < 200000; ++i) data.push_back(static_cast<char>((i * 131) % 251));
  dir.Write("f", data);
  TFileStream in(dir.Path("f"), kFmOpenReadShared);
  std::int64_t pos = 0;
  unsigned char c;
  while (in.ReadByte(&c)) {
    ASSERT_EQ(static_cast<unsigned char>(data[pos]), c) << "at " << pos;
    ++pos;
    ASSERT_EQ(pos, in.Position());
    const std::int64_t back = 1 + pos % 4;
    if (pos % 3 == 0 && pos >= back) {
      in.Seek(pos - back);
      for (std::int64_t i = pos - back; i < pos; ++i) {
        ASSERT_TRUE(in.ReadByte(&c));
        ASSERT_EQ(static_cast<unsigned char>(data[i]), c) << "again at " << i;
      }
    }
  }
  EXPECT_EQ(static_cast<std::int64_t>(data.size()), pos);
  in.Seek(3);  // far back, outside the buffer
  ASSERT_TRUE(in.ReadByte(&c));
  EXPECT_EQ(static_cast<unsigned char>(data[3]), c);
}

TEST(TFileStreamTest, AFullDeviceIsAWriteErrorAtClose) {
  TFileStream out("/dev/full", kFmCreate);
  out.Write("abc", 3);
  EXPECT_EQ("Cannot write file \"/dev/full\": No space left on device",
            MessageOf<EWriteError>([&] { out.Close(); }));
}

TEST(TFileStreamTest, AFullDeviceIsAWriteErrorWhenTheBufferFills) {
  TFileStream out("/dev/full", kFmCreate);
  std::string block(1 << 20, 'x');
  EXPECT_THROW(out.Write(block.data(), static_cast<std::int64_t>(block.size())), EWriteError);
}

TEST(TFileStreamTest, DestructorWithoutCloseNeverThrows) {
  {
    TFileStream out("/dev/full", kFmCreate);
    out.Write("abc", 3);
  }
  SUCCEED();
}

TEST(TFileStreamTest, RefusesToCreateTheFileBeingRead) {
  TempDir dir;
  dir.Write("lama.acp", "KA KHA");
  ASSERT_EQ(0, ::link(dir.Path("lama.acp").c_str(), dir.Path("hard.acp").c_str()));
  ASSERT_EQ(0, ::symlink(dir.Path("lama.acp").c_str(), dir.Path("soft.acp").c_str()));
  TFileStream in(dir.Path("lama.acp"), kFmOpenReadShared);
  for (const std::string& name : {dir.Path("lama.acp"), dir.Path() + "/./lama.acp",
                                  dir.Path("hard.acp"), dir.Path("soft.acp")}) {
    SCOPED_TRACE(name);
    EXPECT_EQ("Cannot create file \"" + name + "\": it is the input file",
              MessageOf<EFCreateError>([&] {
                TFileStream out(name, kFmCreate, {{in.Identity(), kSameFileReason}});
              }));
  }
  EXPECT_EQ("KA KHA", dir.Read("lama.acp"));
  TFileStream other(dir.Path("other.rtf"), kFmCreate,
                    {{in.Identity(), kSameFileReason}});  // another file is fine
}

// The files in dir other than those named.
std::vector<std::string> Others(const TempDir& dir, const std::vector<std::string>& known) {
  std::vector<std::string> others;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    const std::string name = e.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
  }
  return others;
}

// A regular output is written as a temporary without a name, which takes
// the output's name only at Close: until then nothing new is in the folder.
TEST(TFileStreamTest, AnOutputReplacesTheEarlierFileOnlyAtClose) {
  TempDir dir;
  dir.Write("out.rtf", "earlier");
  ASSERT_EQ(0, ::chmod(dir.Path("out.rtf").c_str(), 0640));
  {
    TFileStream out(dir.Path("out.rtf"), kFmCreate);
    out.Write("new", 3);
    EXPECT_EQ("earlier", dir.Read("out.rtf"));
    EXPECT_EQ(std::vector<std::string>{}, Others(dir, {"out.rtf"})) << "a temporary's name";
    // Destroyed without Close: a failed run.
  }
  EXPECT_EQ("earlier", dir.Read("out.rtf"));
  EXPECT_EQ(std::vector<std::string>{}, Others(dir, {"out.rtf"}));

  {
    TFileStream out(dir.Path("out.rtf"), kFmCreate);
    out.Write("new", 3);
    out.Close();
  }
  EXPECT_EQ("new", dir.Read("out.rtf"));
  struct stat st;
  ASSERT_EQ(0, ::stat(dir.Path("out.rtf").c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777) << "the mode is kept";
  EXPECT_EQ(std::vector<std::string>{}, Others(dir, {"out.rtf"}));

  {
    TFileStream out(dir.Path("new.rtf"), kFmCreate);
    out.Write("new", 3);
    EXPECT_EQ(std::vector<std::string>{}, Others(dir, {"out.rtf"}));
    out.Close();
  }
  EXPECT_EQ("new", dir.Read("new.rtf"));
  EXPECT_EQ(std::vector<std::string>{}, Others(dir, {"out.rtf", "new.rtf"}));
}

TEST(TFileStreamTest, ASymlinkedOutputWritesItsTargetAndStays) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path("docs"));
  dir.Write("docs/real.rtf", "earlier");
  ASSERT_EQ(0, ::symlink("docs/real.rtf", dir.Path("link.rtf").c_str()));
  ASSERT_EQ(0, ::symlink("docs/new.rtf", dir.Path("dangling.rtf").c_str()));
  for (const char* name : {"link.rtf", "dangling.rtf"}) {
    TFileStream out(dir.Path(name), kFmCreate);
    out.Write(name, static_cast<std::int64_t>(std::strlen(name)));
    out.Close();
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.rtf")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("dangling.rtf")));
  EXPECT_EQ("link.rtf", dir.Read("docs/real.rtf"));
  EXPECT_EQ("dangling.rtf", dir.Read("docs/new.rtf"));
  EXPECT_EQ(std::vector<std::string>{}, Others(dir, {"docs", "link.rtf", "dangling.rtf"}));
}

// Files that are not regular are written directly, as they always were.
TEST(TFileStreamTest, DevicesAndFifosAreWrittenDirectly) {
  TempDir dir;
  ASSERT_EQ(0, ::mkfifo(dir.Path("fifo").c_str(), 0600));
  const int reader = ::open(dir.Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_LE(0, reader);
  {
    TFileStream out(dir.Path("fifo"), kFmCreate);
    out.Write("abc", 3);
    out.Close();
  }
  char got[4] = {};
  EXPECT_EQ(3, ::read(reader, got, sizeof got));
  EXPECT_STREQ("abc", got);
  ::close(reader);
  TFileStream null("/dev/null", kFmCreate);
  null.Write("abc", 3);
  null.Close();
  EXPECT_EQ(std::vector<std::string>{}, Others(dir, {"fifo"}));
}

}  // namespace
