// The generator behind Rnd: the minimal standard multiplicative one, with a shuffle table. Each evaluator has its own.
#pragma once

#include <array>
#include <cstdint>

namespace zentyr {

class FLRandomGenerator
{
public:
    /// The next number in [0, 1). A generator that was never seeded starts from the clock.
    double draw();
    /// Starts the sequence that belongs to the value's whole part, and gives its first number.
    double seed(double value);
    /// The latest number again; 0 before the first.
    double lastValue() const;

private:
    static constexpr std::size_t tableSize = 32;

    void fillTable(std::int32_t seed);

    std::int32_t m_lastDraw = 0;
    std::int32_t m_seed = 0;
    std::array<std::int32_t, tableSize> m_shuffleTable = {};
};

} // namespace zentyr
