/*
 * Produces repeatable pseudo-random numbers. Each draw picks a table entry by means of the
 * previous draw, gives it out and refills it with the next number of the sequence, which breaks up
 * the order of neighbouring numbers. `fillTable` must run before the first pick, and `draw` sees
 * to that itself.
 */
#include "formula/library/FLRandomGenerator.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <ranges>

namespace zentyr {
namespace {

constexpr std::int64_t multiplier = 16807;
constexpr std::int64_t modulus = 2147483647;
constexpr int warmUpRounds = 8;
// Keeps results below 1 by a margin that also survives rounding to single precision.
constexpr double highestValue = 0.99999988;

std::int32_t next(std::int64_t seed)
{
    // The product needs 64 bits: it can reach about 3.6e13.
    return static_cast<std::int32_t>(multiplier * seed % modulus);
}

} // namespace

double FLRandomGenerator::draw()
{
    // 0 marks a generator without a seed, as the sequence itself never reaches 0.
    if (m_lastDraw == 0)
        fillTable(next(std::time(nullptr) % modulus));
    // 2147483647 / 32 + 1 is 67108864, so even the highest draw, 2147483646, gives index 31.
    constexpr std::int32_t drawsPerEntry = modulus / tableSize + 1;
    std::int32_t& entry = m_shuffleTable[m_lastDraw / drawsPerEntry];
    m_seed = next(m_seed);
    m_lastDraw = entry;
    entry = m_seed;
    return lastValue();
}

double FLRandomGenerator::seed(double value)
{
    // The sign and the fraction are dropped, so -5.7 and 5 start the same sequence. A value too
    // large for the cast, or not a number, becomes 0.
    fillTable(std::abs(value) < modulus ? static_cast<std::int32_t>(std::abs(value)) : 0);
    return draw();
}

double FLRandomGenerator::lastValue() const
{
    return std::min(m_lastDraw * (1.0 / modulus), highestValue);
}

void FLRandomGenerator::fillTable(std::int32_t seed)
{
    // From 0 the sequence would stay at 0 for ever, so seed 0 acts as seed 1.
    m_seed = std::max(seed, 1);
    for (int round = 0; round < warmUpRounds; ++round)
        m_seed = next(m_seed);
    for (std::int32_t& entry : m_shuffleTable | std::views::reverse)
        entry = m_seed = next(m_seed);
    m_lastDraw = m_seed;
}

} // namespace zentyr
