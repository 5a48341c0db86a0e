// The noisy line model: which bytes each fault strikes and what arrives for them.
#include "link/line_faults.h"

#include <gtest/gtest.h>

#include <bit>
#include <numeric>
#include <vector>

namespace kalven6 {
namespace {

// Each value is its own 1-based place on the line, so the expected lists show directly which
// places were struck.
std::vector<uint8_t> Bytes(size_t n) {
  std::vector<uint8_t> bytes(n);
  std::iota(bytes.begin(), bytes.end(), uint8_t(1));
  return bytes;
}

// Passed in two pieces, so a fault's place counts from the start of the line, not the piece.
std::vector<uint8_t> Through(LineFaults& line, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out;
  // The split needs at least seven bytes; a shorter input would make first(7) invalid.
  line.Pass(std::span(bytes).first(7), out);
  line.Pass(std::span(bytes).subspan(7), out);
  return out;
}

TEST(LineFaults, DropAndDuplicateStrikeEveryNthByte) {
  // Byte 10 is the third of the second piece. A count restarted for each piece would strike 5 and
  // 12 instead of 5 and 10.
  LineFaults drop({.dropEvery = 5}, 1);
  EXPECT_EQ(Through(drop, Bytes(12)), (std::vector<uint8_t>{1, 2, 3, 4, 6, 7, 8, 9, 11, 12}));
  EXPECT_EQ(drop.counts().dropped, 2u);

  LineFaults dup({.dupEvery = 5}, 1);
  EXPECT_EQ(Through(dup, Bytes(12)),
            (std::vector<uint8_t>{1, 2, 3, 4, 5, 5, 6, 7, 8, 9, 10, 10, 11, 12}));
  EXPECT_EQ(dup.counts().duplicated, 2u);
}

TEST(LineFaults, FlipChangesOneBitOfTheStruckByte) {
  LineFaults flip({.flipEvery = 4}, 7);
  const std::vector<uint8_t> sent = Bytes(12);
  const std::vector<uint8_t> got = Through(flip, sent);
  ASSERT_EQ(got.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    // XOR leaves a 1 for each changed bit, so the count must be 1 at places 4, 8 and 12 and 0
    // elsewhere.
    const int changed = std::popcount(unsigned(sent[i] ^ got[i]));
    EXPECT_EQ(changed, (i + 1) % 4 == 0 ? 1 : 0) << i;
  }
  EXPECT_EQ(flip.counts().flipped, 3u);
}

TEST(LineFaults, GarbageBurstArrivesBeforeTheStruckByte) {
  LineFaults garbage({.garbageEvery = 6}, 3);
  const std::vector<uint8_t> got = Through(garbage, Bytes(8));
  const uint64_t n = garbage.counts().garbageBytes;
  ASSERT_EQ(garbage.counts().bursts, 1u);
  ASSERT_GE(n, 1u);
  ASSERT_LE(n, uint64_t(LineFaults::kMaxBurst));
  ASSERT_EQ(got.size(), 8 + n);
  // The burst's values are not pinned, so its place is found from both ends: five bytes before it,
  // then the struck sixth byte and the two after it.
  EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + 5),
            (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(std::vector<uint8_t>(got.end() - 3, got.end()), (std::vector<uint8_t>{6, 7, 8}));

  LineFaults again({.garbageEvery = 6}, 3);
  EXPECT_EQ(Through(again, Bytes(8)), got) << "one seed, one line";
}

TEST(LineFaults, NoFaultsPassEverything) {
  LineFaults line({}, 1);
  EXPECT_EQ(Through(line, Bytes(30)), Bytes(30));
}

}  // namespace
}  // namespace kalven6
