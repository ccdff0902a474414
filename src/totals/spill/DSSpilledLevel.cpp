/*
 * Keeps the groups of one level of a spilled totaller as fixed-size records, with their summary
 * values, hierarchy data and names beside them. While groups are pushed, the summaries go to a
 * private temporary file. Then relocate copies them into the region file, writePages adds the
 * record arrays and names, and writeHeader stores the offsets that these two have set, all
 * relative to the region's base. Loading runs through readHeader, which announces the counts, and
 * then readPages, which fetches and checks the records. Afterwards names and summaries are read on
 * demand from the owner's shared stream, and locate finds a record's group, remembering the last
 * one.
 */
#include "totals/spill/DSSpilledLevel.h"

#include "support/errors/ErrorChain.h"
#include "support/files/CSTempFile.h"
#include "totals/spill/DSSpilledTotaller.h"
#include "support/streams/LittleEndian.h"
#include "totals/totallers/DSSubtotaller.h"
#include "totals/totallers/GroupSelection.h"
#include "totals/totallers/TotallerMessages.h"

#include <array>

namespace zentyr {

namespace {

constexpr std::uint32_t levelBufferSize = 16384;
/// Where each field of a level header lies, in bytes from the header's start.
enum class LevelHeaderField : std::uint32_t {
    headerSize = 0,
    groupRecordSize = 4,
    subgroupRecordSize = 6,
    groupCount = 8,
    groupPagesOffset = 12,
    subgroupCount = 16,
    subgroupPagesOffset = 20,
    summaryStart = 24,
    summarySize = 28,
    hierarchyPagesOffset = 32,
    // Written as none, but a header that ends right after this word has its name table offset
    // here; see readHeader.
    reserved = 36,
    nameTableOffset = 40,
};
// Ties the field list to the declared size: the last field starts at 40 and takes 4 bytes, so the
// header is 44 bytes long.
static_assert(static_cast<std::uint32_t>(LevelHeaderField::nameTableOffset) + sizeof(std::uint32_t) ==
              DSSpilledLevel::headerSize);

/// The header size of older levels, which end after the summary region.
constexpr std::uint32_t shortestHeader = static_cast<std::uint32_t>(LevelHeaderField::hierarchyPagesOffset);
/// The width of the header's size field, read before the rest.
constexpr std::uint32_t headerSizeBytes = sizeof(std::uint32_t);
/// A name table entry: the name's offset from the table's start and its byte length.
constexpr std::uint32_t nameEntrySize = 2 * sizeof(std::uint32_t);
/// The size field of a header is 32-bit, but no header is longer than this.
constexpr std::uint32_t longestHeader = 0xFFFF;

std::byte* field(std::byte* header, LevelHeaderField which)
{
    return header + static_cast<std::uint32_t>(which);
}

const std::byte* field(const std::byte* header, LevelHeaderField which)
{
    return header + static_cast<std::uint32_t>(which);
}

/// Whether a header of `size` bytes reaches the end of a 32-bit field, which older, shorter headers lack.
bool reaches(std::uint32_t size, LevelHeaderField which)
{
    // A header of 40 bytes reaches the field at 36 but not the one at 40, which would need 44.
    return size >= static_cast<std::uint32_t>(which) + sizeof(std::uint32_t);
}

Status fail(Status site, Status cause)
{
    return reportError(site, cause);
}

} // namespace

DSSpilledLevel::DSSpilledLevel(DSSpilledTotaller& owner, std::uint16_t level)
    : m_owner(owner), m_level(level), m_info(*owner.getInfo().getSubtotalInfo(level))
{
    // Level 0 is a single group, so its count is settled at once; readHeader refuses a file with
    // another count.
    if (level == 0)
        m_groups.setFinalCount(1);
}

DSSpilledLevel::~DSSpilledLevel() = default;

// Only the last level fills in the position of a record in locate.
bool DSSpilledLevel::isLastLevel() const
{
    return m_level + 1u == m_owner.getLevelCount();
}

const DSGroupSubtotalInfo* DSSpilledLevel::getGroupInfo() const
{
    return m_owner.getInfo().getGroupInfo(m_level);
}

// Filling

Status DSSpilledLevel::summaryWriter(CSFileBase*& file)
{
    // The file is made with the first summary record, so a level without summaries has none. It
    // becomes a member only once it is open, so a failure can be tried again.
    if (!m_privateFile) {
        auto temp = std::make_unique<CSTempFile>();
        RETURN_IF_ERROR(temp->openTemp(L"ztt"));
        m_privateFile = std::move(temp);
        // The buffer works on the private file through a bare pointer and must be dropped before
        // it, as relocate does.
        m_summaryBuffer = std::make_unique<CSFileBuffer>(m_privateFile.get(), levelBufferSize);
        m_summaryStart = 0;
    }
    file = m_summaryBuffer.get();
    return Status::ok;
}

// Offsets count from the start of the summaries and not of the file, so they stay valid when
// relocate moves the data and changes only m_summaryStart. If the first record takes 24 bytes, its
// offset is 0 and the next one's is 24.
Status DSSpilledLevel::writeSummaryRecord(const DSSummaryValues& values, std::uint32_t& offset)
{
    offset = SpilledGroupRecord::noSummaries;
    if (!keepsSummaries())
        return Status::ok;
    CSFileBase* file = nullptr;
    RETURN_IF_ERROR(summaryWriter(file));
    std::uint32_t end = 0;
    // readSummaries moves the same buffer, so the end must be sought before each write.
    RETURN_IF_ERROR(file->seekToEnd(end));
    offset = end - m_summaryStart;
    RETURN_IF_ERROR(writeSummaryValues(values, m_scratch, *file));
    // Set only after a complete write: a failed one returns above and leaves the size as it was.
    m_summarySize = file->getPosition() - m_summaryStart;
    return Status::ok;
}

Status DSSpilledLevel::pushGroup(const DSSubtotaller& group)
{
    if (group.isMerged())
        return pushMergedGroup(static_cast<const DSMergedGroupSubtotaller&>(group));
    // The mask keeps the flag bits clear, so that the record cannot be taken for a merged or
    // Others group.
    SpilledGroupRecord record{group.getFirstPosition() & SpilledGroupRecord::positionMask, group.getFirstRecordNumber(),
                              group.getRecordCount()};
    // The summaries go first because the group record carries their offset. The extras follow the
    // group record, which keeps the arrays parallel.
    Status status = writeSummaryRecord(group.getSummaryValues(), record.summaryOffset);
    if (succeeded(status))
        status = m_groups.append(record);
    if (succeeded(status))
        status = appendGroupExtras(group);
    if (failed(status))
        return fail(TotallerError::pushingGroup, status);
    return Status::ok;
}

// A merged group covers several separate ranges of positions. Each range becomes a subgroup
// record, and the group record holds the first and last subgroup index in place of a position and
// a summary offset. With four subgroups present, two new ranges give first 4 and last 5.
Status DSSpilledLevel::pushMergedGroup(const DSMergedGroupSubtotaller& group)
{
    const std::uint32_t firstSubgroup = m_subgroups.size();
    std::uint32_t summaryOffset = SpilledGroupRecord::noSummaries;
    Status status = writeSummaryRecord(group.getSummaryValues(), summaryOffset);
    std::uint32_t running = group.getFirstRecordNumber();
    for (const auto& range : group.getRanges()) {
        if (failed(status))
            break;
        // Record numbers run on across the ranges although the positions do not: from record 10,
        // ranges of 3 and 2 records start at 10 and 13. Each subgroup carries the same summary
        // offset, because the group record has no room for it.
        status = m_subgroups.append(
            SpilledGroupRecord{range.first & SpilledGroupRecord::positionMask, running, range.count, summaryOffset});
        running += range.count;
    }
    // A group without ranges still gets one empty subgroup. Otherwise its last index would lie
    // before its first, and nothing would hold the summary offset.
    if (succeeded(status) && m_subgroups.size() == firstSubgroup)
        status = m_subgroups.append(SpilledGroupRecord{0, running, 0, summaryOffset});
    std::uint32_t positionWord = (firstSubgroup & SpilledGroupRecord::positionMask) | SpilledGroupRecord::mergedBit;
    if (group.isOthers())
        positionWord |= SpilledGroupRecord::othersBit;
    if (succeeded(status))
        status = m_groups.append(SpilledGroupRecord{positionWord, group.getFirstRecordNumber(), group.getRecordCount(),
                                                    m_subgroups.size() - 1});
    if (succeeded(status))
        status = appendGroupExtras(group);
    if (failed(status))
        return fail(TotallerError::pushingGroup, status);
    return Status::ok;
}

// Keeps what does not fit in the group record. Hierarchy records must be appended once per group
// and in group order, since they are found by the group's index.
Status DSSpilledLevel::appendGroupExtras(const DSSubtotaller& group)
{
    if (m_info.isHierarchical()) {
        std::array<std::byte, hierarchyRecordSize> hierarchy{};
        littleEndian::put16(hierarchy.data(), group.getHierarchyLevel());
        littleEndian::put32(hierarchy.data() + 2, group.getHierarchyChildCount());
        RETURN_IF_ERROR(m_hierarchy.append(hierarchy.data()));
    }
    if (m_level == 1 && !m_owner.getPartner()) {
        // Converted from an in-memory tree: the name is known now, and cheaper than reading the first record later.
        std::wstring name;
        RETURN_IF_ERROR(const_cast<DSSubtotaller&>(group).getNameText(name, false));
        // Entry i is the name of group i, which writeNameTable relies on.
        m_knownNames.push_back(std::move(name));
    }
    return Status::ok;
}

// Expects the region file at the place where the summaries are to go. With the file at 5000 and
// the region's base at 1000, m_summaryStart becomes 4000.
Status DSSpilledLevel::relocate(CSFileBase& regionFile, std::uint32_t regionBase)
{
    const std::uint32_t start = regionFile.getPosition();
    Status status = Status::ok;
    if (m_summaryBuffer) {
        // The copy reads the private file beneath its buffer, so summaries that are still in the
        // buffer must be written out first.
        status = m_summaryBuffer->flush();
        if (succeeded(status) && m_summarySize != 0)
            status = m_privateFile->seekTo(m_summaryStart);
        if (succeeded(status) && m_summarySize != 0)
            status = m_privateFile->copyTo(regionFile, m_summarySize);
    }
    if (failed(status))
        return fail(TotallerError::relocating, status);
    // Reached only after a complete copy; until then a failure leaves the private file in use.
    // With it gone, readSummaries turns to the shared stream.
    m_summaryBuffer.reset();
    m_privateFile.reset();
    m_summaryStart = start - regionBase;
    m_groups.seal();
    m_subgroups.seal();
    m_hierarchy.seal();
    return Status::ok;
}

// Writes the parts one after another and notes where each begins. An empty part is not written and
// keeps the offset none.
Status DSSpilledLevel::writePages(CSFileBase& file, std::uint32_t regionBase)
{
    const auto relative = [&] { return file.getPosition() - regionBase; };
    m_groupPagesOffset = m_subgroupPagesOffset = m_hierarchyPagesOffset = m_nameTableOffset = none;
    Status status = Status::ok;
    if (m_groups.size() != 0) {
        m_groupPagesOffset = relative();
        status = m_groups.writePages(file);
    }
    if (succeeded(status) && m_subgroups.size() != 0) {
        m_subgroupPagesOffset = relative();
        status = m_subgroups.writePages(file);
    }
    if (succeeded(status) && m_hierarchy.size() != 0) {
        m_hierarchyPagesOffset = relative();
        status = m_hierarchy.writePages(file);
    }
    // Names are stored for level 1 only; other levels work them out when asked.
    if (succeeded(status) && m_level == 1)
        status = writeNameTable(file, regionBase);
    if (failed(status))
        return fail(TotallerError::pagesWrite, status);
    return Status::ok;
}

// The names' places are known only once they are written, so the table is first written as zeros,
// then the names, and then the table again with its real entries.
Status DSSpilledLevel::writeNameTable(CSFileBase& file, std::uint32_t regionBase)
{
    const std::uint32_t count = m_groups.size();
    const std::uint32_t tableStart = file.getPosition();
    m_nameTableOffset = tableStart - regionBase;
    m_names.assign(count, {none, 0});
    std::vector<std::byte> pairs(std::size_t{count} * nameEntrySize);
    RETURN_IF_ERROR(file.write(pairs.data(), pairs.size()));
    // The names land in the file from the last group to the first. Readers go by the offsets, so
    // the order does not matter to them.
    for (std::uint32_t i = count; i-- > 0;) {
        std::wstring name;
        if (i < m_knownNames.size())
            name = std::move(m_knownNames[i]);
        else
            RETURN_IF_ERROR(computeGroupName(m_groups.at(i), name));
        // Two bytes for each character and two for a closing zero: a name of four characters takes
        // 10 bytes.
        const auto length = static_cast<std::uint32_t>(name.size() * 2 + 2);
        // A name that is too long keeps the entry none, which makes readGroupName compute it. The
        // limit also sizes the array into which that method reads.
        if (length > longestStoredName)
            continue;
        // Offsets count from the table's start. With three groups the table takes 24 bytes, so the
        // name written first, that of group 2, has offset 24.
        m_names[i] = {file.getPosition() - tableStart, length};
        std::vector<std::byte> bytes(length);
        for (std::size_t c = 0; c < name.size(); ++c)
            littleEndian::put16(bytes.data() + 2 * c, static_cast<std::uint16_t>(name[c]));
        RETURN_IF_ERROR(file.write(bytes.data(), bytes.size()));
    }
    m_knownNames.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        littleEndian::put32(pairs.data() + nameEntrySize * i, m_names[i].first);
        littleEndian::put32(pairs.data() + nameEntrySize * i + sizeof(std::uint32_t), m_names[i].second);
    }
    const std::uint32_t end = file.getPosition();
    RETURN_IF_ERROR(file.seekTo(tableStart));
    RETURN_IF_ERROR(file.write(pairs.data(), pairs.size()));
    // Leaves the file behind the last name, so that whatever is written next does not overwrite
    // the names.
    return file.seekTo(end);
}

// Needs the offsets from relocate and writePages, so it comes after both, although the header is
// read before the pages.
Status DSSpilledLevel::writeHeader(CSFileBase& file) const
{
    std::array<std::byte, headerSize> header{};
    const auto put16 = [&](LevelHeaderField which, std::uint16_t value) {
        littleEndian::put16(field(header.data(), which), value);
    };
    const auto put32 = [&](LevelHeaderField which, std::uint32_t value) {
        littleEndian::put32(field(header.data(), which), value);
    };
    using enum LevelHeaderField;
    // In this scope the plain name headerSize now means the field, so the constant has to be
    // qualified.
    put32(headerSize, DSSpilledLevel::headerSize);
    put16(groupRecordSize, m_groups.getRecordSize());
    put16(subgroupRecordSize, m_subgroups.getRecordSize());
    put32(groupCount, m_groups.size());
    put32(groupPagesOffset, m_groupPagesOffset);
    put32(subgroupCount, m_subgroups.size());
    put32(subgroupPagesOffset, m_subgroupPagesOffset);
    put32(summaryStart, m_summaryStart);
    put32(summarySize, m_summarySize);
    put32(hierarchyPagesOffset, m_hierarchyPagesOffset);
    put32(reserved, none);
    put32(nameTableOffset, m_nameTableOffset);
    if (const Status status = file.write(header.data(), header.size()); failed(status))
        return fail(TotallerError::levelHeaderWrite, status);
    return Status::ok;
}

// Reading

Status DSSpilledLevel::readHeader(CSFileBase& file)
{
    // The header is as long as its own first word says. Bytes that a shorter header lacks stay
    // zero here, and the optional fields are tested against the size before they are used.
    std::array<std::byte, headerSize> header{};
    Status status = file.readExactly(header.data(), headerSizeBytes);
    const std::uint32_t size = littleEndian::get32(header.data());
    if (succeeded(status) && (size < shortestHeader || size > longestHeader))
        status = Status::notSupported;
    // Takes no more than fits in the array: of a 60-byte header 44 bytes are read and 16 skipped,
    // while a 40-byte one is read whole. Either way the file ends up right behind the header.
    if (succeeded(status))
        status = file.readExactly(header.data() + headerSizeBytes, std::min(size, headerSize) - headerSizeBytes);
    // A later, longer header keeps its fields after ours.
    if (succeeded(status) && size > headerSize)
        status = file.seekTo(file.getPosition() + (size - headerSize));
    if (failed(status))
        return fail(TotallerError::levelHeaderRead, status);

    const std::byte* const read = header.data();
    const auto get32 = [&](LevelHeaderField which) { return littleEndian::get32(field(read, which)); };
    const auto optional32 = [&](LevelHeaderField which, std::uint32_t absent) {
        return reaches(size, which) ? get32(which) : absent;
    };
    using enum LevelHeaderField;
    const std::uint16_t groupSize = littleEndian::get16(field(read, groupRecordSize));
    const std::uint16_t subgroupSize = littleEndian::get16(field(read, subgroupRecordSize));
    // The records are decoded by fixed positions, so another record size cannot be read.
    if (groupSize != SpilledGroupRecord::size || subgroupSize != SpilledGroupRecord::size)
        return fail(TotallerError::levelHeaderRead, Status::notSupported);
    const std::uint32_t groups = get32(groupCount);
    m_groupPagesOffset = get32(groupPagesOffset);
    const std::uint32_t subgroups = get32(subgroupCount);
    m_subgroupPagesOffset = get32(subgroupPagesOffset);
    m_summaryStart = get32(summaryStart);
    m_summarySize = get32(summarySize);
    m_hierarchyPagesOffset = optional32(hierarchyPagesOffset, none);
    // Hierarchy data counts only where the group is hierarchical now, whatever the file holds;
    // level 0 has none.
    if (!m_info.isHierarchical() || m_level == 0)
        m_hierarchyPagesOffset = none;
    // A 44-byte header gives the offset at byte 40, a 40-byte one gives it at byte 36, and a
    // shorter one has no name table.
    m_nameTableOffset = optional32(nameTableOffset, optional32(reserved, none));
    if (m_level != 1)
        m_nameTableOffset = none;
    // Every group has a record in the region: a count that it cannot hold is damage, found before anything is made.
    const std::uint64_t regionSize = m_owner.getRegionSize();
    // The products are 64-bit, since a large count could wrap in 32 bits and pass as small.
    if ((m_level == 0 && groups != 1) || std::uint64_t{groups} * SpilledGroupRecord::size > regionSize ||
        std::uint64_t{subgroups} * SpilledGroupRecord::size > regionSize)
        return fail(TotallerError::levelHeaderRead, Status::notSupported);

    // The remembered group belongs to the old records and must go with them.
    forgetLastFound();
    m_groups.clear();
    m_subgroups.clear();
    m_hierarchy.clear();
    // The counts are only announced here; readPages takes them from the arrays to know how much to
    // fetch. The hierarchy has one record per group or none at all.
    m_groups.setFinalCount(groups);
    m_subgroups.setFinalCount(subgroups);
    m_hierarchy.setFinalCount(m_hierarchyPagesOffset == none ? 0 : groups);
    m_names.assign(m_nameTableOffset == none ? 0 : groups, {none, 0});
    return Status::ok;
}

// Must follow readHeader, which sets the offsets and counts used here. The owner's region size has
// to be known as well, because everything is checked against it.
Status DSSpilledLevel::readPages(CSFileBase& file, std::uint32_t regionBase)
{
    forgetLastFound();
    const std::uint32_t regionSize = m_owner.getRegionSize();
    // Every part must lie within the region: a count or an offset from the file is never taken on trust.
    const auto fits = [&](std::uint32_t offset, std::uint64_t bytes) {
        // The offset is tested first so that the subtraction cannot wrap. In a region of 1000
        // bytes, offset 900 leaves room for 100 bytes and not for 101.
        return offset != none && offset <= regionSize && bytes <= regionSize - offset;
    };
    const auto readArray = [&](DSSpilledRecordArray& array, std::uint32_t offset, std::uint32_t count) -> Status {
        // An empty array has no pages, and its offset may be none, so it must pass before the
        // range check.
        if (count == 0)
            return Status::ok;
        if (!fits(offset, std::uint64_t{count} * array.getRecordSize()))
            return reportError(TotallerError::recordPagesRead, Status::notSupported);
        RETURN_IF_ERROR(file.seekTo(regionBase + offset));
        return array.readPages(file);
    };
    // An empty summary region passes whatever its start, since nothing is read from it.
    Status status = fits(m_summaryStart, m_summarySize) || m_summarySize == 0
                        ? Status::ok
                        : reportError(TotallerError::pagesRead, Status::notSupported);
    const auto nameCount = static_cast<std::uint32_t>(m_names.size());
    if (succeeded(status))
        status = readArray(m_groups, m_groupPagesOffset, finalCountOf(m_groups));
    if (succeeded(status))
        status = readArray(m_subgroups, m_subgroupPagesOffset, finalCountOf(m_subgroups));
    if (succeeded(status))
        status = readArray(m_hierarchy, m_hierarchyPagesOffset, finalCountOf(m_hierarchy));
    if (succeeded(status) && nameCount != 0) {
        if (!fits(m_nameTableOffset, std::uint64_t{nameCount} * nameEntrySize)) {
            status = Status::notSupported;
        } else {
            std::vector<std::byte> pairs(std::size_t{nameCount} * nameEntrySize);
            status = file.seekTo(regionBase + m_nameTableOffset);
            if (succeeded(status))
                status = file.readExactly(pairs.data(), pairs.size());
            // Only the table is loaded. The offsets and lengths in it are checked in
            // readGroupName, when a name is wanted.
            for (std::uint32_t i = 0; succeeded(status) && i < nameCount; ++i)
                m_names[i] = {littleEndian::get32(pairs.data() + nameEntrySize * i),
                              littleEndian::get32(pairs.data() + nameEntrySize * i + sizeof(std::uint32_t))};
        }
    }
    // Comes last because merged groups are compared with the subgroups, which must be loaded by
    // then.
    if (succeeded(status) && !checkGroups())
        status = Status::notSupported;
    if (failed(status))
        return fail(TotallerError::pagesRead, status);
    return Status::ok;
}

bool DSSpilledLevel::checkGroups() const
{
    // Merged groups point at their subgroups, and the records of a level run on without gaps or overlaps.
    std::uint32_t expected = 0;
    for (std::uint32_t i = 0; i < m_groups.size(); ++i) {
        const SpilledGroupRecord group = m_groups.at(i);
        // On levels below the top the first group starts at 0 and each next one where the one
        // before ends. The shortcut to the following group in locate depends on it.
        if (group.firstRecordNumber != expected && m_level != 0)
            return false;
        // For a merged group these are the first and last subgroup index: 4 and 5 need at least
        // six subgroups.
        if (group.isMerged() && (group.position() > group.summaryOffset || group.summaryOffset >= m_subgroups.size()))
            return false;
        // An unmerged group's summaries must start inside the summary region. The lower bound of 1
        // lets offset 0 pass when the region is empty.
        if (group.summaryOffset != SpilledGroupRecord::noSummaries && !group.isMerged() &&
            group.summaryOffset >= std::max<std::uint32_t>(m_summarySize, 1))
            return false;
        expected = group.firstRecordNumber + group.recordCount;
    }
    return true;
}

// An array whose count was never settled counts as empty, so readPages fetches nothing for it.
std::uint32_t DSSpilledLevel::finalCountOf(const DSSpilledRecordArray& array)
{
    return array.getFinalCount() == DSSpilledRecordArray::openCount ? 0 : array.getFinalCount();
}

// Must run whenever the records are replaced, because locate answers from copies of them.
void DSSpilledLevel::forgetLastFound()
{
    m_lastIndex = noIndex;
    m_hasLastRange = false;
}

// Adds what this level knows about a record to info: where the group begins and ends and, on the
// last level, the record's position. With a partner, a record not found gives Status::ok with
// found false, as its group may still be in memory; without one it is an error.
Status DSSpilledLevel::locate(std::uint32_t recordNumber, RecordGroupInfo& info, bool& found)
{
    found = false;
    SpilledGroupRecord group;
    if (m_lastIndex != noIndex && m_lastGroup.holdsRecordNumber(recordNumber)) {
        group = m_lastGroup;
    } else {
        std::uint32_t index = noIndex;
        // Records read in order often step into the following group, so that one is tried before
        // the search.
        if (m_lastIndex != noIndex && recordNumber == m_lastGroup.firstRecordNumber + m_lastGroup.recordCount &&
            m_lastIndex + 1 < m_groups.size()) {
            group = m_groups.at(m_lastIndex + 1);
            if (group.holdsRecordNumber(recordNumber))
                index = m_lastIndex + 1;
        }
        if (index == noIndex)
            index = m_groups.findByRecordNumber(recordNumber, &group);
        if (index == noIndex) {
            if (m_owner.getPartner())
                return Status::ok;
            return fail(TotallerError::locating, Status::notSupported);
        }
        m_lastIndex = index;
        m_lastGroup = group;
        // The remembered range is a subgroup of the former group.
        m_hasLastRange = false;
    }
    found = true;
    if (isLastLevel()) {
        SpilledGroupRecord range = group;
        if (group.isMerged()) {
            if (m_hasLastRange && m_lastRange.holdsRecordNumber(recordNumber)) {
                range = m_lastRange;
            } else {
                // The search runs over this group's own subgroups, from position() to
                // summaryOffset, both inclusive.
                const std::uint32_t sub = m_subgroups.findSubgroup(recordNumber, group.position(), group.summaryOffset);
                if (sub == noIndex)
                    return fail(TotallerError::locating, Status::notSupported);
                range = m_subgroups.at(sub);
                m_lastRange = range;
                m_hasLastRange = true;
            }
        }
        // Positions are contiguous only within one range: in a subgroup that starts at record 13
        // and position 40, record 14 is at position 41.
        info.position = range.position() + (recordNumber - range.firstRecordNumber);
        info.subtotalLevel = RecordGroupInfo::noLevel;
    }
    // A group of one record gets both marks.
    if (recordNumber == group.firstRecordNumber)
        info.setBegin(m_level);
    if (recordNumber == group.firstRecordNumber + group.recordCount - 1)
        info.setEnd(m_level);
    if (group.isOthers() && getGroupInfo())
        markOthersRecord(*getGroupInfo(), info);
    return Status::ok;
}

// Gives the records around the last one located that are neither first nor last in their group, as
// a half-open range. A group of records 10 to 14 gives first 11 and end 14, that is 11 to 13.
// Fewer than three records leave nothing between the ends.
bool DSSpilledLevel::lastFoundInterior(std::uint32_t& first, std::uint32_t& end) const
{
    if (m_lastIndex == noIndex || !isLastLevel() || m_lastGroup.recordCount < 3)
        return false;
    first = m_lastGroup.firstRecordNumber + 1;
    end = m_lastGroup.firstRecordNumber + m_lastGroup.recordCount - 1;
    if (m_lastGroup.isMerged()) {
        if (!m_hasLastRange)
            return false;
        // Positions jump from one subgroup to the next, so the range is cut to the last one used.
        // A subgroup of records 13 and 14 leaves only 13 here, and one that holds just record 10
        // leaves nothing, which returns false.
        first = std::max(first, m_lastRange.firstRecordNumber);
        end = std::min(end, m_lastRange.firstRecordNumber + m_lastRange.recordCount);
    }
    return first < end;
}

// Works the name out from the group's first record in the data source, which costs a read of that
// record; a level without group info has an empty name.
Status DSSpilledLevel::computeGroupName(const SpilledGroupRecord& group, std::wstring& name)
{
    const DSGroupSubtotalInfo* info = getGroupInfo();
    if (!info) {
        name.clear();
        return Status::ok;
    }
    return getGroupNameForRecord(m_owner.getDataSource(), firstPositionOf(group), *info, group.isOthers(), name);
}

// A merged group starts where its first subgroup does; a subgroup that cannot be had gives
// position 0.
std::uint32_t DSSpilledLevel::firstPositionOf(const SpilledGroupRecord& group) const
{
    if (!group.isMerged())
        return group.position();
    const std::byte* sub = m_subgroups.getRecord(group.position());
    return sub ? SpilledGroupRecord::read(sub).position() : 0;
}

// Level 0 and an index past the end give an empty name and Status::ok. A name that the table does
// not hold is computed instead.
Status DSSpilledLevel::readGroupName(std::uint32_t groupIndex, std::wstring& name)
{
    name.clear();
    if (m_level == 0 || groupIndex >= m_groups.size())
        return Status::ok;
    if (groupIndex >= m_names.size() || m_names[groupIndex].first == none)
        return computeGroupName(m_groups.at(groupIndex), name);
    const auto [offset, length] = m_names[groupIndex];
    const std::uint32_t regionSize = m_owner.getRegionSize();
    // Each subtraction follows a test that keeps it from wrapping. With a region of 1000 bytes,
    // the table at 600 and the name at 300, the length may be at most 100.
    if (length < 2 || length > longestStoredName || m_nameTableOffset > regionSize ||
        offset > regionSize - m_nameTableOffset || length > regionSize - m_nameTableOffset - offset)
        return fail(TotallerError::pagesRead, Status::notSupported);
    // Made at the first stored name. It is separate from the summary buffer, so reading names does
    // not move that buffer's place.
    if (!m_nameBuffer) {
        CSFileBase* stream = m_owner.getSharedStream();
        if (!stream)
            return Status::notSupported;
        m_nameBuffer = std::make_unique<CSFileBuffer>(stream, levelBufferSize);
    }
    std::array<std::byte, longestStoredName> bytes{};
    RETURN_IF_ERROR(m_nameBuffer->seekTo(m_owner.getRegionBase() + m_nameTableOffset + offset));
    RETURN_IF_ERROR(m_nameBuffer->readExactly(bytes.data(), length));
    const bool wide = m_owner.getDataSource() ? m_owner.getDataSource()->hasWideStrings() : true;
    if (wide) {
        // Leaves out the closing zero: a length of 10 is five units, of which four are taken.
        for (std::uint32_t c = 0; c + 1 < length / 2; ++c)
            name.push_back(static_cast<wchar_t>(littleEndian::get16(bytes.data() + 2 * c)));
    } else {
        // One byte per character, ending at the first zero byte and in any case before the last
        // byte.
        for (std::uint32_t c = 0; c + 1 < length && bytes[c] != std::byte{0}; ++c)
            name.push_back(static_cast<wchar_t>(std::to_integer<unsigned char>(bytes[c])));
    }
    return Status::ok;
}

// The list of summaries is set before anything else, so a group without stored summaries still
// yields values that know their list. When a record is given, it is handed on to the reader.
Status DSSpilledLevel::readSummaries(std::uint32_t offset, DSSummaryValues& values, TotallerRecord* record)
{
    values.setList(m_info.getSummaries());
    if (offset == SpilledGroupRecord::noSummaries || !keepsSummaries())
        return Status::ok;
    // noSummaries has been dealt with above, so an offset beyond the region here means damaged
    // data.
    if (offset >= m_summarySize)
        return fail(TotallerError::summaryRead, Status::notSupported);
    if (m_privateFile) {
        // Before the spill the summaries are still in the level's own file.
        RETURN_IF_ERROR(m_summaryBuffer->seekTo(m_summaryStart + offset));
        // This level wrote these summaries itself, so they are read as wide strings, whatever the
        // data source says.
        return readSummaryValues(values, m_scratch, *m_summaryBuffer, record, true);
    }
    // After relocate or a load the same member is a buffer over the shared stream, where offsets
    // need the region's base added.
    if (!m_summaryBuffer) {
        CSFileBase* stream = m_owner.getSharedStream();
        if (!stream)
            return Status::notSupported;
        m_summaryBuffer = std::make_unique<CSFileBuffer>(stream, levelBufferSize);
    }
    RETURN_IF_ERROR(m_summaryBuffer->seekTo(m_owner.getRegionBase() + m_summaryStart + offset));
    const bool wide = m_owner.getDataSource() ? m_owner.getDataSource()->hasWideStrings() : true;
    // Layouts up to lastBlockLayoutVersion hold the summaries in another form, which has its own
    // reader.
    if (m_owner.getLoadedLayoutVersion() > DSSpilledTotaller::lastBlockLayoutVersion)
        return readSummaryValues(values, m_scratch, *m_summaryBuffer, record, wide);
    return readSummaryValuesBlock(values, m_scratch, *m_summaryBuffer, record, wide, false);
}

Status DSSpilledLevel::isRecordExcluded(std::uint32_t /*position*/, bool& excluded)
{
    // Group options hold no condition that leaves records out of a group.
    excluded = false;
    return Status::ok;
}

// The buffer over the private file has to stay, as it may hold summaries not yet written out; the
// buffers over the shared stream are made again when needed.
void DSSpilledLevel::releaseBuffers()
{
    if (!m_privateFile)
        m_summaryBuffer.reset();
    m_nameBuffer.reset();
    // The swap hands the old scratch to a temporary that is destroyed at the end of the statement.
    SummaryScratch().swap(m_scratch);
}

// The next stored name that is read asks the owner for its shared stream again and puts a new
// buffer over it.
void DSSpilledLevel::dropNameBuffer()
{
    m_nameBuffer.reset();
}

} // namespace zentyr
