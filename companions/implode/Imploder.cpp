/*
 * Packs a stream of bytes pulled through the read callback and hands the result to the write
 * callback in blocks. After checking its arguments, `implodeData` builds one `Imploder` in the
 * caller's work area, and `run` drives it to the end. Each pass refills the window, looks for a
 * match, weighs its cost in bits against that of the literals, and sends one or the other through
 * `putBits`, `putByte` and `writeOut`. The window, the hash heads and the chains share one
 * numbering of positions, so `slide` has to move them all together.
 */
#include "companions/implode/Imploder.h"

#include "companions/implode/ImplodeFormat.h"
#include "companions/implode/WorkArea.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace zentyr::implode {
namespace {

/// The window keeps the largest dictionary behind the position and the longest match ahead of it; when the position
/// comes too near its end, everything moves down by `slideSize`.
constexpr std::size_t slideSize = maxDictionarySize;
// That is 9216 bytes. A slide happens with the window full and fewer than 520 bytes ahead, so the
// position is past 8696 and still has more than 4096 bytes behind it afterwards: a full
// dictionary.
constexpr std::size_t windowCapacity = 2 * maxDictionarySize + 1024;
/// Room ahead for the longest match at the next position, which a put-off match looks at.
constexpr std::size_t lookahead = maxMatchLength + 2;

constexpr unsigned hashBits = 12;
constexpr std::size_t hashSize = std::size_t{1} << hashBits;
/// Chains are indexed by position modulo the largest dictionary: an older entry is out of reach anyway.
constexpr std::size_t chainSize = maxDictionarySize;
// Lies above every real position, so the test `candidate < position` in `findMatch` also ends an
// empty chain.
constexpr std::uint16_t noPosition = 0xFFFF;
static_assert(windowCapacity < noPosition);

/// How many earlier positions are tried for each match, and up to which length a match is put off for a longer one.
constexpr unsigned maxChainSteps = 128;
constexpr unsigned maxPutOffLength = 64;

constexpr std::size_t outputCapacity = 2048;

struct Match
{
    unsigned length = 0;
    std::size_t distance = 0;
};

class Imploder
{
public:
    Imploder(ImplodeReadCallback read, ImplodeWriteCallback write, void* parameter, bool codedLiterals,
             unsigned dictionaryBits)
        : read_(read),
          write_(write),
          parameter_(parameter),
          codedLiterals_(codedLiterals),
          dictionaryBits_(dictionaryBits),
          dictionarySize_(64u << dictionaryBits)
    {
        // `previous_` needs no such fill: an entry is written when its position is inserted, and
        // the whole array has been written before the first slide.
        std::fill(std::begin(head_), std::end(head_), noPosition);
    }

    ImplodeResult run()
    {
        putBits(codedLiterals_ ? 1 : 0, 8);
        putBits(dictionaryBits_, 8);
        for (;;) {
            refill();
            if (aborted_)
                return ImplodeResult::aborted;
            if (at_ == end_)
                break;
            // A put-off match wins only if it is strictly longer: with 3 bytes matching here and 5
            // at the next position, one literal goes out and then the 5. The second search also
            // enters `at_` in its chain, so a run of equal bytes can match at distance 1.
            Match match = findMatch(at_);
            if (!isWorthIt(match, at_)) {
                putLiteral(at_++);
                continue;
            }
            if (match.length < maxPutOffLength && at_ + 1 < end_) {
                const Match next = findMatch(at_ + 1);
                if (next.length > match.length && isWorthIt(next, at_ + 1)) {
                    putLiteral(at_++);
                    match = next;
                }
            }
            putMatch(match);
            at_ += match.length;
        }
        putLength(endOfDataLength);
        // Fewer than 8 bits can be left here; they go out as one last byte whose unused high bits
        // are zero.
        if (bitCount_ > 0)
            putByte(static_cast<std::uint8_t>(bits_));
        if (!aborted_)
            writeOut();
        return aborted_ ? ImplodeResult::aborted : ImplodeResult::ok;
    }

private:
    // Reading.

    void refill()
    {
        // A read may deliver less than was asked, so this goes on until there is enough ahead or a
        // read delivers nothing, which ends the input for good. A full window slides first, so the
        // callback is always offered some room.
        while (!inputEnded_ && end_ - at_ < lookahead) {
            if (end_ == windowCapacity)
                slide();
            unsigned size = static_cast<unsigned>(windowCapacity - end_);
            const unsigned delivered =
                std::min(read_(window_ + end_, &size, parameter_), static_cast<unsigned>(windowCapacity - end_));
            if (delivered == 0)
                inputEnded_ = true;
            end_ += delivered;
        }
    }

    void slide()
    {
        std::memmove(window_, window_ + slideSize, end_ - slideSize);
        end_ -= slideSize;
        at_ -= slideSize;
        insertedUpTo_ -= slideSize;
        // Entries that fall off the front become `noPosition`. The slots of `previous_` stay where
        // they are, since taking 4096 from a position leaves its remainder modulo 4096 unchanged.
        const auto moveDown = [](std::uint16_t& position) {
            position = position != noPosition && position >= slideSize
                           ? static_cast<std::uint16_t>(position - slideSize)
                           : noPosition;
        };
        std::for_each(std::begin(head_), std::end(head_), moveDown);
        std::for_each(std::begin(previous_), std::end(previous_), moveDown);
    }

    // Finding matches.

    std::size_t hashAt(std::size_t position) const
    {
        // Reads two bytes, so a position needs one more byte after it. Different pairs can share a
        // hash, so a candidate is still compared byte by byte.
        const unsigned first = static_cast<std::uint8_t>(window_[position]);
        const unsigned second = static_cast<std::uint8_t>(window_[position + 1]);
        return ((first << 4) ^ second) & (hashSize - 1);
    }

    /// Enters every position before `position` in its chain. The position itself stays out, so as not to match itself.
    void insertUpTo(std::size_t position)
    {
        for (; insertedUpTo_ < position; ++insertedUpTo_) {
            const std::size_t hash = hashAt(insertedUpTo_);
            previous_[insertedUpTo_ % chainSize] = head_[hash];
            head_[hash] = static_cast<std::uint16_t>(insertedUpTo_);
        }
    }

    // Walks the chain from the nearest candidate outwards and replaces the best only with a longer
    // match, so the nearest of equal length stays. A shared hash can leave a best length of 1,
    // which `isWorthIt` turns down.
    Match findMatch(std::size_t position)
    {
        Match best;
        const std::size_t room = std::min<std::size_t>(maxMatchLength, end_ - position);
        if (room < minMatchLength)
            return best;
        insertUpTo(position);
        const char* const here = window_ + position;
        std::size_t candidate = head_[hashAt(position)];
        for (unsigned step = 0; step < maxChainSteps && candidate < position; ++step) {
            const std::size_t distance = position - candidate;
            if (distance > dictionarySize_)
                break;
            const char* const there = window_ + candidate;
            // A longer match must agree at this byte too, so one comparison spares most full ones.
            // The index stays inside `room`, because a match that fills it ends the search.
            if (there[best.length] == here[best.length]) {
                unsigned length = 0;
                while (length < room && there[length] == here[length])
                    ++length;
                const bool reachable = length > minMatchLength || distance <= maxShortMatchDistance;
                if (length > best.length && reachable) {
                    best = {length, distance};
                    if (length == room)
                        break;
                }
            }
            // `noPosition` ends the walk here, and since each step must go to a lower position,
            // the walk cannot circle.
            const std::size_t older = previous_[candidate % chainSize];
            if (older >= candidate)
                break;
            candidate = older;
        }
        return best;
    }

    // Costs, in bits.

    unsigned literalCost(std::size_t position) const
    {
        return 1 + (codedLiterals_ ? literalCode.bitCount[static_cast<std::uint8_t>(window_[position])] : 8);
    }

    unsigned lowDistanceBits(unsigned length) const
    {
        return length == minMatchLength ? shortMatchDistanceBits : dictionaryBits_;
    }

    unsigned matchCost(const Match& match) const
    {
        const unsigned symbol = lengthSymbolOf[match.length];
        const unsigned lowBits = lowDistanceBits(match.length);
        return 1 + lengthCode.bitCount[symbol] + lengthExtraBits[symbol] +
               distanceCode.bitCount[(match.distance - 1) >> lowBits] + lowBits;
    }

    bool isWorthIt(const Match& match, std::size_t position) const
    {
        if (match.length < minMatchLength)
            return false;
        // A binary literal costs 9 bits, so a match of 2 must cost less than 18. Counting stops
        // once the literals cost more than the match, so long matches are not priced to their end.
        const unsigned cost = matchCost(match);
        unsigned literals = 0;
        for (unsigned each = 0; each < match.length && literals <= cost; ++each)
            literals += literalCost(position + each);
        return cost < literals;
    }

    // Writing.

    void putLiteral(std::size_t position)
    {
        const unsigned byte = static_cast<std::uint8_t>(window_[position]);
        putBits(0, 1);
        if (codedLiterals_)
            putBits(literalCode.sentBits[byte], literalCode.bitCount[byte]);
        else
            putBits(byte, 8);
    }

    void putLength(unsigned length)
    {
        // Length 13 has base 12 and 2 extra bits, which carry 1. The end marker 519 goes the same
        // way, as base 264 plus 255 in 8 bits, with no distance after it.
        const unsigned symbol = lengthSymbolOf[length];
        putBits(1, 1);
        putBits(lengthCode.sentBits[symbol], lengthCode.bitCount[symbol]);
        putBits(length - lengthBase[symbol], lengthExtraBits[symbol]);
    }

    void putMatch(const Match& match)
    {
        putLength(match.length);
        const unsigned lowBits = lowDistanceBits(match.length);
        // With 6 low bits, a distance of 300 is stored as 299: the high part is 4 and the low part
        // 43.
        const std::size_t distance = match.distance - 1;
        const std::size_t high = distance >> lowBits;
        putBits(distanceCode.sentBits[high], distanceCode.bitCount[high]);
        putBits(static_cast<unsigned>(distance & ((1u << lowBits) - 1)), lowBits);
    }

    /// Sends `count` (at most 16) bits of `value`, the lowest first.
    void putBits(unsigned value, unsigned count)
    {
        // At most 7 bits wait from the call before, so 16 more still fit in `bits_`.
        bits_ |= value << bitCount_;
        bitCount_ += count;
        for (; bitCount_ >= 8; bitCount_ -= 8, bits_ >>= 8)
            putByte(static_cast<std::uint8_t>(bits_));
    }

    void putByte(std::uint8_t byte)
    {
        output_[outputFill_++] = static_cast<char>(byte);
        if (outputFill_ == outputCapacity)
            writeOut();
    }

    void writeOut()
    {
        if (aborted_ || outputFill_ == 0)
            return;
        unsigned size = static_cast<unsigned>(outputFill_);
        write_(output_, &size, parameter_);
        // The callback reports through `size` how much it took, and less than the whole block
        // aborts. Packing goes on until `run` next checks the flag; that adds only a few bytes to
        // the emptied buffer, so it cannot fill again.
        aborted_ = size < outputFill_;
        outputFill_ = 0;
    }

    ImplodeReadCallback read_;
    ImplodeWriteCallback write_;
    void* parameter_;
    bool codedLiterals_;
    unsigned dictionaryBits_;
    std::size_t dictionarySize_;

    std::size_t at_ = 0;  ///< the next byte to pack
    std::size_t end_ = 0; ///< the end of what has been read
    // Positions below this one are already in the chains.
    std::size_t insertedUpTo_ = 0;
    bool inputEnded_ = false;
    bool aborted_ = false;
    unsigned bits_ = 0; ///< bits not yet making a whole byte, the oldest lowest
    unsigned bitCount_ = 0;
    std::size_t outputFill_ = 0;

    std::uint16_t head_[hashSize];
    std::uint16_t previous_[chainSize];
    char window_[windowCapacity];
    char output_[outputCapacity];
};

static_assert(fitsInWorkArea<Imploder>(implodeWorkSize));

unsigned bitsOfDictionarySize(unsigned dictionarySize)
{
    const auto allowed =
        std::find(std::begin(implodeDictionarySizes), std::end(implodeDictionarySizes), dictionarySize);
    // 1024 has ten trailing zero bits and gives 4, 4096 gives 6; 0 means that the size is refused.
    return allowed == std::end(implodeDictionarySizes) ? 0 : std::countr_zero(dictionarySize) - 6;
}

} // namespace

// The dictionary size is checked before the type, so its error wins when both are wrong. A null
// callback or a null work area gives `aborted`.
ImplodeResult implodeData(ImplodeReadCallback read, ImplodeWriteCallback write, char* work, void* parameter,
                          unsigned type, unsigned dictionarySize)
{
    if (!read || !write)
        return ImplodeResult::aborted;
    const unsigned dictionaryBits = bitsOfDictionarySize(dictionarySize);
    if (dictionaryBits == 0)
        return ImplodeResult::invalidDictionarySize;
    if (type > static_cast<unsigned>(ImplodeType::ascii))
        return ImplodeResult::invalidType;
    Imploder* imploder = makeInWorkArea<Imploder>(work, implodeWorkSize, read, write, parameter,
                                                  type == static_cast<unsigned>(ImplodeType::ascii), dictionaryBits);
    return imploder ? imploder->run() : ImplodeResult::aborted;
}

} // namespace zentyr::implode
