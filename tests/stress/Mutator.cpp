#include "tests/stress/Mutator.h"

#include <array>
#include <cstdio>

namespace zentyr::stress {
namespace {

/// Numbers that readers trip over: the ends of each width, and the ones next to them.
constexpr std::array<std::uint64_t, 14> telling = {
    0, 1, 2, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFFFFFFFFFF};
constexpr std::array<std::uint8_t, 4> widths = {1, 2, 4, 8};
constexpr std::size_t mostInsertedBytes = 64;
// Raw bytes are garbled a few at a time, or filled over a longer run; a telling number is set in at most four bytes.
constexpr std::size_t mostGarbledBytes = 8;
constexpr std::size_t longestFill = 512;
constexpr std::size_t widthsOfRawNumbers = 3;
// A stream's records take one to this many changes of their values, and then, as often as not, one of their structure.
constexpr std::size_t mostValueChanges = 3;
constexpr int structureChangePercent = 50;
// A change of value falls in a record's body two times in three; else on its length, mostly, or on its header.
constexpr std::size_t bodyChangeThirds = 2;
constexpr int lengthChangePercent = 60;
// The bytes inserted into a record are half of them zero.
constexpr int zeroInsertedPercent = 50;
constexpr int bitsInByte = 8;

// The percentages of the cases that damage raw bytes of the compound file, raw bytes of one stream, and a batch of
// saved records. The rest damage the records of a record stream.
constexpr std::size_t rawFileShare = 10;
constexpr std::size_t rawStreamShare = 15;
constexpr std::size_t savedBatchShare = 15;

std::size_t below(Random& random, std::size_t count)
{
    return count ? std::uniform_int_distribution<std::size_t>(0, count - 1)(random) : 0;
}

bool chance(Random& random, int percent)
{
    return below(random, 100) < static_cast<std::size_t>(percent);
}

std::uint64_t tellingNumber(Random& random, std::uint64_t original)
{
    switch (below(random, 4)) {
    case 0: return original + 1;
    case 1: return original - 1;
    case 2: return random();
    default: return telling[below(random, telling.size())];
    }
}

/// Flips, sets, cuts or fills raw bytes.
std::string damageBytes(Bytes& bytes, Random& random)
{
    char text[80];
    if (bytes.empty())
        return "empty";
    const std::size_t at = below(random, bytes.size());
    switch (below(random, 5)) {
    case 0:
        bytes[at] ^= static_cast<std::uint8_t>(1 << below(random, bitsInByte));
        std::snprintf(text, sizeof text, "bit flipped at %zu", at);
        break;
    case 1: {
        const std::size_t count = 1 + below(random, mostGarbledBytes);
        for (std::size_t each = at; each < std::min(bytes.size(), at + count); ++each)
            bytes[each] = static_cast<std::uint8_t>(random());
        std::snprintf(text, sizeof text, "%zu bytes at %zu garbled", count, at);
        break;
    }
    case 2:
        bytes.resize(at);
        std::snprintf(text, sizeof text, "cut at %zu", at);
        break;
    case 3: {
        const std::uint8_t width = widths[below(random, widthsOfRawNumbers)];
        const std::uint64_t value = telling[below(random, telling.size())];
        for (std::uint8_t each = 0; each < width && at + each < bytes.size(); ++each)
            bytes[at + each] = static_cast<std::uint8_t>(value >> (8 * each));
        std::snprintf(text, sizeof text, "%u bytes at %zu set to %llx", width, at,
                      static_cast<unsigned long long>(value));
        break;
    }
    default: {
        const std::size_t count = 1 + below(random, longestFill);
        const std::uint8_t fill = below(random, 2) ? 0 : 0xFF;
        std::fill(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + count), fill);
        std::snprintf(text, sizeof text, "%zu bytes at %zu filled with %02x", count, at, fill);
        break;
    }
    }
    return text;
}

/// Changes the values of records as their reader sees them, then maybe their structure.
std::string damageRecords(RecordLayout layout, Random& random, Bytes& stored)
{
    std::string done;
    char text[96];
    const auto& records = layout.records();
    const std::size_t changes = 1 + below(random, mostValueChanges);
    for (std::size_t change = 0; change < changes; ++change) {
        const LaidOutRecord& record = records[below(random, records.size())];
        if (record.bodyEnd > record.bodyStart && below(random, 3) < bodyChangeThirds) {
            // A value in the body.
            const std::uint32_t at =
                record.bodyStart + static_cast<std::uint32_t>(below(random, record.bodyEnd - record.bodyStart));
            const std::uint8_t width = widths[below(random, widths.size())];
            layout.setNumber(at, width, tellingNumber(random, layout.number(at, width)));
            std::snprintf(text, sizeof text, "value of %u bytes at %u in record %u; ", width, at, record.tag);
        } else {
            // The length, or the flags, tag and version.
            if (record.lengthWidth && chance(random, lengthChangePercent)) {
                const std::uint64_t length = layout.number(record.lengthAt, record.lengthWidth);
                layout.setNumber(record.lengthAt, record.lengthWidth, tellingNumber(random, length));
                std::snprintf(text, sizeof text, "length of record %u at %u; ", record.tag, record.start);
            } else {
                const std::uint32_t at =
                    record.start + static_cast<std::uint32_t>(below(random, record.lengthAt - record.start));
                layout.plain()[at] ^= static_cast<std::uint8_t>(1 << below(random, bitsInByte));
                std::snprintf(text, sizeof text, "header of record %u at %u; ", record.tag, record.start);
            }
        }
        done += text;
    }

    if (chance(random, structureChangePercent)) {
        const std::size_t index = below(random, records.size());
        const LaidOutRecord record = records[index];
        const char* what = "";
        bool made = false;
        switch (below(random, 5)) {
        case 0: made = layout.removeRecord(index), what = "removed"; break;
        case 1: made = layout.duplicateRecord(index), what = "doubled"; break;
        case 2: made = layout.swapWithNext(index), what = "swapped with the next"; break;
        case 3: {
            Bytes bytes(1 + below(random, mostInsertedBytes));
            for (std::uint8_t& each : bytes)
                each = chance(random, zeroInsertedPercent) ? 0 : static_cast<std::uint8_t>(random());
            made = layout.insertInto(
                index, static_cast<std::uint32_t>(below(random, 1 + record.bodyEnd - record.bodyStart)), bytes);
            what = "lengthened";
            break;
        }
        default:
            layout.plain().resize(record.start + below(random, record.bodyEnd - record.start + 1));
            made = true, what = "cut short, with all after it";
            break;
        }
        if (made) {
            std::snprintf(text, sizeof text, "record %u at %u %s; ", record.tag, record.start, what);
            done += text;
        }
    }
    stored = layout.stored();
    return done;
}

/// The records as the stream holds them: packed again if they were packed.
void storeRecords(const Seed::StreamLayout& stream, Bytes records, ImageEntry& entry)
{
    if (stream.packed) {
        PackedStream packed = *stream.packed;
        packed.records = std::move(records);
        entry.bytes = packed.pack();
    } else {
        entry.bytes = std::move(records);
    }
}

} // namespace

bool Seed::load(const std::wstring& path)
{
    name = path.substr(path.find_last_of(L"\\/") + 1);
    file = readWholeFile(path);
    if (file.empty() || !image.read(path))
        return false;
    for (std::size_t entry = 0; entry < image.entries().size(); ++entry) {
        const ImageEntry& each = image.entries()[entry];
        if (each.isStorage)
            continue;
        StreamLayout stream{.entry = entry, .packed = PackedStream::unpack(each.bytes)};
        if (stream.layout.parse(stream.packed ? stream.packed->records : each.bytes))
            recordStreams.push_back(std::move(stream));
    }
    savedBlocks = findSavedBlocks(*this);
    return true;
}

bool Mutator::writeMutant(const Seed& seed, Random& random, const std::wstring& path, std::string& description)
{
    const std::size_t choice = below(random, 100);
    if (choice < rawFileShare || seed.recordStreams.empty()) {
        Bytes file = seed.file;
        description = "file: " + damageBytes(file, random);
        return writeWholeFile(path, file);
    }

    ReportImage image = seed.image;
    if (choice < rawFileShare + rawStreamShare) {
        std::vector<std::size_t> streams;
        for (std::size_t entry = 0; entry < image.entries().size(); ++entry)
            if (!image.entries()[entry].isStorage)
                streams.push_back(entry);
        ImageEntry& entry = image.entries()[streams[below(random, streams.size())]];
        description = printable(entry.path) + " stored: " + damageBytes(entry.bytes, random);
        return image.write(path);
    }

    if (choice < rawFileShare + rawStreamShare + savedBatchShare && !seed.savedBlocks.empty()) {
        // A batch of saved records, put at the end of its stream, where its description now points.
        const SavedBlock& block = seed.savedBlocks[below(random, seed.savedBlocks.size())];
        Bytes expanded = block.expanded;
        ImageEntry& bulk = image.entries()[block.streamEntry];
        description = "batch in " + printable(bulk.path) + ": " + damageBytes(expanded, random);
        const Bytes packed = packBlock(expanded, block.iv);
        const auto position = static_cast<std::uint32_t>(bulk.bytes.size());
        bulk.bytes.insert(bulk.bytes.end(), packed.begin(), packed.end());
        const Seed::StreamLayout& described = seed.recordStreams[block.descriptionsStream];
        RecordLayout layout = described.layout;
        const LaidOutRecord& record = layout.records()[block.description];
        constexpr std::uint32_t positionAt = 8;
        constexpr std::uint32_t sizeAt = 12;
        layout.setNumber(record.bodyStart + positionAt, 4, position);
        layout.setNumber(record.bodyStart + sizeAt, 4, packed.size());
        storeRecords(described, layout.stored(), image.entries()[described.entry]);
        return image.write(path);
    }

    const Seed::StreamLayout& stream = seed.recordStreams[below(random, seed.recordStreams.size())];
    ImageEntry& entry = image.entries()[stream.entry];
    Bytes records;
    description = printable(entry.path) + (stream.packed ? " records: " : " plain records: ") +
                  damageRecords(stream.layout, random, records);
    storeRecords(stream, std::move(records), entry);
    return image.write(path);
}

std::string Mutator::damageRecordFile(Bytes& file, Random& random)
{
    // Its records: a 16-bit tag, a 16-bit length and the data, one after the other.
    struct Record
    {
        std::size_t start;
        std::size_t size;
    };
    std::vector<Record> records;
    for (std::size_t at = 0; at + 4 <= file.size();) {
        const std::size_t size = 4 + (file[at + 2] | (file[at + 3] << 8));
        if (at + size > file.size())
            break;
        records.push_back({at, size});
        at += size;
    }
    if (records.empty() || below(random, 100) < rawFileShare + rawStreamShare)
        return "raw bytes: " + damageBytes(file, random);

    const Record record = records[below(random, records.size())];
    const unsigned tag = file[record.start] | (file[record.start + 1] << 8);
    char text[96];
    switch (below(random, 5)) {
    case 0: {
        const std::uint64_t length = tellingNumber(random, record.size - 4);
        file[record.start + 2] = static_cast<std::uint8_t>(length);
        file[record.start + 3] = static_cast<std::uint8_t>(length >> 8);
        std::snprintf(text, sizeof text, "length of record %u at %zu", tag, record.start);
        break;
    }
    case 1: {
        // The tag of another record, so that a reader meets a record where it expects another.
        const Record other = records[below(random, records.size())];
        file[record.start] = file[other.start];
        file[record.start + 1] = file[other.start + 1];
        std::snprintf(text, sizeof text, "tag of record %u at %zu", tag, record.start);
        break;
    }
    case 2:
        file.erase(file.begin() + static_cast<std::ptrdiff_t>(record.start),
                   file.begin() + static_cast<std::ptrdiff_t>(record.start + record.size));
        std::snprintf(text, sizeof text, "record %u at %zu removed", tag, record.start);
        break;
    case 3: {
        const Bytes copy(file.begin() + static_cast<std::ptrdiff_t>(record.start),
                         file.begin() + static_cast<std::ptrdiff_t>(record.start + record.size));
        file.insert(file.begin() + static_cast<std::ptrdiff_t>(record.start), copy.begin(), copy.end());
        std::snprintf(text, sizeof text, "record %u at %zu doubled", tag, record.start);
        break;
    }
    default: {
        if (record.size <= 4)
            return "raw bytes: " + damageBytes(file, random);
        const std::size_t at = record.start + 4 + below(random, record.size - 4);
        const std::uint8_t width = widths[below(random, widths.size())];
        std::uint64_t value = tellingNumber(random, 0);
        for (std::size_t byte = 0; byte < width && at + byte < record.start + record.size; ++byte, value >>= 8)
            file[at + byte] = static_cast<std::uint8_t>(value);
        std::snprintf(text, sizeof text, "value of %u bytes at %zu in record %u", width, at, tag);
        break;
    }
    }
    return std::string("records: ") + text;
}

std::string Mutator::damageBinaryFile(Bytes& file, Random& random)
{
    return "raw bytes: " + damageBytes(file, random);
}

std::string Mutator::damageTextFile(Bytes& file, Random& random)
{
    // A line past this many bytes is longer than the designer file reader keeps.
    constexpr std::size_t longLine = 3000;
    std::vector<Bytes> lines;
    for (std::size_t at = 0; at < file.size();) {
        std::size_t end = at;
        while (end < file.size() && file[end] != '\n')
            ++end;
        lines.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at),
                           file.begin() + static_cast<std::ptrdiff_t>(std::min(end + 1, file.size())));
        at = end + 1;
    }
    if (lines.size() < 2 || below(random, 100) < rawFileShare + rawStreamShare)
        return "raw bytes: " + damageBytes(file, random);

    const std::size_t at = below(random, lines.size());
    char text[96];
    switch (below(random, 6)) {
    case 0:
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        std::snprintf(text, sizeof text, "line %zu dropped", at);
        break;
    case 1:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
        std::snprintf(text, sizeof text, "line %zu doubled", at);
        break;
    case 2: {
        const std::size_t other = below(random, lines.size());
        std::swap(lines[at], lines[other]);
        std::snprintf(text, sizeof text, "lines %zu and %zu swapped", at, other);
        break;
    }
    case 3:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), Bytes{'\r', '\n'});
        std::snprintf(text, sizeof text, "blank line before line %zu", at);
        break;
    case 4: {
        // The value of an assignment, or the end of another line, becomes a telling number.
        Bytes& line = lines[at];
        const auto equals = std::find(line.begin(), line.end(), '=');
        const std::string number = std::to_string(static_cast<std::int64_t>(tellingNumber(random, 1)));
        line.erase(equals == line.end() ? line.begin() + static_cast<std::ptrdiff_t>(line.size() / 2) : equals + 1,
                   line.end());
        line.insert(line.end(), number.begin(), number.end());
        line.insert(line.end(), {'\r', '\n'});
        std::snprintf(text, sizeof text, "value of line %zu set to %s", at, number.c_str());
        break;
    }
    default: {
        Bytes& line = lines[at];
        const std::size_t keep = line.size() > 2 ? line.size() - 2 : 0;
        Bytes longer(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(keep));
        while (longer.size() < longLine)
            longer.insert(longer.end(), line.begin(),
                          line.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(keep, 1)));
        longer.insert(longer.end(), {'\r', '\n'});
        line = std::move(longer);
        std::snprintf(text, sizeof text, "line %zu made %zu bytes long", at, line.size());
        break;
    }
    }
    file.clear();
    for (const Bytes& line : lines)
        file.insert(file.end(), line.begin(), line.end());
    return text;
}

} // namespace zentyr::stress
