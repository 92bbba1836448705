/*
 * Shared linear congruential generator; SeedRandom restarts the sequence NextRandom returns.
 */
#include "figure/random.h"

namespace {
std::uint32_t randomState = 1;
}

int NextRandom() {
  // Unsigned arithmetic wraps, so the state steps modulo 2^32.
  randomState = randomState * 214013u + 2531011u;
  // State bits 16 to 30, so results run 0 to 32767.
  return static_cast<int>((randomState >> 16) & 0x7FFFu);
}

void SeedRandom(std::uint32_t seed) { randomState = seed; }
