/*
 * Packs bytes held in memory files and unpacks them again, through zlib streams with or without
 * AES in cipher feedback mode and through the implode module, and compares what comes back.
 * Generated sample data and one published key with its initialisation vector feed tests of several
 * classes. Damaged copies of packed data must end in an error rather than in wrong bytes, a crash
 * or a huge allocation. The zlib streams are told where packed data starts, whereas the implode
 * stream reads from the file's current position, so a file just packed has to be rewound first.
 * The implode buffers are shared between tests.
 */
#include "support/buffers/CSSegmentedFile.h"
#include "support/files/CSMemFile.h"
#include "support/buffers/SizeLimitedBuffer.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/CSStatusSink.h"
#include "support/streams/CSAesCipher.h"
#include "support/streams/CSCfbStream.h"
#include "support/streams/CSImplodeStream.h"
#include "support/streams/CSZFileBufferCompressor.h"
#include "support/streams/StreamMessages.h"
#include "support/system/Profile.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/MemoryFileBase.h"
#include "tests/harness/PrivateRegistry.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <array>
#include <random>

namespace zentyr::test {
namespace {

// The examples of NIST SP 800-38A, F.3.
constexpr CipherSetup nist{
    {0x2B, 0x7E, 0x15, 0x16, 0x28, 0xAE, 0xD2, 0xA6, 0xAB, 0xF7, 0x15, 0x88, 0x09, 0xCF, 0x4F, 0x3C},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
// Four blocks of 16 bytes, matched one for one by the cipher text below. The blanks only separate
// blocks.
constexpr char nistPlainText[] = "6BC1BEE22E409F96E93D7E117393172A AE2D8A571E03AC9C9EB76FAC45AF8E51"
                                 "30C81C46A35CE411E5FBC1191A0A52EF F69F2445DF4F9B17AD2B417BE66C3710";
constexpr char nistCipherText[] = "3B3FD92EB72DAD20333449F8E83CFB4A C8A64537A0B3A93FCDE3CDAD9F1CE58B"
                                  "26751F67A3CBB140B1808CF187A4F4DF C04B05357C5D1C0EEAC4C66F9FF7F2E6";

/// Compresses to about half, so that both the plain and the packed form span several windows.
std::vector<std::byte> sampleData(std::size_t size = 300000)
{
    // The generator keeps its default seed, so each call yields the same bytes. Sixteen values
    // need four bits of each byte, hence the packing to about half.
    std::mt19937 random;
    std::vector<std::byte> bytes(size);
    std::ranges::generate(bytes, [&] { return static_cast<std::byte>(random() % 16); });
    return bytes;
}

TEST(Cipher, MatchesThePublishedVectorsInPiecesOfAnySize)
{
    CSAesCipher aes(nist.key);
    // Pieces of 1, 10 or 37 bytes end inside a 16-byte block, so the stream has to carry its place
    // in the block from one call to the next. With 37, the 64 bytes go in as 37 and 27.
    for (const std::size_t pieceSize : {1, 10, 16, 37, 64}) {
        SCOPED_TRACE(pieceSize);
        auto bytes = fromHex(nistPlainText);
        const auto inPieces = [&](auto operation) {
            // Feedback changes with each byte, so every pass starts a new stream from the
            // initialisation vector. The cipher object is shared by all passes.
            CSCfbStream stream(aes, nist.iv);
            for (std::size_t start = 0; start < bytes.size(); start += pieceSize)
                ASSERT_OK((stream.*operation)({&bytes[start], std::min(pieceSize, bytes.size() - start)}));
        };
        inPieces(&CSCfbStream::encrypt);
        EXPECT_TRUE(hasBytes(bytes, nistCipherText));
        inPieces(&CSCfbStream::decrypt);
        EXPECT_TRUE(hasBytes(bytes, nistPlainText));
    }

    auto bytes = fromHex("6BC1BEE22E409F96E93D7E117393172AAE2D");
    // The last argument sets feedback of one byte instead of a whole block. The first byte, 3B, is
    // the same as above because both start from the same vector; the second already differs. The
    // 18 bytes also show that no padding to a block is needed.
    ASSERT_OK(CSCfbStream(aes, nist.iv, 1).encrypt(bytes));
    EXPECT_TRUE(hasBytes(bytes, "3B79424C9C0DD436BACE9E0ED4586A4F32B9"));
}

// The settings are read once, so only a new process can be given others.
TEST(CipherSettings, ComeFromTheInstallationUnlessTheyAreMalformed)
{
    // Runs in the child process of the exit test below, and its answer comes back as the exit
    // code.
    const auto takesSettings = [] {
        const PrivateRegistry machine(HKEY_LOCAL_MACHINE);
        const SettingsKey key = SettingsKey::create(HKEY_LOCAL_MACHINE, installationKey);
        // Digits of either case are accepted, so this is the same key as in the published example.
        key.writeText(L"StreamKey", L"2b7e151628aed2a6ABF7158809CF4F3C");
        // The final G is no hexadecimal digit, so the whole vector is refused and the default
        // applies. No spill file vector is written at all, which must lead to its default as well.
        key.writeText(L"BlockListVector", L"0001020304050607080910111213141G");
        // Stored reports depend on the defaults.
        return installationStreamKey() == nist.key &&
               hasBytes(std::as_bytes(std::span(blockListIV())), "8E4B4B7DF60C967AA2508751FA3E700E") &&
               hasBytes(std::as_bytes(std::span(spillFileIV())), "58FB533CCBBA67A24BF9B6B9C84CC4E0");
    };
    // Leaves the child at once, without running destructors or exit handlers.
    EXPECT_EXIT(std::_Exit(takesSettings() ? 0 : 1), testing::ExitedWithCode(0), "");
    // The lambda has not run in this process, so the key read here is the default one.
    EXPECT_TRUE(hasBytes(std::as_bytes(std::span(installationStreamKey())), "7AC4E86C1E270874A56CF35D5F9095BA"));
}

TEST(CompressStream, WritesOneEncipheredZlibStreamAndReadsItBack)
{
    const auto data = sampleData();
    CSMemFile source(data);
    CSMemFile packed;
    std::uint32_t packedSize = 0;
    CSCompressStream stream;
    // Packs the 250,000 bytes from offset 10 on, so that a start other than 0 is covered too.
    ASSERT_OK(stream.compress(&source, 10, 250000, packed, packedSize, nist));
    EXPECT_EQ(packedSize, packed.getLength());
    const std::vector expected(data.begin() + 10, data.begin() + 250010);

    std::vector deciphered(packed.bytes().begin(), packed.bytes().end());
    CSAesCipher aes(nist.key);
    // Deciphered and inflated here by zlib's own function, so an error that packing and unpacking
    // had in common would still show.
    ASSERT_OK(CSCfbStream(aes, nist.iv).decrypt(deciphered));
    std::vector<std::byte> inflated(expected.size());
    uLongf inflatedSize = 250000;
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &inflatedSize,
                         reinterpret_cast<const Bytef*>(deciphered.data()), packedSize),
              Z_OK);
    EXPECT_TRUE(inflated == expected);

    // The destination already holds one byte, and the output has to follow it.
    CSMemFile expanded(fromHex("FF"));
    std::uint32_t size = 0;
    // The expected size of 400,000 is too large on purpose. The comparison below also compares
    // lengths, so anything extended beyond the 250,000 bytes must have been cut off again.
    ASSERT_OK(stream.decompress(packed, 0, packedSize, expanded, size, nist, {true, 400000}));
    EXPECT_EQ(size, expected.size());
    EXPECT_TRUE(std::ranges::equal(expanded.bytes().subspan(1), expected));

    // A buffered destination cannot be extended ahead.
    CSFileBuffer buffered(&expanded);
    EXPECT_OK(stream.decompress(packed, 0, packedSize, buffered, size, nist, {true, 400000}));

    // Compressing, a source shorter than the count asked of it is no damage of stored data.
    EXPECT_EQ(stream.compress(&source, 1, 300000, packed, packedSize, nist), Status::memoryFull);
}

// Packed data that cannot be read back says that the file is damaged, whichever way it is: no memory ran out.
TEST(CompressStream, DamagedPackedDataReadsAsInvalidData)
{
    CSMemFile source(sampleData());
    CSMemFile packedFile;
    std::uint32_t packedSize = 0;
    ASSERT_OK(CSCompressStream().compress(&source, 0, 300000, packedFile, packedSize, nist));
    ASSERT_GT(packedSize, 64512u); // so that a cut falls in a later chunk
    const std::vector<std::byte> packed(packedFile.bytes().begin(), packedFile.bytes().end());

    struct Case
    {
        const char* name;
        std::vector<std::byte> bytes;
        std::uint32_t storedSize; ///< what the caller says the packed data takes
        Encipherment cipher;
    };
    std::vector<std::byte> zeroed(packed.size());
    std::vector<std::byte> flipped = packed;
    // Changes a byte every 997, so damage falls all along the data. XOR with a value other than
    // zero is sure to change the byte.
    for (std::size_t at = 100; at < flipped.size(); at += 997)
        flipped[at] ^= std::byte{0x5A};
    // The stored size and the actual length vary separately: one case claims a byte too few for an
    // intact file, another claims the full size for a file that lost 1000 bytes. An empty cipher
    // means that the data is taken as it is.
    const Case cases[] = {
        {"zeroed", zeroed, packedSize, nist},
        {"zeroed, not enciphered", zeroed, packedSize, {}},
        {"bytes changed", flipped, packedSize, nist},
        {"another initialisation vector", packed, packedSize, CipherSetup{nist.key, {}}},
        {"stored size short of the stream's end", packed, packedSize - 1, nist},
        {"file shorter than the stored size", std::vector(packed.begin(), packed.end() - 1000), packedSize, nist},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CSMemFile damaged(each.bytes);
        CSMemFile expanded;
        std::uint32_t size = 0;
        // Clears what an earlier case left, so that the error examined below can only come from
        // this call.
        clearCurrentError();
        EXPECT_EQ(CSCompressStream().decompress(damaged, 0, each.storedSize, expanded, size, each.cipher),
                  StreamError::invalidData);
        const CSErrorRef error = getCurrentError();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->getMessage(), L"The file contains invalid data.");
    }
}

/// A file in memory that notes its writes and how long it has been, and whose reads fail past a point.
class WatchedFile final : public MemoryFileBase
{
public:
    using MemoryFileBase::MemoryFileBase;

    Status read(void* buffer, std::uint32_t count, std::uint32_t& actual) override
    {
        // The whole request counts, not the bytes that could still be delivered: with a limit of
        // 100,000, asking for 20,000 at 90,000 fails outright and reads nothing.
        if (getPosition() + count > readableLength)
            return reportError(FileError::accessDenied);
        return MemoryFileBase::read(buffer, count, actual);
    }
    Status write(const void* bytes, std::size_t count) override
    {
        // Noted before the write is carried out, so the list gives the size of each request in
        // order.
        writes.push_back(count);
        return MemoryFileBase::write(bytes, count);
    }
    Status setLength(std::uint32_t length) override
    {
        // Keeps the peak, since a destination extended ahead is cut back later and its final
        // length would not show it.
        longest = std::max(longest, length);
        return MemoryFileBase::setLength(length);
    }

    std::uint32_t readableLength = CSFileBase::unknown;
    std::vector<std::size_t> writes;
    std::uint32_t longest = 0; ///< the greatest length that the file was given
};

struct ProgressLog final : CSStatusSink
{
    void onProgress(std::uint32_t done, std::uint32_t total, std::uint32_t cookie) override
    {
        // Stored in the order done, total, cookie, which the test relies on when it unpacks an
        // entry.
        heard.push_back({done, total, cookie});
    }
    std::vector<std::array<std::uint32_t, 3>> heard;
};

TEST(ImplodeStream, PacksAndUnpacksAFileInTheImplodeFormatThroughTheModule)
{
    // The format's published example.
    const std::uint8_t example[] = {0x00, 0x04, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f};
    CSMemFile packedExample(std::as_bytes(std::span(example)));
    CSMemFile unpackedExample;
    ASSERT_TRUE(CSImplodeStream(&packedExample, &unpackedExample).explode());
    const std::span<const std::byte> text = unpackedExample.bytes();
    // Eight packed bytes give 13 characters. The text has no terminator, so its length is passed
    // along.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.data()), text.size()), "AIAIAIAIAIAIA");

    // The source is read from its position on; binary, with the largest dictionary. Files given to the operation
    // replace those given to the stream.
    const std::vector<std::byte> data = sampleData();
    CSMemFile source(data);
    // Leaves 299,000 of the 300,000 bytes to be packed.
    ASSERT_OK(source.seekTo(1000));
    CSMemFile packed;
    CSMemFile unused;
    ASSERT_TRUE(CSImplodeStream(&unused, &unused).implode(&source, &packed));
    EXPECT_EQ(unused.getLength(), 0u);
    ASSERT_GT(packed.bytes().size(), 2u);
    EXPECT_LT(packed.bytes().size(), data.size() - 1000);
    // The first header byte gives the literal type, 0 for binary; the second gives the dictionary
    // size, where 6 is the largest of the values 4 to 6.
    EXPECT_EQ(packed.bytes()[0], std::byte{0});
    EXPECT_EQ(packed.bytes()[1], std::byte{6});
    // Packing leaves the position at the end, where unpacking would find nothing.
    ASSERT_OK(packed.seekToBegin());
    CSMemFile unpacked;
    ASSERT_TRUE(CSImplodeStream(nullptr, nullptr).explode(&packed, &unpacked));
    EXPECT_TRUE(std::ranges::equal(unpacked.bytes(), std::span(data).subspan(1000)));

    // Without both files there is nothing to do.
    EXPECT_FALSE(CSImplodeStream(&source, nullptr).implode());
    EXPECT_FALSE(CSImplodeStream(nullptr, &unpacked).explode());

    // Damaged data is refused.
    std::vector<std::byte> damaged(packed.bytes().begin(), packed.bytes().end());
    // The end code is lost with the second half, so unpacking cannot finish.
    damaged.resize(damaged.size() / 2);
    CSMemFile cut(damaged);
    CSMemFile partial;
    EXPECT_FALSE(CSImplodeStream(&cut, &partial).explode());
}

TEST(ImplodeStream, GathersThePackedBytesInBlocksOfTheSharedBuffer)
{
    // A source that packs to less than a block is written once, at the end.
    const std::vector<std::byte> small = sampleData(20000);
    CSMemFile smallSource(small);
    WatchedFile smallPacked;
    ASSERT_TRUE(CSImplodeStream(&smallSource, &smallPacked).implode());
    // A single entry equal to the file's length means one write and no empty one after it.
    EXPECT_THAT(smallPacked.writes, testing::ElementsAre(smallPacked.getLength()));

    // Bytes that do not pack fill whole blocks.
    std::mt19937 random(5);
    // Random bytes offer hardly any repeats, and a literal costs nine bits in binary mode, so
    // 200,000 bytes grow to about 225,000.
    std::vector<std::byte> noise(200000);
    std::ranges::generate(noise, [&] { return static_cast<std::byte>(random()); });
    CSMemFile noiseSource(noise);
    WatchedFile noisePacked;
    ASSERT_TRUE(CSImplodeStream(&noiseSource, &noisePacked).implode());
    ASSERT_EQ(noisePacked.writes.size(), 4u);
    // The fourth write holds the remainder and is left out of this check.
    EXPECT_THAT(std::span(noisePacked.writes).first(3), testing::Each(ImplodeBuffers::blockSize));
    ASSERT_OK(noisePacked.seekToBegin());
    CSMemFile unpacked;
    ASSERT_TRUE(CSImplodeStream(&noisePacked, &unpacked).explode());
    EXPECT_TRUE(std::ranges::equal(unpacked.bytes(), noise));

    // A source whose reading fails is not packed as though it ended there.
    WatchedFile unreadable(noise);
    // Reading breaks off halfway through the source. Taking that for the end of the file would
    // yield a packed file that looks complete but lacks the rest.
    unreadable.readableLength = 100000;
    CSMemFile packed;
    EXPECT_FALSE(CSImplodeStream(&unreadable, &packed).implode());
}

TEST(ImplodeStream, CutsAnExtendedDestinationToTheBytesUnpackedAndReportsProgress)
{
    const std::vector<std::byte> data = sampleData(100000);
    CSMemFile source(data);
    CSMemFile packed;
    ASSERT_TRUE(CSImplodeStream(&source, &packed).implode());

    // An expected size too small, too large, or one that no data of this size could reach.
    for (const std::uint32_t expected : {1000u, 500000u, 0xFFFFFF00u}) {
        for (const bool preExtend : {false, true}) {
            SCOPED_TRACE(testing::Message() << expected << (preExtend ? ", extended in steps" : ""));
            // Each of the six runs reads the same packed file, so it is rewound every time.
            ASSERT_OK(packed.seekToBegin());
            WatchedFile unpacked;
            ProgressLog progress;
            // Null files leave those given to the constructor in place.
            ASSERT_TRUE(
                CSImplodeStream(&packed, &unpacked, &progress, 77).explode(nullptr, nullptr, preExtend, expected));
            EXPECT_EQ(unpacked.getLength(), data.size());
            EXPECT_TRUE(std::ranges::equal(unpacked.bytes(), data));
            // With 1000 expected, at least 1000 must be reached; with 500,000 the actual 100,000
            // are enough.
            EXPECT_GE(unpacked.longest, std::min<std::uint64_t>(expected, data.size()));
            // The claimed size must not be followed blindly. One packed byte is allowed 518
            // unpacked ones, plus 10 MiB: for 60,000 packed bytes that is 41,565,760, far below
            // the four billion claimed in the last case.
            EXPECT_LE(unpacked.longest, 518ull * packed.getLength() + 0xA00000);
            ASSERT_THAT(progress.heard, testing::Not(testing::IsEmpty()));
            for (const auto& [done, total, cookie] : progress.heard) {
                EXPECT_EQ(total, packed.getLength());
                EXPECT_LE(done, total);
                EXPECT_EQ(cookie, 77u);
            }
        }
    }
}

/// Damaged packed data through the whole road: the stream object, its shared buffers and the loaded module. Any read
/// or write past a block faults, and a block larger than `largestBlock` is a fault too, since nothing that so little
/// data describes needs one.
class DamagedImplodeStream : public testing::Test
{
protected:
    static constexpr std::size_t largestBlock = 16 << 20;

    // The shared buffers are made again under the guard pages, and freed before they go.
    DamagedImplodeStream() { ImplodeBuffers::release(); }
    // The body of a destructor runs before members are destroyed, so the shared buffers are freed
    // while m_guardPages still exists. Lifting the limit keeps it from applying to later tests.
    ~DamagedImplodeStream() override
    {
        ImplodeBuffers::release();
        GuardPages::limitBlocks(SIZE_MAX, nullptr);
    }
    void SetUp() override
    {
        // A block over the limit is recorded as a failure with its size.
        GuardPages::limitBlocks(largestBlock, [](std::size_t requested) {
            ADD_FAILURE() << "a block of " << requested << " bytes was asked for";
        });
    }

private:
    GuardPages m_guardPages;
};

TEST_F(DamagedImplodeStream, NeverCrashesHangsOrClaimsMoreThanTheDataCanHold)
{
    // Packings to damage: bytes of few values in the largest dictionary, a long run that packs to a few bytes in a
    // thousand, and the published example in the smallest dictionary.
    const auto packedForm = [](const std::vector<std::byte>& plain) {
        CSMemFile source(plain);
        CSMemFile packed;
        EXPECT_TRUE(CSImplodeStream(&source, &packed).implode());
        return std::vector<std::byte>(packed.bytes().begin(), packed.bytes().end());
    };
    const std::vector<std::byte> packings[] = {packedForm(sampleData(40000)),
                                               packedForm(std::vector<std::byte>(4000000, std::byte{'x'})),
                                               fromHex("00 04 82 24 25 8f 80 7f")};

    // The fixed seed repeats the same 300 rounds in each run, so the round number in the trace is
    // enough to find a failure again.
    std::mt19937 random(23);
    // A bound of 0 gives 0 and avoids a division by zero; otherwise the result stays below the
    // bound.
    const auto below = [&](std::size_t bound) { return bound ? random() % bound : 0; };
    for (int round = 0; round < 300; ++round) {
        // Three packings and five kinds of damage have no common factor, so all 15 pairs come up,
        // each 20 times in 300 rounds.
        std::vector<std::byte> damaged = packings[round % std::size(packings)];
        switch (round % 5) {
        case 0: // bits flipped
            // Flips may hit the same bit twice and cancel out, and a changed literal still
            // unpacks, so this case expects no particular outcome.
            for (int flip = 0; flip < 3; ++flip)
                damaged[below(damaged.size())] ^= std::byte{static_cast<unsigned char>(1u << below(8))};
            break;
        case 1: // cut short, the header too
            // The new size is below the old one, so at least one byte is lost, and nothing at all
            // may remain.
            damaged.resize(below(damaged.size()));
            break;
        case 2: // a piece left out
        {
            const std::size_t from = below(damaged.size());
            // The length is drawn from what follows the start, so the piece stays inside the data.
            // It can be empty.
            damaged.erase(damaged.begin() + from, damaged.begin() + from + below(damaged.size() - from));
            break;
        }
        case 3: // random bits behind a header of either literal type and any dictionary
            damaged.resize(2 + below(4000));
            std::ranges::generate(damaged, [&] { return static_cast<std::byte>(random()); });
            // Written after the random fill, so that the header is valid and the decoder goes on
            // to the random bits: a literal type of 0 or 1, a dictionary of 4 to 6.
            damaged[0] = std::byte{static_cast<unsigned char>(below(2))};
            damaged[1] = std::byte{static_cast<unsigned char>(4 + below(3))};
            break;
        case 4: // a header and a long run of one byte
            damaged = fromHex("00 06");
            // The fill value is drawn once, so all added bytes are equal.
            damaged.resize(2 + below(20000), static_cast<std::byte>(random()));
            break;
        }
        // The expected size comes from the same damaged file.
        const std::uint32_t expected = std::array{0u, 100u, 0x7FFFFFFFu, 0xFFFFFFFFu}[below(4)];
        const bool preExtend = below(2) != 0;
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << damaged.size() << " bytes, expected "
                                        << expected << (preExtend ? ", extended in steps" : ""));

        CSMemFile packed(damaged);
        WatchedFile unpacked;
        const bool unpackedAll = CSImplodeStream(&packed, &unpacked).explode(nullptr, nullptr, preExtend, expected);
        // Cut short, the data lacks its end.
        if (round % 5 == 1)
            EXPECT_FALSE(unpackedAll);
        // Whatever the outcome, the destination holds just the bytes written, no more than the data describes.
        std::uint64_t written = 0;
        // Summed in 64 bits, so that the sum itself cannot wrap.
        for (const std::size_t each : unpacked.writes)
            written += each;
        // Holds after a failure too: whatever was extended ahead has been cut back to the bytes
        // written.
        ASSERT_EQ(unpacked.getLength(), written);
        // Generous on purpose: it grants the longest copy, 518 bytes, to every single bit. Two
        // bytes of data could claim no more than 2 * 8 * 518 = 8288.
        ASSERT_LE(written, damaged.size() * 8 * 518);
    }
}

TEST(CompressedFile, DeliversTheSameBytesAfterAnySeek)
{
    const auto data = sampleData();
    for (const Encipherment& cipher : {Encipherment(), Encipherment(nist)}) {
        CSMemFile source(data);
        // The quoted text gives four bytes in front of the packed data, so the reader has to start
        // at 4, and its positions count from there in unpacked bytes.
        CSMemFile packed(fromHex("'head'"));
        std::uint32_t packedSize = 0;
        ASSERT_OK(CSZFileBufferCompressor::compressAll(source, packed, packedSize, cipher));

        CSZFileBufferCompressor reader(packed, 4);
        reader.beginRead();
        // The key is set after reading has begun and before the first byte is read; plain data
        // gets none.
        if (cipher)
            reader.setKeyAndIV(cipher->key, cipher->iv);
        std::byte bytes[200];
        std::uint32_t actual = 0;
        // Going back matters most, since a zlib stream unpacks only forwards. After 200 bytes from
        // 64400 the position is 64600, so 64412 and 64411 lie behind it, and 5 lies far behind
        // 200,000.
        for (const std::uint32_t position : {0, 64400, 64412, 64411, 200000, 5, 299900}) {
            ASSERT_OK(reader.seekTo(position));
            ASSERT_OK(reader.read(bytes, sizeof bytes, actual));
            // At 299,900 only 100 bytes are left, and a short read at the end is no error.
            EXPECT_EQ(actual, std::min(200u, 300000 - position));
            EXPECT_TRUE(std::equal(bytes, bytes + actual, data.begin() + position)) << position;
        }
        // The last read ended at 300,000, so not even one byte can be skipped.
        EXPECT_EQ(reader.skip(1), FileError::endOfFile);
    }
}

TEST(CompressedFile, DamagedOrCutShortDataReadsAsInvalidData)
{
    CSMemFile source(sampleData());
    CSMemFile packed;
    std::uint32_t packedSize = 0;
    ASSERT_OK(CSZFileBufferCompressor::compressAll(source, packed, packedSize, nist));
    const std::vector<std::byte> bytes(packed.bytes().begin(), packed.bytes().end());
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "zeroed");
        // Cutting keeps the first half intact, so the error arises only after good data; the
        // zeroed copy has its full length but is wrong from the start.
        CSMemFile damaged(cut ? std::vector(bytes.begin(), bytes.begin() + bytes.size() / 2)
                              : std::vector<std::byte>(bytes.size()));
        CSZFileBufferCompressor reader(damaged, 0);
        reader.beginRead();
        reader.setKeyAndIV(nist.key, nist.iv);
        std::vector<std::byte> all(300000);
        std::uint32_t actual = 0;
        // Asks for everything in one call, so that the read must run into the damage wherever it
        // lies.
        EXPECT_EQ(reader.read(all.data(), 300000, actual), StreamError::invalidData);
    }
}

class NumberBuffer : public SizeLimitedBuffer<CSBlockBuffer>
{
public:
    NumberBuffer(std::uint16_t first, std::uint16_t count)
    {
        setItemSize(sizeof first);
        // Two items of two bytes to a block spread even few numbers over blocks: 9000 of them take
        // 4500.
        setItemsPerBlock(2);
        for (std::uint16_t number = first; number < first + count; ++number)
            EXPECT_OK(appendItem(std::as_bytes(std::span(&number, 1))));
        // Set once the items are in place, so that adding them is not affected by it.
        EXPECT_OK(setSpillMode(1));
    }

    using SizeLimitedBuffer::shouldSpill;
    // Tests choose the limit through the field below and can change it between calls.
    std::size_t getSizeLimit() const override { return limit; }
    std::size_t limit = 0;
};

std::vector<std::byte> imageOf(CSBlockBuffer& buffer)
{
    // The buffer states the size of its own image, and a fresh cursor makes the copy start at the
    // beginning.
    std::vector<std::byte> image(buffer.imageSize(ImageForm::full));
    ImageCursor cursor;
    std::size_t copied = 0;
    EXPECT_OK(buffer.readImage(image, ImageForm::full, cursor, copied));
    return image;
}

TEST(SegmentedFile, PacksBlockBuffersAndBlocks)
{
    NumberBuffer large(0, 9000);
    // An empty buffer between two others must add nothing: the expected bytes are the images of
    // the first and the last joined together.
    NumberBuffer empty(0, 0);
    NumberBuffer last(7, 2);
    CSBlockBuffer* const buffers[] = {&large, &empty, &last};
    CSSegmentedFile stream;
    CSMemFile packed;
    CSMemFile expanded;
    std::uint32_t packedSize = 0;
    std::uint32_t size = 0;
    ASSERT_OK(stream.compressBlockList(buffers, ImageForm::full, packed, packedSize));
    // The list was packed without naming a key. It reads back as one stream under the
    // installation's key and the vector for block lists.
    ASSERT_OK(
        stream.decompress(packed, 0, packedSize, expanded, size, CipherSetup{installationStreamKey(), blockListIV()}));
    auto expected = imageOf(large);
    std::ranges::copy(imageOf(last), std::back_inserter(expected));
    // Detaching also empties the file, so the block unpacked next is compared alone.
    EXPECT_TRUE(expanded.detach() == expected);

    // The block is packed behind the list in the same file, so its start has to be noted first.
    const std::uint32_t start = packed.getPosition();
    ASSERT_OK(stream.compressBlock(*last.getBlock(0), ImageForm::full, packed, packedSize, nist.key));
    // Only a key was given for the block; its vector comes from the block's own figures as 32-bit
    // little-endian numbers: capacity 2, count 2, item size 2, and number 0 from the bytes left
    // zero.
    const CipherIV capacityCountSizeNumber{2, 0, 0, 0, 2, 0, 0, 0, 2};
    ASSERT_OK(
        stream.decompress(packed, start, packedSize, expanded, size, CipherSetup{nist.key, capacityCountSizeNumber}));
    EXPECT_EQ(expanded.detach(), imageOf(last));
}

TEST(SegmentedFile, ReportsRunningProgressAndCanBeCancelled)
{
    struct Sink : CSStatusSink
    {
        void onProgress(std::uint32_t done, std::uint32_t total, std::uint32_t cookie) override
        {
            reports.push_back({done, total, cookie});
        }
        std::vector<std::array<std::uint32_t, 3>> reports;
    } sink;

    // The callback asks to cancel whenever it is called. Packing these 100 bytes still completes,
    // while the decompression at the end is stopped.
    CSSegmentedFile stream(&sink, [] { return true; }, 42);
    stream.setTotal(1000);
    // Work done earlier counts towards the total: 300 plus the 100 bytes packed below make the 400
    // of 1000 reported.
    stream.addDone(300);
    CSMemFile source(sampleData(100));
    CSMemFile packed;
    std::uint32_t size = 0;
    ASSERT_OK(stream.compressFile(source, 0, 100, packed, size, nist.key, nist.iv));
    EXPECT_EQ(sink.reports, (decltype(sink.reports){{400, 1000, 42}}));
    EXPECT_EQ(stream.decompress(packed, 0, size, source, size, nist), Status::userCancelled);
}

TEST(SizeLimitedBuffer, TestsItsLimitAtEveryTwentyFirstCall)
{
    NumberBuffer buffer(0, 4);
    // Two full rounds of 21 calls contain two tests of the limit wherever the count stands at the
    // start, so the three runs do not disturb each other.
    const auto spillsIn42Calls = [&](std::size_t limit) {
        buffer.limit = limit;
        return std::ranges::count_if(std::array<int, 42>(), [&](int) { return buffer.shouldSpill(); });
    };
    // Reaching the limit is enough to spill, one byte below it is not, and a limit of 0 means that
    // there is none.
    EXPECT_EQ(spillsIn42Calls(buffer.memoryInUse()), 2);
    EXPECT_EQ(spillsIn42Calls(buffer.memoryInUse() + 1), 0);
    EXPECT_EQ(spillsIn42Calls(0), 0);
}

} // namespace
} // namespace zentyr::test
