// Bracketed comments: Latin text in Geneva with line breaks and markup handed over.
#include <gtest/gtest.h>

#include "tests/support/Conversion.h"

namespace {

// Feeds short inputs through ExpectBodies and compares the bytes of the document body. A passage
// opens a Geneva group, copies its bytes and returns to LTibetan at the first closing bracket. The
// comma after it then writes "!", which shows that normal conversion has resumed.
TEST(CommentTest, Passages) {
  // Passages do not nest: in "[a[b]c]," the first ']' ends the copy, so c meets the tables, is in
  // none and becomes "(c)". The NUL row passes length 6 because a plain literal would stop at the
  // NUL.
  ExpectBodies(
      {{"Prefix.txt", "K k\n"}},
      {
          {"square brackets", "[abc],", kGeneva + "[abc]" + kTib + "!"},
          {"braces: no bracket written", "{abc},", kGeneva + "abc" + kTib + "!"},
          {"'[*' returns to Tibetan", "[*KA,", kGeneva + "[" + kTib + "k!"},
          {"'{*' writes both groups only", "{*", kGeneva + kTib},
          {"empty", "[],", kGeneva + "[]" + kTib + "!"},
          {"inner '[' copied, first ']' ends", "[a[b]c],",
           kGeneva + "[a[b]" + kTib + kGeneva + "(c)" + kTib + kGeneva + "]" + kTib + "!"},
          {"'}' ends a '[' passage", "[a},", kGeneva + "[a" + kTib + "!"},
          {"digits, stars, high bytes copied", "[1*\xe9],", kGeneva + "[1*\xe9]" + kTib + "!"},
          {"NUL copies as nothing", std::string("[a\0b],", 6), kGeneva + "[ab]" + kTib + "!"},
      });
}

TEST(CommentTest, SmallSize) {
  // No ')' follows, so the group after the passage is small too.
  ExpectBodies({{"Prefix.txt", "K k\n"}},
               {
                   {"square", "([abc],", "}{\\f42\\fs36 }{\\f3\\fs20 [abc]}{\\f42\\fs36 !"},
                   {"star", "([*K,", "}{\\f42\\fs36 }{\\f3\\fs20 [}{\\f42\\fs36 k!"},
               });
}

TEST(CommentTest, RtfSpecialsAreEscaped) {
  ExpectBodies({}, {
                       {"backslash and brace", "[a\\b{c],", kGeneva + "[a\\\\b\\{c]" + kTib + "!"},
                       {"control word attempt", "[\\par{\\b x],",
                        kGeneva + "[\\\\par\\{\\\\b x]" + kTib + "!"},
                   });
}

// After a hand-over the comment goes on in Geneva.
TEST(CommentTest, HandOvers) {
  // Each hand-over leaves a kTib and kGeneva pair with nothing between them. A NUL writes no byte
  // but still selects Geneva, so the ']' after it needs no second switch.
  ExpectBodies(
      {}, {
              {"CR LF", "[a\r\nb],", kGeneva + "[a\\par " + kTib + kGeneva + "b]" + kTib + "!"},
              {"bare LF", "[a\nb],", kGeneva + "[a" + kTib + kGeneva + "b]" + kTib + "!"},
              {"underscore", "[a_b],", kGeneva + "[a\\b " + kTib + kGeneva + "b]" + kTib + "!"},
              {"parentheses keep the size", "[a(b)c],",
               kGeneva + "[a}{\\f3\\fs20 " + kTib + kGeneva + "b}{\\f3\\fs24 " + kTib + kGeneva +
                   "c]" + kTib + "!"},
              {"NUL after a hand-over selects Geneva", std::string("[a\r\0],", 6),
               kGeneva + "[a\\par " + kTib + kGeneva + "]" + kTib + "!"},
          });
}

}  // namespace
