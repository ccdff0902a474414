/*
 * Unpacks imploded data from a read callback to a write callback, using only the caller's work
 * area. The data opens with a byte for the literal type and one for the dictionary bits; then come
 * literals and matches, each after a one-bit flag, until a special length ends them. Bits come in
 * through take and decode, which refill the input buffer as needed. Unpacked bytes gather in
 * output_, which serves both as the dictionary for matches and as the buffer for writing.
 */
#include "companions/implode/Exploder.h"

#include "companions/implode/ImplodeFormat.h"
#include "companions/implode/WorkArea.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zentyr::implode {
namespace {

constexpr std::size_t inputCapacity = 2048;
/// What has been unpacked stays as far back as the largest dictionary reaches. The newer bytes are written out when
/// there are as many again, and a match begun below that mark still fits.
constexpr std::size_t historySize = maxDictionarySize;
constexpr std::size_t flushMark = 2 * historySize;
constexpr std::size_t outputCapacity = flushMark + maxMatchLength;

class Exploder
{
public:
    Exploder(ImplodeReadCallback read, ImplodeWriteCallback write, void* parameter)
        : read_(read), write_(write), parameter_(parameter)
    {}

    ImplodeResult run()
    {
        unsigned type = 0;
        unsigned dictionaryBits = 0;
        if (!take(8, type) || !take(8, dictionaryBits))
            return ImplodeResult::badData;
        if (type > static_cast<unsigned>(ImplodeType::ascii))
            return ImplodeResult::invalidType;
        if (dictionaryBits < minDictionaryBits || dictionaryBits > maxDictionaryBits)
            return ImplodeResult::invalidDictionarySize;
        const bool codedLiterals = type == static_cast<unsigned>(ImplodeType::ascii);

        for (;;) {
            // Done before every literal or match, so that each starts below flushMark and the
            // longest match still ends inside output_.
            if (!makeRoom())
                return ImplodeResult::aborted;
            unsigned isMatch = 0;
            if (!take(1, isMatch))
                return ImplodeResult::badData;
            if (!isMatch) {
                unsigned literal = 0;
                if (!(codedLiterals ? decode(literalCode, literal) : take(8, literal)))
                    return ImplodeResult::badData;
                output_[outputFill_++] = static_cast<char>(literal);
                continue;
            }

            unsigned symbol = 0;
            unsigned extra = 0;
            // The symbol must be decoded first, for it says how many extra bits follow.
            if (!decode(lengthCode, symbol) || !take(lengthExtraBits[symbol], extra))
                return ImplodeResult::badData;
            const unsigned length = lengthBase[symbol] + extra;
            // Tested before any distance is read, because the end mark has none. What is still
            // unwritten goes out here.
            if (length == endOfDataLength)
                return writeOut() ? ImplodeResult::ok : ImplodeResult::aborted;

            const unsigned lowBits = length == minMatchLength ? shortMatchDistanceBits : dictionaryBits;
            unsigned high = 0;
            unsigned low = 0;
            if (!decode(distanceCode, high) || !take(lowBits, low))
                return ImplodeResult::badData;
            // The decoded part forms the high bits. With 2 low bits, high 3 and low 1 give 3 * 4 +
            // 1 + 1 = 14; the added 1 makes the shortest distance 1, the byte just before.
            const std::size_t distance = (std::size_t{high} << lowBits) + low + 1;
            // A distance beyond what has been unpacked would read before the start of output_.
            if (distance > outputFill_)
                return ImplodeResult::badData;
            // Byte by byte: a match may repeat what it is making.
            for (unsigned each = 0; each < length; ++each, ++outputFill_)
                output_[outputFill_] = output_[outputFill_ - distance];
        }
    }

private:
    bool fillInput()
    {
        if (inputEnded_)
            return false;
        unsigned size = inputCapacity;
        // The callback's answer is capped at the buffer's size, so inputEnd_ stays within input_
        // whatever it returns.
        const unsigned delivered = std::min<unsigned>(read_(input_, &size, parameter_), inputCapacity);
        if (delivered == 0) {
            // Remembered, so that the callback is not asked again once it has delivered nothing.
            inputEnded_ = true;
            return false;
        }
        inputAt_ = 0;
        inputEnd_ = delivered;
        return true;
    }

    /// Takes `count` (at most 16) bits, the first sent lowest.
    bool take(unsigned count, unsigned& value)
    {
        // Adds whole bytes above the bits still held. With at most 16 asked for, no more than 15 +
        // 8 = 23 are ever held, which fits the 32 bits.
        while (bitCount_ < count) {
            if (inputAt_ == inputEnd_ && !fillInput())
                return false;
            bits_ |= std::uint32_t{static_cast<std::uint8_t>(input_[inputAt_++])} << bitCount_;
            bitCount_ += 8;
        }
        // A count of 0 gives the value 0 and takes nothing, which length symbols without extra
        // bits rely on.
        value = bits_ & ((1u << count) - 1);
        bits_ >>= count;
        bitCount_ -= count;
        return true;
    }

    /// Reads a code word one bit at a time, walking the canonical code's lengths.
    template <std::size_t symbols>
    bool decode(const PrefixCode<symbols>& code, unsigned& symbol)
    {
        unsigned word = 0;
        unsigned first = 0;
        unsigned index = 0;
        for (unsigned length = 1; length <= maxCodeLength; ++length) {
            unsigned bit = 0;
            if (!take(1, bit))
                return false;
            // The data carries each code word with its bits inverted, so they are turned back
            // here.
            word |= bit ^ 1u;
            const unsigned count = code.countOfLength[length];
            // `first` is the lowest word of this length and `index` the number of shorter codes.
            // With no code of length 1 and three of length 2, the words 00, 01 and 10 give places
            // 0 to 2; 11 goes on to length 3, where `first` is (0 + 3) * 2 = 6 and `index` is 3.
            if (word - first < count) {
                symbol = code.symbolInOrder[index + word - first];
                return true;
            }
            index += count;
            first = (first + count) << 1;
            word <<= 1;
        }
        return false;
    }

    bool writeOut()
    {
        unsigned size = static_cast<unsigned>(outputFill_ - outputWritten_);
        if (size == 0)
            return true;
        // The callback gets `size` by address and may lower it; a smaller value afterwards means
        // that not everything was taken, and the run is aborted.
        const unsigned wanted = size;
        write_(output_ + outputWritten_, &size, parameter_);
        outputWritten_ = outputFill_;
        return size >= wanted;
    }

    bool makeRoom()
    {
        if (outputFill_ < flushMark)
            return true;
        if (!writeOut())
            return false;
        // Must follow the write, since the move drops all but the newest historySize bytes. Those
        // stay because later matches may reach back that far.
        std::memmove(output_, output_ + outputFill_ - historySize, historySize);
        // The kept bytes have already been written, so both marks stand behind them and writeOut
        // will not send them twice.
        outputFill_ = outputWritten_ = historySize;
        return true;
    }

    ImplodeReadCallback read_;
    ImplodeWriteCallback write_;
    void* parameter_;

    std::uint32_t bits_ = 0; ///< bits read and not yet taken, the oldest lowest
    unsigned bitCount_ = 0;
    std::size_t inputAt_ = 0;
    std::size_t inputEnd_ = 0;
    bool inputEnded_ = false;
    std::size_t outputFill_ = 0;
    std::size_t outputWritten_ = 0;
    char input_[inputCapacity];
    char output_[outputCapacity];
};

// The whole object, buffers included, lives in the caller's work area, so a larger buffer must
// fail here at compile time.
static_assert(fitsInWorkArea<Exploder>(explodeWorkSize));

} // namespace

ImplodeResult explodeData(ImplodeReadCallback read, ImplodeWriteCallback write, char* work, void* parameter)
{
    // A missing callback and a work area that yields no object both answer `aborted`, before
    // anything is read.
    if (!read || !write)
        return ImplodeResult::aborted;
    Exploder* exploder = makeInWorkArea<Exploder>(work, explodeWorkSize, read, write, parameter);
    return exploder ? exploder->run() : ImplodeResult::aborted;
}

} // namespace zentyr::implode
