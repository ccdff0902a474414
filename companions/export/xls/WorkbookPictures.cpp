#include "companions/export/xls/WorkbookPictures.h"

#include "companions/export/xls/BiffRecords.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace zentyr {
namespace {

// The workbook records that carry the drawings, and the one that continues a record past its room.
enum class DrawingRecordId : std::uint16_t { continued = 0x003C, object = 0x005D, group = 0x00EB, drawing = 0x00EC };

// The drawing format's own records: a 4-bit version, a 12-bit instance, a 16-bit type and a 32-bit length.
enum class ArtType : std::uint16_t {
    groupContainer = 0xF000,
    storeContainer = 0xF001,
    drawingContainer = 0xF002,
    shapeGroupContainer = 0xF003,
    shapeContainer = 0xF004,
    groupInformation = 0xF006,
    storeEntry = 0xF007,
    drawing = 0xF008,
    shapeGroup = 0xF009,
    shape = 0xF00A,
    properties = 0xF00B,
    clientAnchor = 0xF010,
    clientData = 0xF011,
    bitmapBlip = 0xF01F,
};
constexpr std::uint16_t containerVersion = 0xF;

/// The picture kind of a device-independent bitmap, in a store entry and as its blip's instance.
constexpr std::uint8_t bitmapKind = 7;
constexpr std::uint16_t bitmapBlipInstance = 0x7A8;
constexpr std::uint8_t blipTag = 0xFF;
constexpr std::size_t uidSize = 16;

// A shape's kind and flags: the group that holds a drawing's shapes, and a picture that has an anchor.
constexpr std::uint16_t pictureFrameKind = 75;
constexpr std::uint32_t groupFlags = 0x0005;   // a group, and the drawing's topmost
constexpr std::uint32_t pictureFlags = 0x0A00; // has an anchor, has a kind
/// The property that names a shape's picture in the store, by its place from 1.
constexpr std::uint16_t pictureProperty = 0x4104;

constexpr std::uint32_t shapesPerCluster = 1024;

// The object record's parts: what the object is, and its end.
constexpr std::uint16_t commonPart = 0x15, commonPartSize = 0x12;
constexpr std::uint16_t pictureObject = 8;
constexpr std::uint16_t lockedAndPrinted = 0x6011;
constexpr std::uint16_t formatPart = 0x07, bitmapFormat = 0x0009;
constexpr std::uint16_t pictureFlagsPart = 0x08;
constexpr std::uint16_t objectLimit = 0xFFFF;

void putArtHead(std::string& out, std::uint16_t version, std::uint16_t instance, ArtType type, std::uint32_t length)
{
    putU16(out, static_cast<std::uint16_t>(version | instance << 4));
    putU16(out, static_cast<std::uint16_t>(type));
    putU32(out, length);
}

constexpr std::uint32_t artHeadSize = 8;

/// Appends `data` as a record of `id`, continued in as many records as its room asks.
void putRecord(std::string& out, DrawingRecordId id, std::string_view data)
{
    const std::size_t recordRoom = BiffRecords(BiffVersion::biff8).recordRoom();
    DrawingRecordId next = id;
    do {
        const std::size_t length = std::min(recordRoom, data.size());
        putU16(out, static_cast<std::uint16_t>(next));
        putU16(out, static_cast<std::uint16_t>(length));
        out.append(data.substr(0, length));
        data.remove_prefix(length);
        next = DrawingRecordId::continued;
    } while (!data.empty());
}

/// A record of `id` of `length` bytes whose data comes in pieces, continued in as many records as its room asks, each
/// headed as `putRecord` heads it.
class ContinuedRecord
{
public:
    ContinuedRecord(const std::function<bool(std::string_view)>& write, DrawingRecordId id, std::uint64_t length)
        : m_write(write), m_next(id), m_left(length)
    {}

    bool append(std::string_view data)
    {
        while (!data.empty()) {
            if (m_roomLeft == 0) {
                const auto length = static_cast<std::uint16_t>(std::min<std::uint64_t>(recordRoom(), m_left));
                std::string head;
                putU16(head, static_cast<std::uint16_t>(m_next));
                putU16(head, length);
                if (!m_write(head))
                    return false;
                m_roomLeft = length;
                m_next = DrawingRecordId::continued;
            }
            const std::size_t taken = std::min<std::size_t>(m_roomLeft, data.size());
            if (!m_write(data.substr(0, taken)))
                return false;
            data.remove_prefix(taken);
            m_roomLeft -= taken;
            m_left -= taken;
        }
        return true;
    }

    /// The bytes of a record of `length` bytes with its heads.
    static std::uint64_t sizeWithHeads(std::uint64_t length)
    {
        constexpr std::uint64_t headSize = 4;
        return length + headSize * std::max<std::uint64_t>(1, (length + recordRoom() - 1) / recordRoom());
    }

private:
    static std::size_t recordRoom() { return BiffRecords(BiffVersion::biff8).recordRoom(); }

    const std::function<bool(std::string_view)>& m_write;
    DrawingRecordId m_next;
    std::uint64_t m_left;
    std::size_t m_roomLeft = 0;
};

void putUid(std::string& out, std::uint32_t blip, std::size_t hash)
{
    // Any sixteen bytes that differ between the store's pictures: the picture's place and the hash of its bytes.
    putU32(out, blip);
    putU32(out, static_cast<std::uint32_t>(hash));
    putU32(out, static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32));
    putU32(out, 0x5A54524Eu);
}

std::size_t hashOf(std::span<const std::byte> bytes)
{
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

/// The container of one picture shape up to its client data, where the object record follows.
std::string pictureShape(std::uint32_t id, const PictureAnchor& anchor, std::uint32_t blip)
{
    constexpr std::uint32_t shapeSize = 8, propertiesSize = 6, anchorSize = 18;
    constexpr std::uint32_t contentSize =
        artHeadSize + shapeSize + artHeadSize + propertiesSize + artHeadSize + anchorSize + artHeadSize;
    std::string out;
    putArtHead(out, containerVersion, 0, ArtType::shapeContainer, contentSize);
    putArtHead(out, 2, pictureFrameKind, ArtType::shape, shapeSize);
    putU32(out, id);
    putU32(out, pictureFlags);
    putArtHead(out, 3, 1, ArtType::properties, propertiesSize);
    putU16(out, pictureProperty);
    putU32(out, blip);
    putArtHead(out, 0, 0, ArtType::clientAnchor, anchorSize);
    putU16(out, 0); // moves and sizes with its cells
    for (const std::uint16_t value :
         {anchor.firstColumn, anchor.firstColumnOffset, anchor.firstRow, anchor.firstRowOffset, anchor.lastColumn,
          anchor.lastColumnOffset, anchor.lastRow, anchor.lastRowOffset})
        putU16(out, value);
    putArtHead(out, 0, 0, ArtType::clientData, 0);
    return out;
}

std::string pictureObjectRecord(std::uint16_t id)
{
    std::string out;
    putU16(out, commonPart);
    putU16(out, commonPartSize);
    putU16(out, pictureObject);
    putU16(out, id);
    putU16(out, lockedAndPrinted);
    out.append(12, '\0');
    putU16(out, formatPart);
    putU16(out, 2);
    putU16(out, bitmapFormat);
    putU16(out, pictureFlagsPart);
    putU16(out, 2);
    putU16(out, 0);
    putU32(out, 0); // the end
    return out;
}

} // namespace

bool WorkbookPictures::sameBytes(const Blip& blip, std::span<const std::byte> dib, bool& same)
{
    same = false;
    if (blip.size != dib.size())
        return true;
    std::size_t at = 0;
    same = true;
    return m_store.readBack(blip.offset, blip.size, [&](std::string_view piece) {
        same = std::memcmp(piece.data(), dib.data() + at, piece.size()) == 0;
        at += piece.size();
        return same;
    }) || !same;
}

PictureRefusal WorkbookPictures::add(const PictureAnchor& anchor, std::span<const std::byte> dib)
{
    if (m_shapes.size() >= objectLimit - 1)
        return PictureRefusal::sheetFull;
    std::uint32_t blip = 0;
    if (m_recentBlip && std::ranges::equal(m_recent, dib))
        blip = m_recentBlip;
    const std::size_t hash = blip ? m_blips[blip - 1].hash : hashOf(dib);
    for (auto [at, end] = m_blipsByHash.equal_range(hash); at != end && !blip; ++at) {
        bool same = false;
        if (!sameBytes(m_blips[at->second - 1], dib, same))
            return PictureRefusal::storeFailed;
        if (same)
            blip = at->second;
    }
    if (!blip) {
        if (m_blips.size() >= storeLimit)
            return PictureRefusal::storeFull;
        std::wstring error;
        if (!m_storeOpen && !m_store.open(m_folder, error))
            return PictureRefusal::storeFailed;
        m_storeOpen = true;
        const std::uint64_t offset = m_store.size();
        if (!m_store.append(std::string_view(reinterpret_cast<const char*>(dib.data()), dib.size())))
            return PictureRefusal::storeFailed;
        m_blips.push_back({offset, static_cast<std::uint32_t>(dib.size()), hash, 0});
        blip = static_cast<std::uint32_t>(m_blips.size());
        m_blipsByHash.emplace(hash, blip);
    }
    if (blip != m_recentBlip) {
        m_recent.assign(dib.begin(), dib.end());
        m_recentBlip = blip;
    }
    ++m_blips[blip - 1].references;
    m_shapes.push_back({anchor, blip});
    return PictureRefusal::none;
}

void WorkbookPictures::sheetRecords(std::string& out)
{
    if (m_shapes.empty())
        return;
    Drawing drawing;
    drawing.id = static_cast<std::uint32_t>(m_drawings.size()) + 1;
    drawing.firstCluster = m_clusters + 1;
    drawing.shapes = static_cast<std::uint32_t>(m_shapes.size()) + 1;
    m_clusters += (drawing.shapes + shapesPerCluster - 1) / shapesPerCluster;
    const std::uint32_t firstId = drawing.firstCluster * shapesPerCluster;

    std::vector<std::string> shapes;
    std::uint32_t shapesSize = 0;
    for (std::size_t index = 0; index < m_shapes.size(); ++index) {
        shapes.push_back(pictureShape(firstId + 1 + static_cast<std::uint32_t>(index), m_shapes[index].anchor,
                                      m_shapes[index].blip));
        shapesSize += static_cast<std::uint32_t>(shapes.back().size());
    }
    // The group's own shape, which holds the others.
    std::string group;
    putArtHead(group, containerVersion, 0, ArtType::shapeContainer, artHeadSize + 16 + artHeadSize + 8);
    putArtHead(group, 1, 0, ArtType::shapeGroup, 16);
    group.append(16, '\0');
    putArtHead(group, 2, 0, ArtType::shape, 8);
    putU32(group, firstId);
    putU32(group, groupFlags);

    // The containers' lengths cover every shape, though object records stand between the shapes' records.
    const std::uint32_t groupSize = static_cast<std::uint32_t>(group.size()) + shapesSize;
    std::string head;
    putArtHead(head, containerVersion, 0, ArtType::drawingContainer, artHeadSize + 8 + artHeadSize + groupSize);
    putArtHead(head, 0, static_cast<std::uint16_t>(drawing.id), ArtType::drawing, 8);
    putU32(head, drawing.shapes);
    putU32(head, firstId + drawing.shapes - 1);
    putArtHead(head, containerVersion, 0, ArtType::shapeGroupContainer, groupSize);
    head += group;
    for (std::size_t index = 0; index < shapes.size(); ++index) {
        putRecord(out, DrawingRecordId::drawing, index == 0 ? head + shapes[index] : shapes[index]);
        putRecord(out, DrawingRecordId::object, pictureObjectRecord(static_cast<std::uint16_t>(index + 1)));
    }
    m_drawings.push_back(drawing);
    m_shapes.clear();
}

/// The bytes of an entry of the store ahead of its picture's own.
constexpr std::uint64_t storeEntryHeadSize = artHeadSize + 36 + artHeadSize + uidSize + 1;

std::uint64_t WorkbookPictures::storeSize() const
{
    std::uint64_t size = 0;
    for (const Blip& blip : m_blips)
        size += storeEntryHeadSize + blip.size;
    return size;
}

/// The group record's data up to the store's first entry.
std::string WorkbookPictures::groupHead() const
{
    std::string information;
    std::uint32_t shapes = 0;
    for (const Drawing& drawing : m_drawings)
        shapes += drawing.shapes;
    putU32(information, (m_clusters + 1) * shapesPerCluster); // past the last id of the last cluster
    putU32(information, m_clusters + 1);
    putU32(information, shapes);
    putU32(information, static_cast<std::uint32_t>(m_drawings.size()));
    for (const Drawing& drawing : m_drawings)
        for (std::uint32_t taken = 0; taken < drawing.shapes; taken += shapesPerCluster) {
            putU32(information, drawing.id);
            putU32(information, std::min(shapesPerCluster, drawing.shapes - taken));
        }

    std::string group;
    const auto informationSize = static_cast<std::uint32_t>(information.size());
    const auto store = static_cast<std::uint32_t>(storeSize());
    putArtHead(group, containerVersion, 0, ArtType::groupContainer,
               artHeadSize + informationSize + artHeadSize + store);
    putArtHead(group, 0, 0, ArtType::groupInformation, informationSize);
    group += information;
    putArtHead(group, containerVersion, static_cast<std::uint16_t>(m_blips.size()), ArtType::storeContainer, store);
    return group;
}

std::uint64_t WorkbookPictures::groupRecordsSize() const
{
    return m_drawings.empty() ? 0 : ContinuedRecord::sizeWithHeads(groupHead().size() + storeSize());
}

bool WorkbookPictures::groupRecords(const std::function<bool(std::string_view)>& write)
{
    if (m_drawings.empty())
        return true;
    const std::string head = groupHead();
    ContinuedRecord record(write, DrawingRecordId::group, head.size() + storeSize());
    if (!record.append(head))
        return false;
    for (std::size_t index = 0; index < m_blips.size(); ++index) {
        const Blip& blip = m_blips[index];
        const auto blipSize = static_cast<std::uint32_t>(uidSize + 1 + blip.size);
        std::string entry;
        putArtHead(entry, 2, bitmapKind, ArtType::storeEntry, 36 + artHeadSize + blipSize);
        putU8(entry, bitmapKind); // as Windows and the Mac know it
        putU8(entry, bitmapKind);
        putUid(entry, static_cast<std::uint32_t>(index + 1), blip.hash);
        putU16(entry, blipTag);
        putU32(entry, artHeadSize + blipSize);
        putU32(entry, blip.references);
        putU32(entry, 0); // in the entry itself, not in a stream apart
        putU32(entry, 0); // no name, and unused bytes
        putArtHead(entry, 0, bitmapBlipInstance, ArtType::bitmapBlip, blipSize);
        putUid(entry, static_cast<std::uint32_t>(index + 1), blip.hash);
        putU8(entry, blipTag);
        if (!record.append(entry) ||
            !m_store.readBack(blip.offset, blip.size, [&](std::string_view piece) { return record.append(piece); }))
            return false;
    }
    return true;
}

} // namespace zentyr
