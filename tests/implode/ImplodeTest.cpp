/*
 * Tests the imploder and exploder against each other and against one fixed packed example, then
 * feeds the exploder broken input. The helpers pack and unpack pass an Ends through the coder's
 * opaque parameter, and readInput and writeOutput move the bytes, so a test handles only vectors
 * and a result code. Ends can also limit the size of a read and the total written, which lets
 * tests force small pieces or a refusing writer. Sample data comes from generators with fixed
 * seeds, so a failure repeats on the next run.
 */
#include "companions/implode/Exploder.h"
#include "companions/implode/ImplodeFormat.h"
#include "companions/implode/Imploder.h"
#include "tests/harness/GuardPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zentyr::implode {
namespace {

using Bytes = std::vector<std::uint8_t>;

/// The two ends of a call: the input handed out in pieces of at most `piece` bytes, the output gathered.
struct Ends
{
    // Held by reference, so the vector must outlive the call that reads from it.
    const Bytes& input;
    std::size_t piece = SIZE_MAX;
    std::size_t readAt = 0;
    Bytes output;
    std::size_t refuseAfter = SIZE_MAX; ///< the write callback takes no more once the output is this long
};

// Returns the number of bytes put into the buffer, and 0 once readAt has reached the end of the
// input. With 10 bytes of input, a piece of 7 and a larger buffer, the calls return 7, 3 and then
// 0.
unsigned __cdecl readInput(char* buffer, unsigned* size, void* parameter)
{
    auto& ends = *static_cast<Ends*>(parameter);
    const std::size_t count = std::min({std::size_t{*size}, ends.piece, ends.input.size() - ends.readAt});
    std::memcpy(buffer, ends.input.data() + ends.readAt, count);
    ends.readAt += count;
    return static_cast<unsigned>(count);
}

// Takes a block whole or not at all: a refusal stores nothing and sets *size to 0, which the coder
// is expected to answer with ImplodeResult::aborted. With refuseAfter at 1000 and 900 bytes
// gathered, a block of 100 is still taken and one of 101 is not.
void __cdecl writeOutput(char* buffer, unsigned* size, void* parameter)
{
    auto& ends = *static_cast<Ends*>(parameter);
    if (ends.output.size() + *size > ends.refuseAfter) {
        *size = 0;
        return;
    }
    ends.output.insert(ends.output.end(), buffer, buffer + *size);
}

struct Outcome
{
    ImplodeResult result;
    Bytes output;
};

Outcome pack(const Bytes& input, ImplodeType type, unsigned dictionarySize, std::size_t piece = SIZE_MAX)
{
    Ends ends{input, piece};
    const auto work = std::make_unique<char[]>(implodeWorkSize);
    const ImplodeResult result =
        implodeData(readInput, writeOutput, work.get(), &ends, static_cast<unsigned>(type), dictionarySize);
    return {result, std::move(ends.output)};
}

Outcome unpack(const Bytes& input, std::size_t piece = SIZE_MAX)
{
    Ends ends{input, piece};
    const auto work = std::make_unique<char[]>(explodeWorkSize);
    const ImplodeResult result = explodeData(readInput, writeOutput, work.get(), &ends);
    return {result, std::move(ends.output)};
}

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<std::uint8_t>(random()); });
    return bytes;
}

/// Words of a small vocabulary with numbers between them: text that repeats at every distance.
Bytes textBytes(std::size_t size)
{
    static const char* const words[] = {"invoice", "total ", "customer", "region\r\n", " amount", "due", ", "};
    std::mt19937 random(7);
    std::string text;
    // Each round adds at least three characters, so the loop ends. It may overshoot, and the
    // resize then cuts the text to the exact size, perhaps within a word.
    while (text.size() < size)
        text += words[random() % std::size(words)] + std::to_string(random() % 1000);
    text.resize(size);
    return bytesOf(text);
}

/// Runs of one byte of random lengths, some of them far longer than the longest match, with random bytes between.
Bytes runBytes(std::size_t size)
{
    std::mt19937 random(11);
    Bytes bytes;
    while (bytes.size() < size) {
        // The run has 0 to 1999 bytes; the single byte added after it makes the data grow even
        // when the run is empty.
        bytes.insert(bytes.end(), random() % 2000, static_cast<std::uint8_t>(random()));
        bytes.push_back(static_cast<std::uint8_t>(random()));
    }
    bytes.resize(size);
    return bytes;
}

// The format's published example: 13 bytes, binary literals, a dictionary of 1024 bytes.
const Bytes publishedText = bytesOf("AIAIAIAIAIAIA");
// The header is type 0 and dictionary bits 4, as 64 << 4 is 1024. Bits are then read from the
// lowest up: the literals A and I, one match of 11 bytes at distance 2, and the end code. The
// match is longer than its distance, so the copy has to read bytes that it has just written.
const Bytes publishedPacked = {0x00, 0x04, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f};

TEST(ImplodeFormatTest, UnpacksAndPacksThePublishedExample)
{
    const Outcome unpacked = unpack(publishedPacked);
    EXPECT_EQ(unpacked.result, ImplodeResult::ok);
    EXPECT_EQ(unpacked.output, publishedText);

    const Outcome packed = pack(publishedText, ImplodeType::binary, 1024);
    EXPECT_EQ(packed.result, ImplodeResult::ok);
    EXPECT_EQ(packed.output, publishedPacked);
}

TEST(ImplodeFormatTest, RoundTripsEveryKindOfDataWithEachTypeAndDictionary)
{
    const struct
    {
        const char* name;
        Bytes data;
    } samples[] = {
        {"empty", {}},
        {"one byte", {0x41}},
        {"random", randomBytes(70000, 3)},
        {"runs", runBytes(300000)},
        {"text", textBytes(200000)},
        {"1 MB mixed",
         [] {
             Bytes mixed = textBytes(400000);
             // The three parts add up to 400000 + 200000 + 448576 = 1048576 bytes, so one stream
             // has to pass from text to noise to runs.
             const Bytes noise = randomBytes(200000, 5), runs = runBytes(448576);
             mixed.insert(mixed.end(), noise.begin(), noise.end());
             mixed.insert(mixed.end(), runs.begin(), runs.end());
             return mixed;
         }()},
    };
    for (const auto& sample : samples)
        for (const ImplodeType type : {ImplodeType::binary, ImplodeType::ascii})
            for (const unsigned dictionarySize : implodeDictionarySizes) {
                SCOPED_TRACE(testing::Message() << sample.name << ", type " << static_cast<unsigned>(type)
                                                << ", dictionary " << dictionarySize);
                const Outcome packed = pack(sample.data, type, dictionarySize);
                ASSERT_EQ(packed.result, ImplodeResult::ok);
                // Fatal, because the next two checks index the header bytes.
                ASSERT_GE(packed.output.size(), headerSize);
                EXPECT_EQ(packed.output[0], static_cast<unsigned>(type));
                // The second byte holds the dictionary size as a shift of 64: 4 stands for 1024, 5
                // for 2048 and 6 for 4096.
                EXPECT_EQ(64u << packed.output[1], dictionarySize);
                const Outcome unpacked = unpack(packed.output);
                ASSERT_EQ(unpacked.result, ImplodeResult::ok);
                // Compared inside EXPECT_TRUE so that a mismatch does not print the contents of
                // two large vectors.
                EXPECT_TRUE(unpacked.output == sample.data);
            }
}

TEST(ImplodeFormatTest, PacksWhatRepeatsAndCodesTextBetterThanBinary)
{
    // Each match of the longest length, 518 bytes one back, takes 24 bits.
    const Bytes run(200000, 'x');
    // 200000 / 518 gives 386 full matches covering 199948 bytes, at 3 bytes each. The two spare
    // units leave room for the first literal, the short last match and the end code, so the limit
    // is 388 * 3 = 1164 bytes and the header.
    EXPECT_LE(pack(run, ImplodeType::binary, 4096).output.size(), (200000 / 518 + 2) * 3 + headerSize);

    const Bytes text = textBytes(100000);
    const std::size_t binary = pack(text, ImplodeType::binary, 4096).output.size();
    const std::size_t ascii = pack(text, ImplodeType::ascii, 4096).output.size();
    EXPECT_LT(binary, text.size() / 2);
    EXPECT_LT(ascii, binary);
    // A larger dictionary finds more.
    EXPECT_LT(binary, pack(text, ImplodeType::binary, 1024).output.size());
}

TEST(ImplodeFormatTest, TakesInputAndGivesOutputInPiecesOfAnySize)
{
    const Bytes text = textBytes(30000);
    const Outcome whole = pack(text, ImplodeType::ascii, 2048);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
        SCOPED_TRACE(piece);
        // How the input is cut up must not show in the packed bytes, so even reads of one byte
        // have to give the same stream as one large read.
        EXPECT_EQ(pack(text, ImplodeType::ascii, 2048, piece).output, whole.output);
        const Outcome unpacked = unpack(whole.output, piece);
        EXPECT_EQ(unpacked.result, ImplodeResult::ok);
        EXPECT_TRUE(unpacked.output == text);
    }
}

TEST(ImplodeFormatTest, RefusesWhatItCannotWrite)
{
    EXPECT_EQ(pack(publishedText, ImplodeType::binary, 3000).result, ImplodeResult::invalidDictionarySize);
    // 512 is 64 << 3, a power of two like the accepted sizes but below the smallest of them; 3000
    // above is within their range but no power of two.
    EXPECT_EQ(pack(publishedText, ImplodeType::binary, 512).result, ImplodeResult::invalidDictionarySize);
    EXPECT_EQ(pack(publishedText, static_cast<ImplodeType>(2), 1024).result, ImplodeResult::invalidType);

    // A write callback that takes no more ends both directions.
    const Bytes text = textBytes(50000);
    const Bytes packed = pack(text, ImplodeType::binary, 4096).output;
    for (const bool packing : {true, false}) {
        // Both vectors are const lvalues of one type, so the conditional yields the vector itself
        // and the reference in Ends does not bind to a temporary.
        Ends ends{packing ? text : packed};
        // Unpacking would give 50000 bytes, so a limit of 20000 stops it in mid-stream, after some
        // blocks have been taken.
        ends.refuseAfter = packing ? 1000 : 20000;
        // One area serves either direction here, so implodeWorkSize must not be smaller than
        // explodeWorkSize.
        const auto work = std::make_unique<char[]>(implodeWorkSize);
        const ImplodeResult result = packing ? implodeData(readInput, writeOutput, work.get(), &ends, 0, 4096)
                                             : explodeData(readInput, writeOutput, work.get(), &ends);
        EXPECT_EQ(result, ImplodeResult::aborted);
    }
}

// The tests never name the member; its lifetime is what counts. It is built before each test body
// and destroyed after it, so it covers every pack and unpack call made there.
class DamagedImplodeDataTest : public testing::Test
{
    // Any read or write past the state's room in the work area, or past the callbacks' buffers, faults.
    test::GuardPages m_guardPages;
};

TEST_F(DamagedImplodeDataTest, RefusesAWrongHeader)
{
    EXPECT_EQ(unpack({}).result, ImplodeResult::badData);
    EXPECT_EQ(unpack({0x00}).result, ImplodeResult::badData);
    EXPECT_EQ(unpack({0x02, 0x04, 0x82}).result, ImplodeResult::invalidType);
    // These lie on both sides of the accepted 4 to 6: 3 would mean 512 bytes and 7 would mean
    // 8192.
    for (const std::uint8_t bits : {0, 3, 7, 255})
        EXPECT_EQ(unpack({0x00, bits, 0x82}).result, ImplodeResult::invalidDictionarySize);
}

TEST_F(DamagedImplodeDataTest, RefusesEveryCutShortCopy)
{
    const Bytes packed = pack(textBytes(5000), ImplodeType::ascii, 1024).output;
    // Stops one short of the full size, so each length is a true prefix that lacks at least part
    // of the end code. Which error comes back is left open, since a cut may fall in the header or
    // in the data.
    for (std::size_t length = 0; length < packed.size(); ++length) {
        const Outcome cut = unpack(Bytes(packed.begin(), packed.begin() + length));
        ASSERT_NE(cut.result, ImplodeResult::ok) << length;
    }
}

// In the second stream, 0x82 holds a literal's flag 0 and the low seven bits of 0x41, and the
// lowest bit of the next byte completes it. The six ones that follow are the match flag, length
// code 11, distance code 11 and the first of four low distance bits. Those bits make 1, hence
// distance 2 with only one byte written.
TEST_F(DamagedImplodeDataTest, RefusesADistanceBeforeTheStart)
{
    // A match as the first token: flag 1, length 3 (code 00 sent as 11), distance 1 (code 00 sent as 11, 4 bits 0).
    EXPECT_EQ(unpack({0x00, 0x04, 0b0001'1111, 0x00}).result, ImplodeResult::badData);
    // One literal, then a match reaching two bytes back.
    EXPECT_EQ(unpack({0x00, 0x04, 0x82, 0b0111'1110, 0x00}).result, ImplodeResult::badData);
}

TEST_F(DamagedImplodeDataTest, NeverCrashesOrHangsOnGarbledBytes)
{
    const Bytes good = pack(runBytes(20000), ImplodeType::binary, 4096).output;
    std::mt19937 random(19);
    // Odd rounds flip up to four bits of a good stream after its header; even rounds put a valid
    // header before random bytes. Either way the header is accepted and the damage reaches the
    // decoder itself.
    for (int round = 0; round < 400; ++round) {
        Bytes garbled;
        if (round % 2) {
            garbled = good;
            for (int flip = 0; flip < 4; ++flip)
                garbled[headerSize + random() % (garbled.size() - headerSize)] ^= 1u << (random() % 8);
        } else {
            // A good header over random bits.
            garbled = randomBytes(1 + random() % 3000, round);
            // Only even rounds come here, so round % 4 / 2 alternates between types 0 and 1, while
            // round % 3 goes through three dictionary sizes.
            garbled.insert(garbled.begin(), {static_cast<std::uint8_t>(round % 4 / 2),
                                             static_cast<std::uint8_t>(minDictionaryBits + round % 3)});
        }
        // The result code is not checked, because garbled bits may still form a complete stream.
        // Only the output size is bounded: a token takes at least one bit and yields at most
        // maxMatchLength bytes.
        const Outcome outcome = unpack(garbled);
        // What any input can describe is bounded by its bits.
        EXPECT_LE(outcome.output.size(), garbled.size() * 8 * maxMatchLength);
    }
}

} // namespace
} // namespace zentyr::implode
