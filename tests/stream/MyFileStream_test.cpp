/*
 * Checks a file stream that reads or writes byte by byte and reports its progress to a status
 * recorder. The reading tests tie together position, character count, end flag and status texts,
 * through plain reads, steps back, skips and second looks at earlier bytes. The writing tests
 * follow the last glyph written, which formatting text leaves alone, and compare the file's bytes
 * after Close.
 */
#include "stream/MyFileStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "tests/support/StatusRecorder.h"
#include "tests/support/TempDir.h"

namespace {

// n is the count before the read that met the end, so an empty file gives 0.
std::string End(int n) { return "Converted input file: " + std::to_string(n) + " characters"; }
std::string Progress(int n) {
  return "Convert input file: " + std::to_string(n) + " characters converted.";
}

TEST(MyFileStreamTest, EmptyInput) {
  TempDir dir;
  StatusRecorder r;
  MyFileStream in(dir.Write("e", ""), kFmOpenReadShared, &r);
  // The end flag is set by a read that finds no byte, not by reaching the last one, so even an
  // empty file starts without it.
  EXPECT_FALSE(in.AtEnd());
  EXPECT_EQ(0, in.ReadChar());
  EXPECT_TRUE(in.AtEnd());
  // The read that met the end is counted too: 1 here, while the status text says 0.
  EXPECT_EQ(1, in.CharCount());
  EXPECT_EQ(std::vector<std::string>{End(0)}, r.statuses);
}

TEST(MyFileStreamTest, ProgressEvery2000BytesAndEndMessages) {
  TempDir dir;
  StatusRecorder r;
  MyFileStream in(dir.Write("f", std::string(2000, 'K')), kFmOpenReadShared, &r);
  for (int i = 0; i < 1999; ++i) EXPECT_EQ('K', in.ReadChar());
  EXPECT_TRUE(r.statuses.empty());
  in.ReadChar();
  EXPECT_EQ(std::vector<std::string>{Progress(2000)}, r.statuses);
  // Stepping back over the 2000th byte and reading it again shows nothing new.
  in.SetPos(in.GetPos() - 1);
  EXPECT_EQ('K', in.ReadChar());
  EXPECT_EQ(1u, r.statuses.size());
  EXPECT_EQ(0, in.ReadChar());
  // Each read at the end counts one more and reports again, hence End(2000) and then End(2001).
  EXPECT_EQ(0, in.ReadChar());
  EXPECT_EQ((std::vector<std::string>{Progress(2000), End(2000), End(2001)}), r.statuses);
}

TEST(MyFileStreamTest, ProgressIsShownOncePerMultipleHoweverOftenItStepsBack) {
  TempDir dir;
  StatusRecorder r;
  MyFileStream in(dir.Write("f", std::string(6001, '.')), kFmOpenReadShared, &r);
  // Each round reads two bytes and steps back one, so it gains one byte and passes each multiple
  // of 2000 twice. The last round reads byte 6001 and then meets the end, which gives the single
  // end text.
  while (!in.AtEnd()) {
    in.ReadChar();
    in.ReadChar();
    if (!in.AtEnd()) in.SetPos(in.GetPos() - 1);
  }
  EXPECT_EQ((std::vector<std::string>{Progress(2000), Progress(4000), Progress(6000), End(6001)}),
            r.statuses);
}

TEST(MyFileStreamTest, EndFlagSurvivesRepositioning) {
  TempDir dir;
  MyFileStream in(dir.Write("f", "AB"), kFmOpenReadShared, nullptr);
  in.ReadChar();
  in.ReadChar();
  EXPECT_EQ(2, in.GetPos());
  in.ReadChar();
  ASSERT_TRUE(in.AtEnd());
  // Going back resets the count with the position, so one read later both are 1, but the end flag
  // stays set. A loop on AtEnd would therefore not read the file again.
  in.SetPos(0);
  EXPECT_EQ('A', in.ReadChar());
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(1, in.GetPos());
  EXPECT_EQ(1, in.CharCount());
}

// Reading a byte again, in the block in hand or far behind it, moves nothing.
TEST(MyFileStreamTest, ReReadAtLeavesPositionAndCounters) {
  TempDir dir;
  std::string data;
  // 37 and 253 share no factor, so a value comes back only after 253 bytes, and a read a few bytes
  // off would show.
  for (int i = 0; i < 300000; ++i) data.push_back(static_cast<char>((i * 37) % 253));
  StatusRecorder r;
  MyFileStream in(dir.Write("f", data), kFmOpenReadShared, &r);
  for (std::int64_t stop : {1, 2, 131072, 131073, 131200, 262150, 300000}) {
    while (in.GetPos() < stop) in.ReadChar();
    for (std::int64_t back : {1, 2, 3, 4, 63, 64, 65, 1000, 131073}) {
      if (back > stop) continue;
      SCOPED_TRACE(std::to_string(stop) + " less " + std::to_string(back));
      const std::size_t texts = r.statuses.size();
      // The cast matters where char is signed: the data goes up to 252, and ReReadAt gives bytes
      // as non-negative values.
      EXPECT_EQ(static_cast<unsigned char>(data[stop - back]), in.ReReadAt(stop - back));
      EXPECT_EQ(stop, in.GetPos());
      EXPECT_EQ(stop, in.CharCount());
      EXPECT_EQ(texts, r.statuses.size());
    }
  }
  EXPECT_EQ(150u, r.statuses.size());  // one progress text per 2000 bytes, no more
}

// Skipping bytes shows what reading them would: each progress text once.
TEST(MyFileStreamTest, SkipIsReadsOfBytesInHand) {
  TempDir dir;
  StatusRecorder r;
  MyFileStream in(dir.Write("f", std::string(6001, 'K')), kFmOpenReadShared, &r);
  in.ReadChar();
  // Skip passes only over bytes already in hand, so the test first makes sure that 4500 of them
  // are there.
  ASSERT_GE(in.Ahead().size(), 4500u);
  in.Skip(4500);  // past 2000 and 4000
  EXPECT_EQ(4501, in.GetPos());
  EXPECT_EQ(4501, in.CharCount());
  EXPECT_EQ((std::vector<std::string>{Progress(2000), Progress(4000)}), r.statuses);
  in.SetPos(3999);
  in.Skip(1);  // 4000 again: no text
  EXPECT_EQ(2u, r.statuses.size());
  // This reaches the file's last byte, yet no end text appears until a read finds nothing.
  in.Skip(static_cast<std::int64_t>(in.Ahead().size()));
  EXPECT_EQ(6001, in.GetPos());
  EXPECT_EQ((std::vector<std::string>{Progress(2000), Progress(4000), Progress(6000)}), r.statuses);
  in.ReadChar();
  EXPECT_TRUE(in.AtEnd());
}

// The read span covers every byte read again, looked back at or read ahead.
TEST(MyFileStreamTest, ReadSpan) {
  TempDir dir;
  MyFileStream in(dir.Write("f", "0123456789"), kFmOpenReadShared, nullptr);
  for (int i = 0; i < 5; ++i) in.ReadChar();
  in.StartSpan();
  EXPECT_EQ(5, in.SpanLow());
  EXPECT_EQ(5, in.SpanHigh());
  in.ReadChar();
  in.ReadChar();
  // Stepping back to 6 leaves the high mark at 7, the end of the furthest byte read.
  in.SetPos(6);
  EXPECT_EQ(5, in.SpanLow());
  EXPECT_EQ(7, in.SpanHigh());
  // Looking back at offset 3 widens the span downwards, from 5 to 3, without moving the high mark.
  EXPECT_EQ('3', in.ReReadAt(3));
  EXPECT_EQ(3, in.SpanLow());
  EXPECT_EQ(7, in.SpanHigh());
  in.StopSpan();
  in.SetPos(1);
  EXPECT_EQ(3, in.SpanLow());
}

// WriteAgain writes what earlier writes wrote, with the lastChar they left.
TEST(MyFileStreamTest, WriteAgain) {
  TempDir dir;
  {
    MyFileStream out(dir.Path("o"), kFmCreate, nullptr);
    out.WriteGlyphs("ab");
    out.WriteText("}{\\f42\\fs48 ");
    out.WriteChar('d');
    // The last glyph is passed in because the bytes end in formatting text, from which it could
    // not be read off.
    out.WriteAgain("ab}{\\f42\\fs48 ", 'b');
    EXPECT_EQ('b', out.LastChar());
    out.Close();
  }
  EXPECT_EQ("ab}{\\f42\\fs48 dab}{\\f42\\fs48 ", dir.Read("o"));
}

// Bytes put in the room of the output's block are written once counted, and
// only as many as counted; a reading stream has no room.
TEST(MyFileStreamTest, WroteAgainInRoom) {
  TempDir dir;
  dir.Write("i", "x");
  EXPECT_TRUE(MyFileStream(dir.Path("i"), kFmOpenReadShared, nullptr).Room().empty());
  {
    MyFileStream out(dir.Path("o"), kFmCreate, nullptr);
    out.WriteChar('d');
    std::span<char> room = out.Room();
    ASSERT_GE(room.size(), 4u);
    // Four bytes are put in the room but three are counted, so the 'e' written next takes the
    // place of the 'd'.
    std::memcpy(room.data(), "abcd", 4);
    out.WroteAgain(3, 'b');
    EXPECT_EQ('b', out.LastChar());
    EXPECT_EQ(4, out.GetPos());
    out.WriteChar('e');
    out.Close();
  }
  EXPECT_EQ("dabce", dir.Read("o"));
}

TEST(MyFileStreamTest, WritesAndLastChar) {
  TempDir dir;
  {
    MyFileStream out(dir.Path("o"), kFmCreate, nullptr);
    out.WriteChar('k');
    out.WriteText("}{\\f42\\fs48 ");
    EXPECT_EQ('k', out.LastChar());
    // A zero changes the last character but puts no byte in the file, as the comparison at the end
    // shows.
    out.WriteChar(0);
    EXPECT_EQ(0, out.LastChar());
    out.WriteGlyphs("abc");
    EXPECT_EQ('c', out.LastChar());
    out.WriteGlyphs("");
    EXPECT_EQ('c', out.LastChar());
    out.WriteGlyphs("\xe9");
    EXPECT_EQ(0xE9, out.LastChar());
    out.Close();
  }
  EXPECT_EQ("k}{\\f42\\fs48 abc\xe9", dir.Read("o"));
}

}  // namespace
