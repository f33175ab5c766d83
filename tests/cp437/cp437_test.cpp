/*
 * Checks the conversion between UTF-8 and code page 437 in both directions, including input that
 * has no counterpart.
 */
#include "platform/cp437/cp437.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp437, GermanLettersMapBothWays) {
  EXPECT_EQ("ÄÖÜäöüß"_cp437, std::string("\x8E\x99\x9A\x84\x94\x81\xE1"));
  EXPECT_EQ(cp437::ToUtf8("\x8E\x99\x9A\x84\x94\x81\xE1"), "ÄÖÜäöüß");
}

TEST(Cp437, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(cp437::FromUtf8(cp437::ToUtf8(one, true)), one) << b;
  }
}

TEST(Cp437, BoxDrawingAndFallback) {
  EXPECT_EQ(cp437::ToUtf8("\xC9\xCD\xBB"), "╔═╗");
  EXPECT_EQ(cp437::FromUtf8("€"), "?");
  // The literal is split because \xFFA would be read as one hex escape.
  EXPECT_EQ(cp437::FromUtf8("\xFF" "A"), "?A");  // invalid UTF-8 lead byte
}

}  // namespace
