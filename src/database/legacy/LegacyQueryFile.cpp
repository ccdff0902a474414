/*
 * Reads an older query file, a sequence of tagged records, into linked objects in memory. `open`
 * takes hold of the file, and `read` goes through it from the front: version header, tables, query
 * block, select blocks, then column descriptors and parameters. The order matters because later
 * records name earlier ones by number: items look up the fields of tables, and sorts and
 * conditions look up the items of groups. The steps share one `Records` cursor, which peeks at the
 * next tag, so that an optional record can be absent. Tables, fields, items and the like are owned
 * by the reader, while maps and links hold plain pointers to them. A false result can leave the
 * reader partly filled.
 */
#include "database/legacy/LegacyQueryFile.h"

#include "database/connections/LegacyLogonHolder.h"
#include "formats/valuetext/PlainValueText.h"
#include "support/streams/CSTLVFile.h"
#include "support/streams/LegacyBytes.h"
#include "support/streams/TLVFileKinds.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <array>

namespace zentyr {
namespace {

namespace Tag {
constexpr std::uint16_t rejection = 0x5042;
constexpr std::uint16_t header = 0x5000;
constexpr std::uint16_t headerText1 = 0x5001;
constexpr std::uint16_t headerText2 = 0x5002;
// These tags serve twice: as notes of the whole file after the header and, except for the second
// note text, as texts of the items and notes in a table group.
constexpr std::uint16_t noteText = 0x501E;
constexpr std::uint16_t noteText2 = 0x501F;
constexpr std::uint16_t itemName = 0x5029;
constexpr std::uint16_t itemHeading = 0x502A;
constexpr std::uint16_t skippedTable1 = 0x5003;
constexpr std::uint16_t skippedTable2 = 0x5004;
constexpr std::uint16_t skippedTable3 = 0x5005;
constexpr std::uint16_t table = 0x5006;
constexpr std::uint16_t moduleName = 0x500C;
constexpr std::uint16_t alias = 0x5007;
constexpr std::uint16_t tableName = 0x5009;
constexpr std::uint16_t tableText = 0x500A;
constexpr std::uint16_t thirdText = 0x500B;
constexpr std::uint16_t fourthText = 0x5008;
constexpr std::uint16_t extraText1 = 0x5039;
constexpr std::uint16_t extraText2 = 0x5011;
// Can follow a table's texts and can come again in a select block, whose logon then replaces the
// one taken from a table.
constexpr std::uint16_t logon = 0x500D;
constexpr std::uint16_t field = 0x5012;
constexpr std::uint16_t fieldName = 0x5013;
constexpr std::uint16_t fieldTable = 0x5014;
constexpr std::uint16_t fieldDescription = 0x5015;
constexpr std::uint16_t index = 0x5016;
constexpr std::uint16_t indexText1 = 0x501B;
constexpr std::uint16_t indexText2 = 0x501A;
constexpr std::uint16_t indexText3 = 0x5019;
constexpr std::uint16_t tableExtra = 0x501C;
constexpr std::uint16_t queryBlock = 0x5020;
// Shared by both block kinds: a query block's name is dropped, a select block's becomes
// `queryName`.
constexpr std::uint16_t blockName = 0x5021;
constexpr std::uint16_t blockText = 0x5022;
constexpr std::uint16_t tableGroup = 0x5023;
constexpr std::uint16_t groupText1 = 0x5024;
constexpr std::uint16_t groupText2 = 0x5025;
constexpr std::uint16_t fieldItem = 0x5026;
constexpr std::uint16_t itemNote = 0x5027;
constexpr std::uint16_t link = 0x502B;
constexpr std::uint16_t linkText = 0x502C;
constexpr std::uint16_t selectBlock = legacyQuerySelectBlockTag;
constexpr std::uint16_t sort = 0x502F;
constexpr std::uint16_t condition = 0x5031;
constexpr std::uint16_t conditionValue = 0x5032;
constexpr std::uint16_t marker1 = 0x5033;
constexpr std::uint16_t marker2 = 0x5034;
constexpr std::uint16_t marker3 = 0x5035;
constexpr std::uint16_t sqlText = 0x5036;
constexpr std::uint16_t expressionItem = 0x5037;
constexpr std::uint16_t expressionText = 0x5038;
constexpr std::uint16_t afterSqlText1 = 0x503A;
constexpr std::uint16_t sourceKind = 0x503B;
constexpr std::uint16_t afterSqlText2 = 0x503C;
constexpr std::uint16_t skipped1 = 0x503D;
constexpr std::uint16_t skipped2 = 0x503E;
constexpr std::uint16_t itemNote2 = 0x5040;
constexpr std::uint16_t columnNames = 0x5041;
// A skip count holds how many records after it are passed over unread. The block and trailing
// counts stand for pairs of records, the group, item and dictionary counts for single ones.
constexpr std::uint16_t blockSkipCount = 0x4021;
constexpr std::uint16_t groupSkipCount = 0x4026;
constexpr std::uint16_t itemSkipCount = 0x4028;
constexpr std::uint16_t trailingSkipCount = 0x401E;
constexpr std::uint16_t dictionarySkipCount = 0x402A;
constexpr std::uint16_t unsupported = 0x402C;
constexpr std::uint16_t columnList = 0x601E;
constexpr std::uint16_t column = 0x601F;
constexpr std::uint16_t columnName = 0x6020;
constexpr std::uint16_t parameter = 0x1042;
} // namespace Tag

/// The data-source kinds of a select block that name the old dictionary files: a dictionary and a dictionary view.
constexpr std::wstring_view dictionaryKinds[] = {L"Dictionary", L"Dictionary View"};

// A link record has room for ten ids of four bytes on each side: source ids in bytes 12 to 51,
// destination ids in 52 to 91. A larger count would run into the next part of the record.
constexpr std::uint16_t mostLinkIds = 10;
// Sixteen ids of four bytes from offset 4 end at byte 67, just before the words at 68.
constexpr std::uint16_t mostIndexFields = 16;
// Two flags and a type of two bytes each, a name and a prompt of 256 bytes each, and 512 bytes for
// the default: 6 + 256 + 256 + 512 = 1030.
constexpr std::size_t parameterSize = 1030;
constexpr std::size_t parameterTextWidth = 256;

// The value starts at zero and no result of the read is looked at, so a number that the read
// leaves unset comes out as 0.
template <typename Value>
Value at(const LegacyBytes& bytes, std::size_t offset)
{
    Value value{};
    bytes.read(offset, value);
    return value;
}

} // namespace

/// The file's records, as the reader walks them: a record that must come, one that may, and the searches that go back.
class LegacyQueryReader::Records
{
public:
    explicit Records(CSTLVFile& file) : m_file(file) {}

    /// The tag of the next record; 0 at the end or before a damaged record.
    std::uint16_t next()
    {
        // A lost position gives 0 as well, which ends the loops that wait for a certain tag.
        std::uint16_t tag = 0;
        std::uint16_t length = 0;
        return !m_isLost && succeeded(m_file.peekRecord(tag, length)) ? tag : 0;
    }

    bool nextIs(std::uint16_t tag) { return next() == tag; }

    /// The next record, which must have the tag.
    bool read(std::uint16_t tag, std::vector<std::uint8_t>& data)
    {
        // A failed read is told only through the return value; `m_isLost` is kept for seeks that
        // failed.
        return !m_isLost && succeeded(m_file.readRecordOfTag(tag, data));
    }

    /// A text record; when the next record is another, the text is empty and that record stays.
    bool text(std::uint16_t tag, std::wstring& text)
    {
        // Cleared first, so that an absent record cannot leave an old value behind. True therefore
        // means read or absent, and false that a record is there but could not be read.
        text.clear();
        if (!nextIs(tag))
            return true;
        std::vector<std::uint8_t> data;
        if (!read(tag, data))
            return false;
        // The text ends at the first zero byte, or at the record's end where there is none. The
        // bytes "AB", 0, "C" give "AB".
        const std::string bytes(data.begin(), std::find(data.begin(), data.end(), std::uint8_t{0}));
        text = toWide(bytes);
        return true;
    }

    /// Reads the text and drops it.
    bool skipText(std::uint16_t tag)
    {
        std::wstring ignored;
        return text(tag, ignored);
    }

    bool skip(std::uint32_t count = 1)
    {
        // Stops at the first record that cannot be skipped, so some of the records may already be
        // behind the cursor when this returns false.
        for (; count > 0; --count) {
            if (m_isLost || failed(m_file.skipRecord()))
                return false;
        }
        return true;
    }

    /// Reads a count record that is next, and skips `times` its count of records after it. True when it is not next.
    bool skipCounted(std::uint16_t tag, std::uint32_t times)
    {
        if (!nextIs(tag))
            return true;
        std::vector<std::uint8_t> data;
        // The factor is for records that come in groups: a count of 3 with `times` 2 skips 6
        // records.
        return read(tag, data) && skip(times * at<std::uint16_t>(LegacyBytes(data), 0));
    }

    std::uint32_t position()
    {
        // Seeking by zero from the current place reports it without moving. If that fails, the
        // cursor is lost for good, because a later return to this value would land in the wrong
        // place.
        std::uint32_t at = 0;
        m_isLost |= failed(m_file.seek(TLVSeekOrigin::current, 0, at));
        return at;
    }

    void goBack(std::uint32_t to)
    {
        std::uint32_t ignored = 0;
        m_isLost |= failed(m_file.seek(TLVSeekOrigin::begin, static_cast<std::int32_t>(to), ignored));
    }

    /// Moves to the next record of the tag; where there is none, stays.
    bool find(std::uint16_t tag)
    {
        // Taken before the search, which may have moved the file by the time it fails. On success
        // the cursor stands before the record found, and the records in between are passed over.
        const std::uint32_t start = position();
        if (!m_isLost && succeeded(m_file.findRecord(tag)))
            return true;
        goBack(start);
        return false;
    }

private:
    // Borrowed: the reader opens and closes the file, and must keep it open as long as this cursor
    // is used.
    CSTLVFile& m_file;
    /// A search could not go back: what follows would be read from the wrong place.
    bool m_isLost = false;
};

// Table groups are searched before result groups, so a key that is in both gives the table group's
// item.
const LegacyFieldItem* LegacyQuery::findItem(std::int32_t key) const
{
    for (const auto* groups : {&tableGroups, &resultGroups}) {
        for (const auto& [groupKey, group] : *groups) {
            if (const auto found = group->items.find(key); found != group->items.end())
                return found->second;
        }
    }
    return nullptr;
}

LegacyQueryReader::LegacyQueryReader() = default;

LegacyQueryReader::~LegacyQueryReader()
{
    // There is no file after a failed or missing `open`. A destructor has nobody to report the
    // close status to, so it is dropped.
    if (m_file)
        ignoreStatus(tlvFileClose(m_file));
}

// Each object has its own heap block, so its address holds while `m_owned` grows, and the maps can
// keep plain pointers. The shared pointer remembers how to destroy the real type, which lets one
// list own many types. Objects stay until the reader goes, even those that ended up in no map.
template <class Object>
Object& LegacyQueryReader::make()
{
    auto made = std::make_shared<Object>();
    Object& object = *made;
    m_owned.push_back(std::move(made));
    return object;
}

Status LegacyQueryReader::open(const std::wstring& filePath)
{
    // Set before the checks, so it names the file even when opening fails. The ending is compared
    // without case: "A.QRY" goes on, while "a.txt" is turned down before the file is touched.
    path = filePath;
    if (!endsWith(filePath, L".qry", Case::ignore) && !endsWith(filePath, L".tmp", Case::ignore))
        return Status::notImplemented;
    // Keeping writers out means that positions remembered during the reading still point at the
    // same records when the cursor goes back to them.
    return createTLVFile(filePath, OpenFlags::read | OpenFlags::shareDenyWrite, m_file);
}

// Meant to run once after `open`: it neither goes back to the file's start nor clears the maps and
// lists it adds to. Running out of memory ends it with false like any other failure.
bool LegacyQueryReader::read()
try {
    if (!m_file)
        return false;
    Records records(*m_file);
    std::vector<std::uint8_t> data;
    // The record may be absent. Where it is present, the file is read on only if the record's
    // first word is zero.
    if (records.nextIs(Tag::rejection) &&
        (!records.read(Tag::rejection, data) || at<std::uint16_t>(LegacyBytes(data), 0) != 0))
        return false;
    if (!records.read(Tag::header, data))
        return false;
    const LegacyBytes header(data);
    // Taken out here because `data` is filled again by later steps.
    const auto major = at<std::uint16_t>(header, 0);
    const auto minor = at<std::uint16_t>(header, 2);
    const auto revision = at<std::uint8_t>(header, 4);
    const auto blockCount = at<std::uint16_t>(header, 9);
    if (!records.skipText(Tag::headerText1) || !records.skipText(Tag::headerText2))
        return false;
    // Any 0.x and any 1.0 passes, and 1.1 up to revision 0x42. So 1.1 with revision 0x43 is turned
    // down, and so is 1.2.
    const bool accepted = major == 0 || (major == 1 && minor == 0) || (major == 1 && minor == 1 && revision <= 0x42);
    if (!accepted)
        return false;
    // Follows the minor number alone: 0.1 sets it, 1.0 does not. It decides whether skip counts
    // are looked for after items, groups and blocks.
    versionFlag = minor >= 1;

    // Each round passes one note text and whichever of the three other texts follow it in this
    // order; none is kept.
    while (records.nextIs(Tag::noteText)) {
        for (const std::uint16_t tag : {Tag::noteText, Tag::noteText2, Tag::itemName, Tag::itemHeading}) {
            if (!records.skipText(tag))
                return false;
        }
    }
    if (!readTables(records))
        return false;

    // Set before any select block is read, because `readSelectBlock` adds its groups, links, sorts
    // and conditions to `query`.
    query = &make<LegacyQuery>();
    if (!records.nextIs(Tag::queryBlock) || !readQueryBlock(records, *query))
        return false;
    // A record of neither kind is left where it is, so the remaining rounds do nothing and the
    // steps below meet that same record. If several more query blocks come, `secondQuery` ends up
    // as the last.
    for (std::uint16_t block = 0; block < blockCount; ++block) {
        if (records.nextIs(Tag::selectBlock)) {
            if (!readSelectBlock(records))
                return false;
        } else if (records.nextIs(Tag::queryBlock)) {
            secondQuery = &make<LegacyQuery>();
            if (!readQueryBlock(records, *secondQuery))
                return false;
        }
    }

    if (!records.skipCounted(Tag::trailingSkipCount, 2))
        return false;
    if (records.nextIs(Tag::dictionarySkipCount)) {
        if (!records.read(Tag::dictionarySkipCount, data))
            return false;
        // With a dictionary source, a count above zero ends the reading; a zero count is accepted.
        // For other sources the counted records are skipped.
        const auto count = at<std::uint16_t>(LegacyBytes(data), 0);
        if ((count > 0 && dictionaryFlag) || !records.skip(count))
            return false;
    }
    if (records.nextIs(Tag::unsupported))
        return false;
    // The parameters are searched from where the column step leaves the file: behind the column
    // list if that came next, otherwise from this same place.
    return readColumnDescriptors(records) && readParameters(records);
} catch (const std::bad_alloc&) {
    return false;
}

bool LegacyQueryReader::readTables(Records& records)
{
    // Tag 0 at the file's end also stops the loop with true; `read` then fails because no query
    // block follows.
    for (;;) {
        const std::uint16_t tag = records.next();
        if (tag != Tag::table && tag != Tag::skippedTable1 && tag != Tag::skippedTable2 && tag != Tag::skippedTable3)
            return true;
        if (!readTable(records, tag))
            return false;
    }
}

// One record holds all four texts in a row, each starting where `textEnd` puts the end of the one
// before. `texts` has four entries on success, which the callers rely on when they index it.
bool LegacyQueryReader::readLogonTexts(Records& records, std::vector<std::wstring>& texts)
{
    std::vector<std::uint8_t> data;
    if (!records.read(Tag::logon, data))
        return false;
    const LegacyBytes bytes(data);
    texts.clear();
    for (std::size_t offset = 0; texts.size() < 4; offset = bytes.textEnd(offset))
        texts.push_back(bytes.text(offset));
    return true;
}

// The header's counts drive the reading: fields, then indexes, then extras. The table enters
// `tables` only at the very end, so one that failed halfway cannot be found by a group or a link.
bool LegacyQueryReader::readTable(Records& records, std::uint16_t tag)
{
    std::vector<std::uint8_t> data;
    if (!records.read(tag, data))
        return false;
    const LegacyBytes header(data);
    const auto fieldCount = at<std::uint16_t>(header, 8);
    const auto indexCount = at<std::uint16_t>(header, 10);

    if (tag != Tag::table) {
        // A kind that the query does not use: its records must all be there, and are dropped.
        static constexpr std::array<std::uint16_t, 10> tenTexts = {
            Tag::moduleName, Tag::alias,      Tag::tableName,  Tag::tableText, Tag::thirdText,
            Tag::fourthText, Tag::extraText1, Tag::extraText2, Tag::tableText, Tag::thirdText};
        // One of the dropped kinds has all ten texts, the other two only the first six. They are
        // taken with `read`, which fails on an absent record, while a kept table's texts may be
        // absent.
        const std::size_t texts = tag == Tag::skippedTable3 ? 10 : 6;
        for (std::size_t index = 0; index < texts; ++index) {
            if (!records.read(tenTexts[index], data))
                return false;
        }
        for (std::uint16_t count = 0; count < fieldCount; ++count) {
            if (!records.read(Tag::field, data) || !records.skipText(Tag::fieldName) ||
                !records.skipText(Tag::fieldTable) || !records.skipText(Tag::fieldDescription))
                return false;
        }
        for (std::uint16_t count = 0; count < indexCount; ++count) {
            if (!records.read(Tag::index, data) || !records.skipText(Tag::indexText1) ||
                !records.skipText(Tag::indexText2) || !records.skipText(Tag::indexText3))
                return false;
        }
        return true;
    }

    LegacyQueryTable& table = make<LegacyQueryTable>();
    table.id = at<std::uint32_t>(header, 0);
    table.tableWord = at<std::uint16_t>(header, 4);
    const auto extraCount = at<std::uint16_t>(header, 12);
    if (!records.text(Tag::moduleName, table.moduleName) || !records.text(Tag::alias, table.alias) ||
        !records.text(Tag::tableName, table.name) || !records.skipText(Tag::tableText) ||
        !records.text(Tag::thirdText, table.thirdText) || !records.text(Tag::fourthText, table.fourthText))
        return false;
    // Done before the fields are read, since each of them copies the alias.
    if (table.alias.empty())
        table.alias = table.name;

    // Without a logon record the four texts stay empty, and the indexing below still works.
    std::vector<std::wstring> logonTexts(4);
    if (records.nextIs(Tag::logon) && !readLogonTexts(records, logonTexts))
        return false;
    // The first kept table decides the logon, even when its texts are empty; later tables do not
    // change it.
    if (!logon) {
        logon = std::make_unique<LegacyLogonHolder>();
        logon->setLogonTexts(logonTexts[0], logonTexts[1], logonTexts[2], logonTexts[3]);
        logon->moduleName = table.moduleName;
    }

    for (std::uint16_t count = 0; count < fieldCount; ++count) {
        if (!records.read(Tag::field, data))
            return false;
        const LegacyBytes bytes(data);
        LegacyQueryField& field = make<LegacyQueryField>();
        field.id = at<std::uint32_t>(bytes, 0);
        field.valueType = at<std::uint16_t>(bytes, 4);
        field.length = at<std::uint16_t>(bytes, 6);
        // The six words lie in two runs of three, at offsets 8 to 12 and 16 to 20, with the native
        // type between them at 14.
        for (std::size_t word = 0; word < 3; ++word) {
            field.words[word] = at<std::uint16_t>(bytes, 8 + 2 * word);
            field.words[word + 3] = at<std::uint16_t>(bytes, 16 + 2 * word);
        }
        field.nativeType = at<std::uint16_t>(bytes, 14);
        if (!records.text(Tag::fieldName, field.name) || !records.text(Tag::fieldTable, field.tableName) ||
            !records.text(Tag::fieldDescription, field.description))
            return false;
        field.aliasCopy = table.alias;
        // Ids are read unsigned but kept under signed keys. `findField` casts in the same way, so
        // ids above 0x7FFFFFFF are still found. A repeated id replaces the earlier field in the
        // map.
        table.fields[static_cast<std::int32_t>(field.id)] = &field;
    }
    for (std::uint16_t count = 0; count < indexCount; ++count) {
        if (!records.read(Tag::index, data))
            return false;
        const LegacyBytes bytes(data);
        LegacyQueryIndex& index = make<LegacyQueryIndex>();
        index.id = at<std::uint32_t>(bytes, 0);
        const auto keys = at<std::uint16_t>(bytes, 78);
        if (keys > mostIndexFields)
            return false;
        for (std::uint16_t key = 0; key < keys; ++key)
            index.fieldIds.push_back(at<std::uint32_t>(bytes, 4 + 4 * key));
        // The key count at 78 splits the seven words: five lie before it at 68 to 76, two after it
        // at 80 and 82.
        for (std::size_t word = 0; word < 5; ++word)
            index.words[word] = at<std::uint16_t>(bytes, 68 + 2 * word);
        index.words[5] = at<std::uint16_t>(bytes, 80);
        index.words[6] = at<std::uint16_t>(bytes, 82);
        if (!records.text(Tag::indexText1, index.texts[0]) || !records.text(Tag::indexText2, index.texts[1]) ||
            !records.text(Tag::indexText3, index.texts[2]))
            return false;
        table.indexes[static_cast<std::int32_t>(index.id)] = &index;
    }
    for (std::uint16_t count = 0; count < extraCount; ++count) {
        if (!records.read(Tag::tableExtra, data))
            return false;
        const LegacyBytes bytes(data);
        table.extras.push_back({at<std::uint32_t>(bytes, 0), at<std::uint16_t>(bytes, 4), at<std::int16_t>(bytes, 12)});
    }
    tables[static_cast<std::int32_t>(table.id)] = &table;
    return true;
}

// Only the table groups go into `into`; the block's own texts are dropped.
bool LegacyQueryReader::readQueryBlock(Records& records, LegacyQuery& into)
{
    std::vector<std::uint8_t> data;
    if (!records.read(Tag::queryBlock, data))
        return false;
    const LegacyBytes header(data);
    if (!records.skipText(Tag::blockName) || !records.skipText(Tag::blockText))
        return false;
    for (std::uint16_t count = at<std::uint16_t>(header, 4); count > 0; --count) {
        LegacyTableGroup& group = make<LegacyTableGroup>();
        std::int32_t key = 0;
        if (!readTableGroup(records, group, key))
            return false;
        into.tableGroups[key] = &group;
    }
    // The links of a query block are not the query's.
    for (std::uint16_t count = at<std::uint16_t>(header, 12); count > 0; --count) {
        // The links must still be read to get past them, and they are checked as usual: too many
        // ids or an unknown field fails the whole block.
        LegacyLink dropped;
        std::int32_t key = 0;
        if (!readLinkRecord(records, dropped, key))
            return false;
    }
    // Only files with the version flag have this count, so without it a record of that tag is left
    // for the next step.
    return !versionFlag || records.skipCounted(Tag::blockSkipCount, 2);
}

// Adds to `query`, which must exist. The counts in the header drive the lists in file order, and
// the result groups have to come first, because sorts and conditions find their items by key and
// fail without them.
bool LegacyQueryReader::readSelectBlock(Records& records)
{
    std::vector<std::uint8_t> data;
    if (!records.read(Tag::selectBlock, data))
        return false;
    const LegacyBytes header(data);
    selectOption = at<std::uint16_t>(header, 20);
    std::wstring kind;
    if (!records.text(Tag::blockName, queryName) || !records.skipText(Tag::blockText) ||
        !records.text(Tag::sourceKind, kind))
        return false;
    // Never turned off here, so one dictionary block marks the whole file, and `read` then refuses
    // counted dictionary records.
    if (std::ranges::any_of(dictionaryKinds, [&](std::wstring_view each) { return equalsNoCase(kind, each); }))
        dictionaryFlag = true;

    for (std::uint16_t count = at<std::uint16_t>(header, 4); count > 0; --count) {
        LegacyTableGroup& group = make<LegacyTableGroup>();
        std::int32_t key = 0;
        if (!readTableGroup(records, group, key))
            return false;
        query->resultGroups[key] = &group;
    }
    const auto linkCount = at<std::uint16_t>(header, 12);
    // The position supplies the replacement key: a third link with key 1 is at position 2 and is
    // stored under -2, while a link with key 5 keeps 5 wherever it stands.
    for (std::uint16_t position = 0; position < linkCount; ++position) {
        LegacyLink& link = make<LegacyLink>();
        std::int32_t key = 0;
        if (!readLinkRecord(records, link, key))
            return false;
        // Old files give many links the key 1: only the first keeps it.
        query->links[key == 1 && position > 0 ? -static_cast<std::int32_t>(position) : key] = &link;
    }
    for (std::uint16_t count = at<std::uint16_t>(header, 14); count > 0; --count) {
        LegacySortItem& sort = make<LegacySortItem>();
        std::int32_t key = 0;
        if (!readSortRecord(records, sort, key))
            return false;
        query->sorts[key] = &sort;
    }
    for (std::uint16_t count = at<std::uint16_t>(header, 16); count > 0; --count) {
        LegacyCondition& condition = make<LegacyCondition>();
        if (!readConditionRecord(records, condition))
            return false;
        // The key is the number of conditions so far. It runs on over several select blocks, so no
        // condition replaces another: after 0 and 1, the next block starts at 2.
        query->conditions[static_cast<std::int32_t>(query->conditions.size())] = &condition;
    }
    for (std::uint16_t count = at<std::uint16_t>(header, 18); count > 0; --count) {
        // These items are read only to get past their records, and do not become part of the
        // query.
        LegacyTableGroup dropped;
        LegacyFieldItem* item = nullptr;
        std::int32_t key = 0;
        if (!readExpressionItem(records, dropped, item, key))
            return false;
    }

    if (records.nextIs(Tag::marker1)) {
        hasMarkerRecords = true;
        // The marker kinds may come in any mix once the first has been seen. Only the fact that
        // they exist is kept, not their content.
        while (records.nextIs(Tag::marker1) || records.nextIs(Tag::marker3) || records.nextIs(Tag::marker2)) {
            if (!records.skip())
                return false;
        }
    } else {
        // A marker further on sets the flag too. The search is only a look ahead: the cursor
        // returns, because the SQL text and the logon may lie between here and the marker.
        const std::uint32_t start = records.position();
        if (records.find(Tag::marker1)) {
            hasMarkerRecords = true;
            records.goBack(start);
        }
    }

    if (records.nextIs(Tag::sqlText)) {
        if (!records.text(Tag::sqlText, sqlText))
            return false;
        // An empty statement record counts as no statement.
        hasSqlText = !sqlText.empty();
    }
    if (records.nextIs(Tag::logon)) {
        std::vector<std::wstring> texts;
        if (!readLogonTexts(records, texts))
            return false;
        // Takes the place of the logon from the first table. Only the four texts are set on the
        // new holder.
        logon = std::make_unique<LegacyLogonHolder>();
        logon->setLogonTexts(texts[0], texts[1], texts[2], texts[3]);
    }
    if (!records.skipText(Tag::afterSqlText1) || !records.skipText(Tag::afterSqlText2))
        return false;
    if (records.nextIs(Tag::skipped1) && !records.skip())
        return false;
    if (dictionaryFlag && (records.nextIs(Tag::skipped2) || records.next() == 0)) {
        // At the file's end there is nothing to skip, and the steps after this find nothing either.
        static_cast<void>(records.skip(2));
    }
    // Read as a full group and then dropped, since its length depends on its items and their skip
    // counts and a plain skip of one record would not pass it.
    if (records.nextIs(Tag::tableGroup)) {
        LegacyTableGroup dropped;
        std::int32_t key = 0;
        if (!readTableGroup(records, dropped, key))
            return false;
    }
    if (versionFlag && !records.skipCounted(Tag::blockSkipCount, 2))
        return false;
    // A later select block without names keeps those that an earlier one gave.
    return !records.nextIs(Tag::columnNames) || records.text(Tag::columnNames, columnNames);
}

// `key` is the group's number in the file; storing the group under it is left to the caller, which
// may also drop it.
bool LegacyQueryReader::readTableGroup(Records& records, LegacyTableGroup& group, std::int32_t& key)
{
    std::vector<std::uint8_t> data;
    if (!records.read(Tag::tableGroup, data))
        return false;
    const LegacyBytes header(data);
    key = at<std::int32_t>(header, 0);
    const auto table = tables.find(at<std::int32_t>(header, 4));
    // An unknown table id is no failure: the group is kept with a null table, which later users
    // must expect.
    group.table = table == tables.end() ? nullptr : table->second;
    group.itemCount = at<std::uint16_t>(header, 8);
    if (!records.text(Tag::groupText1, group.firstText) || !records.text(Tag::groupText2, group.secondText))
        return false;

    // Set by the first expression item, whatever its key. With a field, an expression of key 1 and
    // another of key 1, the last is at position 2 and gets the key -2. The position counts all
    // entries, not just expressions.
    bool hadExpression = false;
    // The count includes notes and records of other kinds, so `items` can end up with fewer
    // entries than `itemCount`.
    for (std::uint16_t position = 0; position < group.itemCount; ++position) {
        std::int32_t itemKey = 0;
        LegacyFieldItem* item = nullptr;
        switch (records.next()) {
        case Tag::fieldItem:
            if (!readFieldItem(records, group, item, itemKey))
                return false;
            group.items[itemKey] = item;
            break;
        case Tag::expressionItem:
            if (!readExpressionItem(records, group, item, itemKey))
                return false;
            // Old files give many expression items the key 1: only the first of a group keeps it.
            if (std::exchange(hadExpression, true) && itemKey == 1)
                itemKey = -static_cast<std::int32_t>(position);
            group.items[itemKey] = item;
            break;
        case Tag::itemNote:
            if (!records.read(Tag::itemNote, data) || !records.skipText(Tag::itemName) ||
                !records.skipText(Tag::noteText) || !records.skipText(Tag::itemHeading))
                return false;
            break;
        case Tag::itemNote2:
            if (!records.read(Tag::itemNote2, data) || !records.skipText(Tag::itemName))
                return false;
            break;
        // Uses up one of the counted positions but leaves the record for whatever step comes next.
        default: break;
        }
        // The skip count belongs to the item just read and must go before the next tag is looked
        // at, or the switch would meet the count instead of an item.
        if (versionFlag && !records.skipCounted(Tag::itemSkipCount, 1))
            return false;
    }
    return !versionFlag || records.skipCounted(Tag::groupSkipCount, 1);
}

bool LegacyQueryReader::readFieldItem(Records& records, LegacyTableGroup& group, LegacyFieldItem*& made,
                                      std::int32_t& key)
{
    std::vector<std::uint8_t> data;
    if (!records.read(Tag::fieldItem, data))
        return false;
    const LegacyBytes bytes(data);
    LegacyFieldItem& item = make<LegacyFieldItem>();
    key = at<std::int32_t>(bytes, 0);
    item.group = &group;
    // Null when no table has the field; the item is kept all the same. The tables must have been
    // read by now.
    item.field = findField(at<std::uint32_t>(bytes, 4));
    item.summaryOperation = at<std::uint16_t>(bytes, 8);
    item.summaryParameter = at<std::uint16_t>(bytes, 10);
    made = &item;
    return records.text(Tag::itemName, item.name) && records.text(Tag::itemHeading, item.heading);
}

// Makes the item as its larger type and hands it out as a plain field item, so groups can hold
// both kinds in one map. The expression text comes last, after the two texts that both kinds
// share.
bool LegacyQueryReader::readExpressionItem(Records& records, LegacyTableGroup& group, LegacyFieldItem*& made,
                                           std::int32_t& key)
{
    std::vector<std::uint8_t> data;
    if (!records.read(Tag::expressionItem, data))
        return false;
    LegacyExpressionItem& item = make<LegacyExpressionItem>();
    key = at<std::int32_t>(LegacyBytes(data), 0);
    item.group = &group;
    made = &item;
    return records.text(Tag::itemName, item.name) && records.text(Tag::itemHeading, item.heading) &&
           records.text(Tag::expressionText, item.expressionText);
}

bool LegacyQueryReader::readLinkRecord(Records& records, LegacyLink& link, std::int32_t& key)
{
    std::vector<std::uint8_t> data;
    if (!records.read(Tag::link, data))
        return false;
    const LegacyBytes bytes(data);
    key = at<std::int32_t>(bytes, 0);
    link.sourceCount = at<std::uint16_t>(bytes, 92);
    link.destinationCount = at<std::uint16_t>(bytes, 94);
    link.linkWord1 = at<std::uint16_t>(bytes, 96);
    link.linkWord2 = at<std::uint16_t>(bytes, 98);
    link.joinType = at<std::uint16_t>(bytes, 100);
    // Checked before the loops below, which would otherwise read past their part of the record.
    if (link.sourceCount > mostLinkIds || link.destinationCount > mostLinkIds)
        return false;
    const auto source = tables.find(at<std::int32_t>(bytes, 4));
    const auto destination = tables.find(at<std::int32_t>(bytes, 8));
    // If either table is unknown, the link stays without tables, fields and indexes, and the
    // reading goes on. Once both are known, each id must resolve.
    if (source != tables.end() && destination != tables.end()) {
        link.sourceTable = source->second;
        link.destinationTable = destination->second;
        for (std::uint16_t index = 0; index < link.sourceCount; ++index) {
            const auto id = at<std::uint32_t>(bytes, 12 + 4 * index);
            // An empty slot on the source side is passed over, so `sourceFields` can be shorter
            // than `sourceCount`. The destination side has no such exception: each of its ids must
            // name an index.
            if (id == 0)
                continue;
            const LegacyQueryField* field = findField(id);
            if (!field)
                return false;
            link.sourceFields.push_back(field);
        }
        for (std::uint16_t index = 0; index < link.destinationCount; ++index) {
            const LegacyQueryIndex* found = findIndex(at<std::uint32_t>(bytes, 52 + 4 * index));
            if (!found)
                return false;
            link.destinationIndexes.push_back(found);
        }
    }
    return records.text(Tag::linkText, link.text);
}

bool LegacyQueryReader::readSortRecord(Records& records, LegacySortItem& sort, std::int32_t& key)
{
    std::vector<std::uint8_t> data;
    if (!records.read(Tag::sort, data))
        return false;
    const LegacyBytes bytes(data);
    key = at<std::int32_t>(bytes, 0);
    sort.item = findItem(at<std::int32_t>(bytes, 4));
    sort.direction = at<std::uint32_t>(bytes, 8);
    sort.sortWord = at<std::uint16_t>(bytes, 12);
    // A sort whose item is unknown fails the file; a group with an unknown table does not.
    return sort.item != nullptr;
}

bool LegacyQueryReader::readConditionRecord(Records& records, LegacyCondition& condition)
{
    std::vector<std::uint8_t> data;
    if (!records.read(Tag::condition, data))
        return false;
    const LegacyBytes bytes(data);
    condition.item = findItem(at<std::int32_t>(bytes, 4));
    condition.conditionOperator = at<std::uint16_t>(bytes, 8);
    condition.conditionWord1 = at<std::uint16_t>(bytes, 10);
    condition.conditionWord2 = at<std::uint16_t>(bytes, 12);
    if (!condition.item)
        return false;
    for (std::uint16_t count = at<std::uint16_t>(bytes, 14); count > 0; --count) {
        // An absent value record still counts: it adds an empty text to `values`, so the list has
        // as many entries as the record announced.
        if (!records.text(Tag::conditionValue, condition.values.emplace_back()))
            return false;
    }
    return true;
}

bool LegacyQueryReader::readColumnDescriptors(Records& records)
{
    // Noted before the search, so that a list found further on can be read without losing the
    // place.
    const std::uint32_t start = records.position();
    const bool isNext = records.nextIs(Tag::columnList);
    // A file without a column list is fine, and `columns` stays empty.
    if (!isNext && !records.find(Tag::columnList))
        return true;

    // The same reading serves a list that comes next and one found further on; only what a failure
    // means differs between them.
    const auto readList = [&] {
        std::vector<std::uint8_t> data;
        if (!records.read(Tag::columnList, data))
            return false;
        const LegacyBytes header(data);
        columnListWord = at<std::uint16_t>(header, 2);
        for (std::uint16_t count = at<std::uint16_t>(header, 0); count > 0; --count) {
            if (!records.read(Tag::column, data))
                return false;
            const LegacyBytes bytes(data);
            LegacyColumnDescriptor& column = columns.emplace_back();
            column.valueType = at<std::uint16_t>(bytes, 0);
            column.descriptorWord1 = at<std::uint16_t>(bytes, 2);
            column.descriptorWord2 = at<std::uint16_t>(bytes, 4);
            column.length = at<std::uint16_t>(bytes, 6);
            column.descriptorWord3 = at<std::uint16_t>(bytes, 8);
            column.descriptorWord4 = at<std::uint16_t>(bytes, 10);
            // The widest that a value of the type can be.
            constexpr std::uint16_t widest[] = {1, 1, 2, 2, 4, 4, 8, 8};
            // Caps the stated length for types 0 to 7 and never raises it: type 4 with length 10
            // becomes 4, type 2 with length 1 stays 1. Types from 8 on keep what the file says.
            if (column.valueType < std::size(widest))
                column.length = std::min(column.length, widest[column.valueType]);
            if (!records.text(Tag::columnName, column.name))
                return false;
        }
        return true;
    };
    const bool read = readList();
    // A list in its proper place must be whole, so a failure empties `columns` and ends the
    // reading.
    if (isNext) {
        if (!read)
            columns.clear();
        return read;
    }
    // A list found further on is kept as far as it could be read, and the reading goes on from where it was.
    records.goBack(start);
    return true;
}

bool LegacyQueryReader::readParameters(Records& records)
{
    // Parameters need not come next: the search passes over records before the first one. If there
    // is none, the cursor stays and the loop below does not run.
    const std::uint32_t start = records.position();
    if (!records.find(Tag::parameter))
        records.goBack(start);
    // Takes only parameters that follow each other directly; the first other record ends the list.
    while (records.nextIs(Tag::parameter)) {
        std::vector<std::uint8_t> data;
        // A record longer than the layout is refused here, before it is copied into an area of
        // exactly that size.
        if (!records.read(Tag::parameter, data) || data.size() > parameterSize)
            return false;
        // A shorter record leaves the rest at the layout's defaults: zeros, and the string type.
        std::vector<std::uint8_t> area(parameterSize, 0);
        // The low byte of the type word at offset 4. A record of only four bytes thus gives both
        // flags, the string type and empty texts.
        area[4] = static_cast<std::uint8_t>(ValueType::string);
        std::ranges::copy(data, area.begin());
        const LegacyBytes bytes(area);

        LegacyQueryParameter& entry = parameters.emplace_back();
        entry.hasDefault = at<std::uint16_t>(bytes, 0) != 0;
        entry.hasCurrent = at<std::uint16_t>(bytes, 2) != 0;
        CommandParameter& parameter = entry.parameter;
        parameter.valueType = static_cast<ValueType>(at<std::uint16_t>(bytes, 4));
        parameter.name = bytes.text(6, parameterTextWidth);
        parameter.prompt = bytes.text(262, parameterTextWidth);
        // The file says nothing of nulls.
        parameter.allowsNull = false;
        // The entry is already in the list, so a parameter without a default is kept with its
        // name, prompt and type.
        if (!entry.hasDefault)
            continue;
        // The default's bytes at 518 mean different things by type: text types take a text of
        // limited width, types of a fixed size take that many raw bytes.
        if (isTextType(parameter.valueType)) {
            parameter.defaultValue.setText(bytes.text(518, parameterTextWidth));
        } else if (fixedValueSize(parameter.valueType) > 0) {
            parameter.defaultValue.assign(area.data() + 518, fixedValueSize(parameter.valueType));
        } else {
            // No binary form of its own that a parameter could take.
            continue;
        }
        // The text form is derived from the value just stored, so the two agree.
        formatValueAsText(parameter.valueType, parameter.defaultValue.get(), parameter.defaultText);
    }
    return true;
}

// The first query wins when both have the key, and the second is asked only when the first has
// nothing. Null when neither has it or no query has been read yet.
const LegacyFieldItem* LegacyQueryReader::findItem(std::int32_t key) const
{
    const LegacyFieldItem* found = query ? query->findItem(key) : nullptr;
    return found || !secondQuery ? found : secondQuery->findItem(key);
}

// A field id carries no table, so all tables are searched and the first one with that id gives the
// field.
const LegacyQueryField* LegacyQueryReader::findField(std::uint32_t id) const
{
    for (const auto& [tableId, table] : tables) {
        if (const auto found = table->fields.find(static_cast<std::int32_t>(id)); found != table->fields.end())
            return found->second;
    }
    return nullptr;
}

// Works over all tables like `findField`, with the same signed cast as when the index was stored.
// Link records depend on it for their destination side.
const LegacyQueryIndex* LegacyQueryReader::findIndex(std::uint32_t id) const
{
    for (const auto& [tableId, table] : tables) {
        if (const auto found = table->indexes.find(static_cast<std::int32_t>(id)); found != table->indexes.end())
            return found->second;
    }
    return nullptr;
}

} // namespace zentyr
