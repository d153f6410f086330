#include "toolkit/TStringList.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TStringList> Values(const std::string& v) {
  auto list = std::make_unique<TStringList>();
  list->Add(v);
  return list;
}

TEST(TStringListTest, SortsByByteValueAndKeepsTheOrderOfEqualStrings) {
  TStringList list;
  list.AddObject("75+", Values("first"));
  list.AddObject("-23+", Values("high"));
  list.AddObject("71+", Values("g"));
  list.AddObject("75+", Values("second"));
  list.AddObject("\xff", Values("ff"));
  list.Sort();
  ASSERT_EQ(5, list.Count());
  EXPECT_EQ("-23+", list.Strings(0));
  EXPECT_EQ("71+", list.Strings(1));
  EXPECT_EQ("first", list.Objects(2)->Strings(0));
  EXPECT_EQ("second", list.Objects(3)->Strings(0));
  EXPECT_EQ("\xff", list.Strings(4));  // above every ASCII byte
}

TEST(TStringListTest, FindGivesTheLastOfEqualStrings) {
  TStringList list;
  for (const char* s : {"b", "a", "c", "b", "b"}) list.AddObject(s, Values(s));
  list.Sort();
  std::int64_t index = -1;
  ASSERT_TRUE(list.Find("b", &index));
  EXPECT_EQ(3, index);
  ASSERT_TRUE(list.Find("a", &index));
  EXPECT_EQ(0, index);
  ASSERT_TRUE(list.Find("c", &index));
  EXPECT_EQ(4, index);
  EXPECT_FALSE(list.Find("", &index));
  EXPECT_FALSE(list.Find("bb", &index));
  EXPECT_FALSE(list.Find("d", &index));
  EXPECT_FALSE(TStringList().Find("a", &index));
}

}  // namespace
