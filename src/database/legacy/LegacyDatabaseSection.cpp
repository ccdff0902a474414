/*
 * Reads the database section of an older report, a run of tagged records, into a
 * LegacyDatabaseModel. The header record decides the path: a section that refers to a query or
 * dictionary file gives that file's path, its kind and a raw copy of the section's bytes, while a
 * described section gives tables, links, options and the records that trail them. Everything goes
 * through one forward-moving file position shared by the methods, so records have to be asked for
 * in the order they were written. A version letter from A to T selects which records exist and how
 * long they are. Connections come from the tables' logons and get their connection texts only from
 * the trailing records, which look tables up by alias.
 */
#include "database/legacy/LegacyDatabaseSection.h"

#include "database/DatabaseMessages.h"
#include "database/definition/QueryFilePrompt.h"
#include "database/legacy/LegacyQueryFile.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/files/FileSystem.h"
#include "support/options/DatabaseOptions.h"
#include "support/streams/CSTLVFile.h"
#include "support/streams/ImplodedRecords.h"
#include "support/streams/LegacyBytes.h"
#include "support/streams/StreamMessages.h"
#include "support/streams/TLVFileKinds.h"
#include "support/strings/Strings.h"
#include "support/user/MessageBoxes.h"

#include <algorithm>

namespace zentyr {
namespace {

// A tag alone does not always tell a record's role. linkTable names both the source and the
// destination of a link, and extensionText serves the four header texts as well as the two
// trailing ones, so the place in the sequence decides which is meant.
enum class SectionTag : std::uint16_t {
    header = 0x2000,
    tableCount = 0x2003,
    directory = 0x2004,
    location = 0x2005,
    moduleName = 0x2006,
    fieldCount = 0x2007,
    fieldName = 0x2008,
    field = 0x2009,
    indexCount = 0x200A,
    index = 0x200B,
    indexKeys = 0x200C,
    linkCount = 0x200D,
    linkTable = 0x200E,
    linkField = 0x200F,
    link = 0x2010,
    alias = 0x2011,
    table = 0x2012,
    linkFieldCount = 0x2013,
    indexExpression = 0x2014,
    indexExpressionWord = 0x2015,
    indexName = 0x2016,
    indexFile = 0x2017,
    dictionary = 0x2018,
    serverType = 0x2019,
    serverName = 0x201A,
    databaseName = 0x201B,
    userId = 0x201C,
    fileInformation = 0x201D,
    server = 0x201F,
    user = 0x2020,
    tableText = 0x2021,
    tableName = 0x2022,
    extension = 0x2023,
    extensionText = 0x2024,
    fieldDescription = 0x2029,
    parameterCount = 0x202A,
    parameterName = 0x202B,
    parameter = 0x202C,
    parameterDefault = 0x202D,
    options = 0x2036,
    embeddedCopy = 0x2038,
    tableRecordWord = 0x2039,
    fieldText1 = 0x203A,
    fieldText2 = 0x203B,
    fieldEntries = 0x203C,
    fieldEntryName = 0x203D,
    fieldEntryText1 = 0x203E,
    fieldEntryText2 = 0x203F,
    fieldEntryText3 = 0x2040,
    fieldEntry = 0x2041,
    versionStamp = 0x2044,
    serverProperty = 0x2045,
    serverPropertyKind = 0x2046,
    serverPropertyData = 0x2047,
    parameterValueCount = 0x2049,
    parameterValueLength = 0x204A,
    parameterValue = 0x204B,
    parameterRangeKind = 0x204C,
    parameterRangeFlags = 0x204D,
    connectInfo = 0x204E,
    connectInfoKind = 0x204F,
    connectInfoData = 0x2050,
    connectInfoMatch = 0x2051,
    secondTableText = 0x2052,
};

constexpr std::uint16_t tagOf(SectionTag tag)
{
    return static_cast<std::uint16_t>(tag);
}

constexpr std::uint32_t describedVersion = 1;
// The range of letters that have a known layout. A header letter outside it makes
// readDescribedTables pass over the tables, and a stamp letter outside it is stored as 0.
constexpr char firstLetter = 'A';
constexpr char lastLetter = 'T';
constexpr std::uint16_t versionStampSize = 5;
// The sum of the parts that readReferredFile lists: 80 + 80 + 4 + 260 + 260 = 684. A record
// shorter than this may fall back to its first text as the path.
constexpr std::size_t fileInformationSize = 684;
constexpr std::size_t fieldRecordSize = 18;
// Six words: word A with the presence words of texts 1 and 2, then word B with those of texts 3
// and 4.
constexpr std::size_t extensionRecordSize = 12;
constexpr std::size_t fieldEntriesSize = 18;
constexpr std::size_t fieldEntrySize = 16;
/// Value types of a field record.
constexpr std::uint32_t textType = 11;
constexpr std::uint32_t paddedTextType = 255;
/// Server properties of this kind that name a table of a monitoring driver are dropped.
constexpr std::uint32_t monitorPropertyKind = 3;
/// A connection text of this kind has no bytes.
constexpr std::uint32_t connectInfoWithoutData = 3;
constexpr std::size_t longestAlias = 510;

/// The records and record forms of a described section, by the letter of its header.
struct SectionForms
{
    explicit SectionForms(char letter) : letter(letter) {}

    // Letters are compared by order, so a form that came with one letter holds for that letter and
    // the later ones, unless a later test narrows it.
    bool from(char first) const { return letter >= first; }

    // The tests run from the latest letter down, because an early letter's test is also true for
    // later ones. For 'K' the four sizes are 8 for a table, 14 for an index, 6 for a link and 4
    // for the table count. Each size is a minimum; required() also accepts a longer record.
    std::size_t tableRecordSize() const
    {
        return from('M') ? 12 : from('L') ? 10 : from('K') ? 8 : from('H') ? 6 : from('C') ? 4 : 2;
    }
    std::size_t indexRecordSize() const { return from('I') ? 14 : from('G') ? 10 : from('E') ? 8 : 4; }
    std::size_t linkRecordSize() const { return from('O') ? 30 : from('N') ? 28 : from('J') ? 6 : 4; }
    std::size_t tableCountSize() const { return from('D') ? 4 : 2; }

    char letter;
};

// The result starts at 0, so a read that stores nothing yields 0.
std::uint16_t wordAt(std::span<const std::uint8_t> data, std::size_t offset)
{
    std::uint16_t value = 0;
    LegacyBytes(data).read(offset, value);
    return value;
}

std::uint32_t dwordAt(std::span<const std::uint8_t> data, std::size_t offset)
{
    std::uint32_t value = 0;
    LegacyBytes(data).read(offset, value);
    return value;
}

// Works for a single read() call and keeps only references, so the file and the model have to
// outlive it. Its real state is the position in the file: required() moves it past everything it
// skips, and nextIs() leaves it alone.
class SectionReader
{
public:
    SectionReader(CSTLVFile& file, LegacyDatabaseModel& model) : m_file(file), m_model(model) {}

    Status read();

private:
    /// The next record of the tag that is at least `size` long; with `allowShort` a shorter one is taken too.
    Status required(SectionTag tag, std::size_t size, std::vector<std::uint8_t>& data, bool allowShort = false);
    Status requiredText(SectionTag tag, std::wstring& text);
    Status requiredWord(SectionTag tag, std::uint16_t& value);
    /// Whether the next record has the tag; the end of the records, or a damaged header, is "no".
    bool nextIs(SectionTag tag);

    Status readHeader();
    Status readReferredFile();
    Status judgeReferredFile();
    Status writeEmbeddedCopy();
    Status readDescribedTables();
    Status readTable(const SectionForms& forms, std::int32_t key);
    Status readTableRecord(const SectionForms& forms, LegacyTable& table);
    Status readField(LegacyTable& table);
    Status readFieldEntries();
    Status readIndex(const SectionForms& forms, LegacyTable& table);
    Status readParameters(LegacyTable& table);
    Status readParameter(LegacyTable& table, std::wstring_view dataSource);
    Status readParameterValue(std::vector<std::uint8_t>& value);
    Status readLink(const SectionForms& forms);
    Status readTrailingRecords();
    Status readServerProperty();
    Status readConnectInfo(std::map<std::uint32_t, LegacyConnectInfo>& read);
    Status attachConnectInfo(const std::wstring& alias, std::uint32_t key, const LegacyConnectInfo& info);
    Status copyFileSection(std::uint32_t start);

    LegacyTable* findTable(std::wstring_view alias) const;

    CSTLVFile& m_file;
    LegacyDatabaseModel& m_model;
};

// Skips records of other tags, and records of the right tag that are too short, until one fits.
// Running out of records becomes notSupported, while other read errors pass through unchanged. A
// search for a record that is not there therefore uses up the whole remainder of the file, so
// optional records are tested with nextIs() first.
Status SectionReader::required(SectionTag tag, std::size_t size, std::vector<std::uint8_t>& data, bool allowShort)
{
    for (;;) {
        std::uint16_t found = 0;
        std::uint16_t length = 0;
        if (const Status status = m_file.readRecord(found, length, data); failed(status)) {
            if (status != FileError::endOfFile)
                return status;
            // The end of the file is replaced by notSupported, so the error it left is cleared
            // before the new one is reported.
            clearCurrentError();
            return reportError(Status::notSupported);
        }
        if (found == tagOf(tag) && (data.size() >= size || allowShort))
            return Status::ok;
    }
}

Status SectionReader::requiredText(SectionTag tag, std::wstring& text)
{
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(required(tag, 0, data));
    text = LegacyBytes(data).text(0);
    return Status::ok;
}

Status SectionReader::requiredWord(SectionTag tag, std::uint16_t& value)
{
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(required(tag, sizeof value, data));
    value = wordAt(data, 0);
    return Status::ok;
}

// Looks only at the record directly ahead. Optional records that nobody keeps still have to be
// read, or they would hide the ones after them from the next call. A failed peek clears its error,
// since "no" is an ordinary answer here.
bool SectionReader::nextIs(SectionTag tag)
{
    std::uint16_t found = 0;
    std::uint16_t length = 0;
    if (failed(m_file.peekRecord(found, length))) {
        clearCurrentError();
        return false;
    }
    return found == tagOf(tag);
}

Status SectionReader::read()
{
    // The stamp is optional and comes before the header. Only a record of exactly five bytes is
    // used, two words and a letter: 8, 0 and 'C' give version 8.0 C, while 8, 0 and 'Z' give 8.0
    // with letter 0. A stamp of another length is consumed and the default version stays.
    if (nextIs(SectionTag::versionStamp)) {
        std::uint16_t tag = 0;
        std::uint16_t length = 0;
        std::vector<std::uint8_t> data;
        RETURN_IF_ERROR(m_file.readRecord(tag, length, data));
        if (data.size() == versionStampSize) {
            const auto letter = static_cast<char>(data[4]);
            m_model.version = {wordAt(data, 0), wordAt(data, 2),
                               letter >= firstLetter && letter <= lastLetter ? letter : '\0'};
        }
    }
    // A section without a header is not an error. The error is cleared and the trailing records
    // are tried from wherever the search stopped, which after a search to the end leaves nothing
    // to find.
    if (failed(readHeader())) {
        clearCurrentError();
        return readTrailingRecords();
    }
    if (m_model.header.refersToFile != 0)
        return readReferredFile();
    return readDescribedTables();
}

// Seven bytes are the least that hold all three values: a word at 0, a double word at 2 and the
// letter at 6.
Status SectionReader::readHeader()
{
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(required(SectionTag::header, 7, data));
    LegacyDatabaseHeader& header = m_model.header;
    header.refersToFile = wordAt(data, 0);
    header.version = dwordAt(data, 2);
    header.versionLetter = static_cast<char>(data[6]);
    return Status::ok;
}

// Gathers the options, the path, the kind of file and the raw bytes in separate passes over the
// same records. Each pass starts from the remembered position, because the one before it has moved
// the file forward. The trailing records are not parsed on this path; copyFileSection stops in
// front of them.
Status SectionReader::readReferredFile()
{
    std::uint32_t start = 0;
    RETURN_IF_ERROR(m_file.seek(TLVSeekOrigin::current, 0, start));
    if (succeeded(m_file.findRecord(tagOf(SectionTag::options)))) {
        std::vector<std::uint8_t> data;
        std::uint16_t tag = 0;
        std::uint16_t length = 0;
        RETURN_IF_ERROR(m_file.readRecord(tag, length, data));
        m_model.header.options.read(data);
    }
    // A section without an options record is valid and keeps the defaults, so the error of the
    // failed search must not linger.
    clearCurrentError();
    std::uint32_t position = 0;
    RETURN_IF_ERROR(m_file.seek(TLVSeekOrigin::begin, static_cast<std::int32_t>(start), position));

    // The user's options may force the conversion of database nulls either way.
    const std::int32_t nulls = getDatabaseOptions().overrideConvertDatabaseNullsToDefault;
    constexpr std::size_t nullsOffset = static_cast<std::size_t>(LegacyDatabaseOption::convertNullFieldToDefault);
    if (nulls == DatabaseOptions::forcedOn)
        m_model.header.options.setWord(nullsOffset, 1);
    else if (nulls == DatabaseOptions::forcedOff)
        m_model.header.options.setWord(nullsOffset, 0);

    std::vector<std::uint8_t> information;
    if (succeeded(required(SectionTag::fileInformation, 0, information))) {
        // text (80), text (80), number (4), path (260), text (260); a shorter record's empty path is its first text.
        constexpr std::size_t nameWidth = 80;
        // The path starts at 2 * 80 + 4 = 164 and ends before 164 + 260 = 424.
        constexpr std::size_t pathOffset = 2 * nameWidth + 4;
        constexpr std::size_t pathWidth = 260;
        const LegacyBytes bytes(std::span(information).first(std::min(information.size(), fileInformationSize)));
        std::wstring path = bytes.text(pathOffset, pathWidth);
        if (path.empty() && information.size() < fileInformationSize)
            path = bytes.text(0, nameWidth);
        m_model.path = std::move(path);
        RETURN_IF_ERROR(judgeReferredFile());
    } else {
        // Without file information the path stays empty and the file is not judged, but the
        // section's bytes are still copied.
        clearCurrentError();
    }
    // Judging the file may have searched forward for the embedded copy, so the position is set
    // back before the bytes are measured and copied.
    RETURN_IF_ERROR(m_file.seek(TLVSeekOrigin::begin, static_cast<std::int32_t>(start), position));
    return copyFileSection(start);
}

/// Whether the file is an older query file: by its name, else by a select block in it (or, when it is missing, in
/// the section's copy of it). A query file that is missing is replaced by that copy.
Status SectionReader::judgeReferredFile()
{
    // This is a reference to the model's path, not a copy: when the user gives a new place further
    // down, path changes with it.
    const std::wstring& path = m_model.path;
    // The older dictionary files, which only a dictionary connection reads.
    constexpr std::wstring_view dictionaryEndings[] = {L".dct", L".dc5", L".civ"};
    // Dictionary files are told by name alone. They are neither opened nor searched, and
    // isQueryFile keeps its value of false.
    const auto isDictionary = [&] {
        return std::ranges::any_of(dictionaryEndings,
                                   [&](std::wstring_view ending) { return endsWith(path, ending, Case::ignore); });
    };
    if (endsWith(path, L".qry", Case::ignore)) {
        m_model.isQueryFile = true;
    } else if (!isDictionary()) {
        // The copy is written before the probe, since extractedPath() is empty until then. A
        // section that has no copy to offer fails the whole judgement here.
        if (!fileExists(path))
            RETURN_IF_ERROR(writeEmbeddedCopy());
        std::unique_ptr<CSTLVFile> probed;
        RETURN_IF_ERROR(createTLVFile(fileExists(path) ? path : m_model.extractedPath(),
                                      OpenFlags::read | OpenFlags::shareDenyWrite, probed));
        m_model.isQueryFile = succeeded(probed->findRecord(legacyQuerySelectBlockTag));
        // Not finding a select block only means that the file is no query file, so the error of
        // the search is dropped.
        clearCurrentError();
        ignoreStatus(probed->close());
    }
    if (m_model.isQueryFile && !fileExists(path)) {
        // The user may say where the file went; one who does not, or who is not there, gets the section's copy.
        LocateQueryFilePrompt ask;
        ask.path = path;
        // A prompt that fails is treated as a cancelled one, so that an unattended conversion goes
        // on with the embedded copy.
        if (failed(promptUser(ask))) {
            clearCurrentError();
            ask.cancelled = true;
        }
        // An answer counts only if it ends in .qry and the file exists. On a cancel the copy is
        // expanded unless the probe above has already done so, which keeps it from being written
        // twice.
        if (!ask.cancelled && endsWith(ask.path, L".qry", Case::ignore) && fileExists(ask.path))
            m_model.path = ask.path;
        else if (ask.cancelled && !m_model.extractedCopy)
            RETURN_IF_ERROR(writeEmbeddedCopy());
    }
    return Status::ok;
}

/// Expands the section's packed copy of the file into a new temporary file: the records of its tag that follow the
/// first of them, each packed on its own.
Status SectionReader::writeEmbeddedCopy()
{
    RETURN_IF_ERROR(m_file.findRecord(tagOf(SectionTag::embeddedCopy)));
    auto copy = std::make_unique<CSTempFile>();
    RETURN_IF_ERROR(copy->openTemp(L"qry"));
    // The model owns the temporary file before anything is expanded into it, so a failure on the
    // next lines still leaves the file to be removed with the model.
    m_model.extractedCopy = std::move(copy);
    // Expanding and closing are judged together, and either failure is reported as badVersion. The
    // file is closed here because its users open it again by path, as the probe in
    // judgeReferredFile does.
    if (!explodeRecordToStream(m_file, tagOf(SectionTag::embeddedCopy), *m_model.extractedCopy) ||
        failed(m_model.extractedCopy->close()))
        return reportError(StreamError::badVersion);
    return Status::ok;
}

// Expects the file to stand at start. The first pass walks the records to find the end, the second
// reads the bytes in one piece. With start 100, a second table text at 900 and a server property
// at 1200, the copy is 1100 bytes long; without the property it is 800.
Status SectionReader::copyFileSection(std::uint32_t start)
{
    // Up to the first server property, else the first second table text, else the end.
    std::uint32_t end = 0;
    std::optional<std::uint32_t> secondTextAt;
    bool foundProperty = false;
    for (;;) {
        // The position is taken before the peek, so when the loop ends, end is the offset of the
        // record that stopped it, or the place where no further record could be read.
        RETURN_IF_ERROR(m_file.seek(TLVSeekOrigin::current, 0, end));
        std::uint16_t tag = 0;
        std::uint16_t length = 0;
        if (failed(m_file.peekRecord(tag, length))) {
            clearCurrentError();
            break;
        }
        if (tag == tagOf(SectionTag::serverProperty)) {
            foundProperty = true;
            break;
        }
        // Only the first such text is remembered, and the walk goes on, because a server property
        // further along takes precedence.
        if (tag == tagOf(SectionTag::secondTableText) && !secondTextAt)
            secondTextAt = end;
        RETURN_IF_ERROR(m_file.skipRecord());
    }
    if (!foundProperty && secondTextAt)
        end = *secondTextAt;
    std::uint32_t position = 0;
    RETURN_IF_ERROR(m_file.seek(TLVSeekOrigin::begin, static_cast<std::int32_t>(start), position));
    std::vector<std::uint8_t>& bytes = m_model.fileSection;
    bytes.resize(end - start);
    std::uint32_t read = 0;
    RETURN_IF_ERROR(m_file.readRaw(static_cast<std::uint32_t>(bytes.size()), read, bytes.data()));
    // Keeps only the bytes that the read delivered, so the copy has no padding at its end if fewer
    // came than were asked for.
    bytes.resize(read);
    return Status::ok;
}

// Reads the tables, links and options in the layout of the header's letter, then the trailing
// records in either case. An unknown version or letter skips straight to the trailing records.
Status SectionReader::readDescribedTables()
{
    LegacyDatabaseHeader& header = m_model.header;
    if (header.version == describedVersion && header.versionLetter >= firstLetter &&
        header.versionLetter <= lastLetter) {
        // The layout has to be taken from the letter before the next line overwrites it with the
        // last one. From then on the model's header no longer tells which edition was read; only
        // forms does.
        const SectionForms forms(header.versionLetter);
        header.versionLetter = lastLetter;
        // What was read before a failure stays; the result is that of the records after the tables.
        const auto body = [&]() -> Status {
            // A record that an edition does not have must not be asked for: required() would run
            // through the tables to the end of the file in search of it. The letter tests here and
            // below prevent that.
            if (forms.from('S')) {
                std::vector<std::uint8_t> data;
                RETURN_IF_ERROR(required(SectionTag::extension, extensionRecordSize, data));
                LegacyHeaderExtension& extension = header.extension;
                extension.wordA = wordAt(data, 0);
                extension.wordB = wordAt(data, 6);
                // Each pair holds the offset of a presence word and the text it announces. The
                // texts carry no number of their own, so they are matched by order: with only the
                // words at 4 and 8 set, the first text record is text 2 and the second is text 3.
                for (const auto& [offset, text] : {std::pair{2, &extension.text1},
                                                   {4, &extension.text2},
                                                   {8, &extension.text3},
                                                   {10, &extension.text4}}) {
                    if (wordAt(data, offset) != 0)
                        RETURN_IF_ERROR(requiredText(SectionTag::extensionText, *text));
                }
            }
            std::vector<std::uint8_t> count;
            RETURN_IF_ERROR(required(SectionTag::tableCount, forms.tableCountSize(), count));
            if (forms.from('D'))
                header.tableCountWord = wordAt(count, 2);
            // The count is signed. A stored 0xFFFF is -1 and reads no tables, where an unsigned
            // reading would ask for 65535.
            const auto tables = static_cast<std::int16_t>(wordAt(count, 0));
            // The keys run from 0 in file order. The second table texts are later handed out in
            // this same order.
            for (std::int32_t key = 0; key < tables; ++key)
                RETURN_IF_ERROR(readTable(forms, key));
            if (forms.from('B')) {
                std::uint16_t links = 0;
                RETURN_IF_ERROR(requiredWord(SectionTag::linkCount, links));
                for (std::uint16_t index = 0; index < links; ++index)
                    RETURN_IF_ERROR(readLink(forms));
            }
            // The options record is tested for first, since a plain required() for a missing one
            // would swallow the trailing records.
            if (nextIs(SectionTag::options)) {
                std::vector<std::uint8_t> data;
                RETURN_IF_ERROR(required(SectionTag::options, 0, data));
                header.options.read(data);
            }
            return Status::ok;
        };
        // The error is dropped but the position stays where the failure left it. If that was the
        // end of the file, the trailing records find nothing and the tables keep empty second
        // texts.
        if (failed(body()))
            clearCurrentError();
    }
    return readTrailingRecords();
}

// Reads one table with its fields, parameters and indexes, in the order of the records. The order
// also matters between the steps: readTableRecord sets the connection key that readParameters
// needs, and the kind that decides whether there are parameters at all.
Status SectionReader::readTable(const SectionForms& forms, std::int32_t key)
{
    std::wstring module;
    RETURN_IF_ERROR(requiredText(SectionTag::moduleName, module));
    if (equalsNoCase(module, L"PDOESBSE.DLL")) {
        // Reports of that old script method of cubes have no reader.
        showResourceMessageBox(DatabaseText::errorCaption, DatabaseText::olapScriptNotSupported, MB_ICONEXCLAMATION);
        // Returned before the table enters the model. readDescribedTables clears the error, so the
        // tables read earlier remain and no later ones are read.
        return reportError(Status::notSupported);
    }
    auto made = std::make_unique<LegacyTable>();
    LegacyTable& table = *made;
    table.moduleName = std::move(module);
    // Stored before it is filled, so a failure further on leaves a partly filled table in the
    // model. The reference stays valid because the map holds a pointer to the table.
    m_model.tables[key] = std::move(made);
    RETURN_IF_ERROR(requiredText(SectionTag::directory, table.directory));
    RETURN_IF_ERROR(requiredText(SectionTag::location, table.location));
    RETURN_IF_ERROR(requiredText(SectionTag::alias, table.alias));
    RETURN_IF_ERROR(readTableRecord(forms, table));

    std::uint16_t fields = 0;
    RETURN_IF_ERROR(requiredWord(SectionTag::fieldCount, fields));
    for (std::uint16_t index = 0; index < fields; ++index)
        RETURN_IF_ERROR(readField(table));
    if (table.isStoredProcedure())
        RETURN_IF_ERROR(readParameters(table));
    std::uint16_t indexes = 0;
    RETURN_IF_ERROR(requiredWord(SectionTag::indexCount, indexes));
    for (std::uint16_t index = 0; index < indexes; ++index)
        RETURN_IF_ERROR(readIndex(forms, table));
    return Status::ok;
}

// Every presence word is taken from the record first, because the texts follow as separate records
// in a fixed order: dictionary, the four logon texts, server and user, table text, name.
Status SectionReader::readTableRecord(const SectionForms& forms, LegacyTable& table)
{
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(required(SectionTag::table, forms.tableRecordSize(), data));
    // Before 'C' the record is a single word, and it is the second table word, not the first. The
    // kind is then 1, so such a table is never a stored procedure.
    if (!forms.from('C')) {
        table.tableWord = 1;
        table.tableWord2 = wordAt(data, 0);
    } else {
        table.tableWord = wordAt(data, 0);
        table.tableWord2 = wordAt(data, 2);
    }
    table.hasDictionary = forms.from('H') ? wordAt(data, 4) : 0;
    const bool hasLogon = forms.from('K') && wordAt(data, 6) != 0;
    const bool hasTexts = forms.from('L') && wordAt(data, 8) != 0;
    const bool hasName = forms.from('M') && wordAt(data, 10) != 0;

    if (forms.from('P') && nextIs(SectionTag::tableRecordWord)) {
        std::vector<std::uint8_t> dropped;
        RETURN_IF_ERROR(required(SectionTag::tableRecordWord, 2, dropped));
    }
    if (table.hasDictionary != 0)
        RETURN_IF_ERROR(requiredText(SectionTag::dictionary, table.dictionary));
    if (hasLogon) {
        std::wstring type;
        std::wstring server;
        std::wstring database;
        std::wstring user;
        RETURN_IF_ERROR(requiredText(SectionTag::serverType, type));
        RETURN_IF_ERROR(requiredText(SectionTag::serverName, server));
        RETURN_IF_ERROR(requiredText(SectionTag::databaseName, database));
        RETURN_IF_ERROR(requiredText(SectionTag::userId, user));
        // The connection is made without a connection text, which is only known once the trailing
        // records are read. Tables with matching logons can share one key; a table without a logon
        // keeps -1.
        table.connectionKey =
            addLegacyConnection(m_model.connections, type, server, database, user, nullptr, table.moduleName);
    }
    if (hasTexts) {
        RETURN_IF_ERROR(requiredText(SectionTag::server, table.server));
        RETURN_IF_ERROR(requiredText(SectionTag::user, table.user));
        RETURN_IF_ERROR(requiredText(SectionTag::tableText, table.text0x2021));
    } else if (forms.from('P')) {
        RETURN_IF_ERROR(requiredText(SectionTag::tableText, table.text0x2021));
    }
    if (hasName)
        RETURN_IF_ERROR(requiredText(SectionTag::tableName, table.name));
    return Status::ok;
}

Status SectionReader::readField(LegacyTable& table)
{
    LegacyField field;
    RETURN_IF_ERROR(requiredText(SectionTag::fieldName, field.name));
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(required(SectionTag::field, fieldRecordSize, data));
    field.valueType = wordAt(data, 0);
    const std::uint16_t length = wordAt(data, 2);
    field.fieldWord2 = wordAt(data, 4);
    field.fieldWord3 = wordAt(data, 6);
    field.fieldWord4 = wordAt(data, 8);
    field.nativeType = wordAt(data, 10);
    field.fieldWord6 = wordAt(data, 12);
    field.fieldWord7 = wordAt(data, 14);
    field.fieldWord8 = wordAt(data, 16);
    // Texts were 8-bit; their values take twice the bytes now.
    if (field.valueType == paddedTextType) {
        field.valueType = textType;
        field.length = static_cast<std::uint16_t>(2 * (length + 1));
    } else {
        field.length = static_cast<std::uint16_t>(field.valueType == textType ? 2 * length : length);
    }
    // These texts are not kept. They are read so that the checks for field entries and the
    // description see the records behind them.
    for (const SectionTag dropped : {SectionTag::fieldText1, SectionTag::fieldText2}) {
        if (nextIs(dropped)) {
            std::wstring text;
            RETURN_IF_ERROR(requiredText(dropped, text));
        }
    }
    if (nextIs(SectionTag::fieldEntries))
        RETURN_IF_ERROR(readFieldEntries());
    if (nextIs(SectionTag::fieldDescription))
        RETURN_IF_ERROR(requiredText(SectionTag::fieldDescription, field.description));
    // Inserting at the front reverses the file's order: fields written as A, B, C end up as C, B,
    // A.
    table.fields.insert(table.fields.begin(), std::move(field));
    return Status::ok;
}

Status SectionReader::readParameters(LegacyTable& table)
{
    // The server name of the table's connection tells whether the driver prompts by itself, so a
    // stored procedure without a connection, key -1 included, cannot be read. The failure ends the
    // reading of the described tables.
    const auto connection = m_model.connections.find(table.connectionKey);
    if (connection == m_model.connections.end() || !connection->second)
        return reportError(Status::notSupported);
    const std::wstring dataSource = connection->second->getServerName();
    std::uint16_t count = 0;
    RETURN_IF_ERROR(requiredWord(SectionTag::parameterCount, count));
    for (std::uint16_t index = 0; index < count; ++index)
        RETURN_IF_ERROR(readParameter(table, dataSource));
    return Status::ok;
}

// The length of the record is the only sign of its edition. The fields are cumulative: 10 bytes,
// then 10 + 2 + 4 = 16, then 20, then 20 + 8 * 2 + 2 = 38. What a shorter record lacks is filled
// in from elsewhere: the value type from the SQL type, a null default from the stored bytes, the
// prompt from the data source.
Status SectionReader::readParameter(LegacyTable& table, std::wstring_view dataSource)
{
    std::wstring name;
    std::vector<std::uint8_t> record;
    std::vector<std::uint8_t> stored;
    RETURN_IF_ERROR(required(SectionTag::parameterName, 1, record));
    // The name is taken out at once, because the same buffer receives the parameter record next.
    name = LegacyBytes(record).text(0);
    RETURN_IF_ERROR(required(SectionTag::parameter, 0, record, true));
    RETURN_IF_ERROR(required(SectionTag::parameterDefault, 1, stored));

    // sqlType (2), two words (4, 2), the default's length (2); then, as the record grew: value type (2) and whether
    // the default is null (4); whether there is a default (4); the eight options (2 each) and whether the driver
    // prompts itself (2).
    constexpr std::size_t oldestSize = 10;
    constexpr std::size_t withNullSize = 16;
    constexpr std::size_t withDefaultSize = 20;
    constexpr std::size_t wholeSize = 38;
    const auto sqlType = static_cast<std::int16_t>(wordAt(record, 0));
    const std::uint32_t word1 = dwordAt(record, 2);
    const std::uint16_t word2 = wordAt(record, 6);
    // A default that claims more bytes than its record holds has only those.
    const std::span<const std::uint8_t> defaultValue =
        std::span(stored).first(std::min<std::size_t>(wordAt(record, 8), stored.size()));
    // These two are read ahead for the longer forms. The oldest form does not use them, since its
    // record ends at byte 10.
    const std::uint16_t valueType = wordAt(record, 10);
    const std::uint32_t defaultIsNull = dwordAt(record, 12);
    std::optional<PhysDbParam> made;
    switch (record.size()) {
    case wholeSize: {
        PhysDbParam::Options options{};
        for (std::size_t each = 0; each < options.size(); ++each)
            options[each] = wordAt(record, 20 + 2 * each);
        made.emplace(sqlType, word1, word2, std::move(name), valueType, defaultIsNull, dwordAt(record, 16), options,
                     wordAt(record, 36));
        break;
    }
    case oldestSize:
        made.emplace(sqlType, word1, word2, std::move(name), PhysDbParam::unknownValueType, 0, 0);
        made->deriveValueType();
        // Recorded in the section's header, which convertDefaultValue receives along with the
        // parameter's values.
        m_model.header.oldParameterRecords = 1;
        // The oldest record has no word for a null default, so the marker in the stored bytes is
        // the only sign of it.
        if (isLegacyNullMarker(defaultValue)) {
            made->defaultIsNull = 1;
            made->setNullDefault(false);
        }
        break;
    case withNullSize:
        made.emplace(sqlType, word1, word2, std::move(name), valueType, defaultIsNull, 0);
        // Here both have to agree: the record's own word says null and the stored bytes are the
        // marker.
        if (defaultIsNull != 0 && isLegacyNullMarker(defaultValue))
            made->setNullDefault(false);
        break;
    case withDefaultSize:
        made.emplace(sqlType, word1, word2, std::move(name), valueType, defaultIsNull, dwordAt(record, 16));
        break;
    default: return reportError(Status::memoryFull);
    }
    PhysDbParam& parameter = *made;
    // Only the whole record stores the prompt word; for the others the answer comes from the data
    // source's name.
    if (record.size() != wholeSize)
        parameter.driverHasOwnPrompt = driverHasOwnPrompt(dataSource) ? 1 : 0;

    if (!parameter.hasDefaultOptions()) {
        // Values of its own: each a single value or a range, with its kind and flags first.
        std::uint16_t values = 0;
        RETURN_IF_ERROR(requiredWord(SectionTag::parameterValueCount, values));
        for (std::uint16_t index = 0; index < values; ++index) {
            std::uint16_t rangeKind = 0;
            RETURN_IF_ERROR(requiredWord(SectionTag::parameterRangeKind, rangeKind));
            std::vector<std::uint8_t> flags;
            // The minimum size of 1 is what makes flags[0] valid below.
            RETURN_IF_ERROR(required(SectionTag::parameterRangeFlags, 1, flags));
            std::vector<std::uint8_t> first;
            std::vector<std::uint8_t> last;
            // A range kind of 0 has one value and leaves last empty. Reading a second one
            // regardless would take the next value's records and put all that follow out of step.
            RETURN_IF_ERROR(readParameterValue(first));
            if (rangeKind != 0)
                RETURN_IF_ERROR(readParameterValue(last));
            parameter.addValue(first, last, rangeKind, flags[0]);
        }
    } else if (!parameter.isNullDefault()) {
        parameter.addValue(defaultValue, {}, 0, 0);
    }
    LegacyTableExtra extra = LegacyTableExtra::of(parameter);
    extra.convertDefaultValue(parameter.values, parameter.sqlType, m_model.header);
    table.extras.push_back(std::move(extra));
    return Status::ok;
}

// The length comes in a record of its own before the bytes. A length of 5 with a record of 8 bytes
// keeps 5, a length of 20 keeps 8. A value of length 0 still needs a record of at least one byte,
// because required() skips an empty one.
Status SectionReader::readParameterValue(std::vector<std::uint8_t>& value)
{
    std::uint16_t length = 0;
    RETURN_IF_ERROR(requiredWord(SectionTag::parameterValueLength, length));
    RETURN_IF_ERROR(required(SectionTag::parameterValue, 1, value));
    // The bytes that count, never more than the record holds.
    value.resize(std::min<std::size_t>(length, value.size()));
    return Status::ok;
}

// Consumes the entries without keeping them, so that the field description behind them can be
// seen.
Status SectionReader::readFieldEntries()
{
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(required(SectionTag::fieldEntries, fieldEntriesSize, data));
    // The count is copied out before the loop, which reuses the buffer for each entry's own
    // record.
    const std::uint16_t entries = wordAt(data, 0);
    for (std::uint16_t entry = 0; entry < entries; ++entry) {
        std::wstring text;
        RETURN_IF_ERROR(requiredText(SectionTag::fieldEntryName, text));
        for (const SectionTag optional :
             {SectionTag::fieldEntryText1, SectionTag::fieldEntryText2, SectionTag::fieldEntryText3}) {
            if (nextIs(optional))
                RETURN_IF_ERROR(requiredText(optional, text));
        }
        RETURN_IF_ERROR(required(SectionTag::fieldEntry, fieldEntrySize, data));
    }
    return Status::ok;
}

// The words are all taken before the keys or the expression are read, as the key record reuses the
// buffer. An index before 'E' keeps the defaults, which say that it has neither a name nor a file
// of its own.
Status SectionReader::readIndex(const SectionForms& forms, LegacyTable& table)
{
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(required(SectionTag::index, forms.indexRecordSize(), data));
    LegacyIndex index;
    index.indexWord0 = wordAt(data, 0);
    const std::uint16_t keyCount = wordAt(data, 2);
    if (forms.from('E')) {
        index.hasDefaultName = wordAt(data, 4);
        index.hasDefaultFile = wordAt(data, 6);
        // From 'E' on this word is first derived from the default-name word, 1 for a default name
        // and 2 for a name of its own. From 'G' on the record stores it, and the stored value
        // replaces the derived one.
        index.indexWord4 = index.hasDefaultName != 0 ? 1 : 2;
    }
    if (forms.from('G'))
        index.indexWord4 = wordAt(data, 8);
    if (forms.from('I')) {
        index.indexWord5 = wordAt(data, 10);
        index.indexWord6 = wordAt(data, 12);
    }
    // An index has either key fields or an expression. Three keys need a record of at least 6
    // bytes; a count of 0 means that the expression and its word follow instead.
    if (keyCount > 0) {
        RETURN_IF_ERROR(required(SectionTag::indexKeys, std::size_t{keyCount} * 2, data));
        for (std::uint16_t key = 0; key < keyCount; ++key)
            index.keyFieldIds.push_back(wordAt(data, std::size_t{key} * 2));
    } else {
        RETURN_IF_ERROR(requiredText(SectionTag::indexExpression, index.expression));
        RETURN_IF_ERROR(requiredWord(SectionTag::indexExpressionWord, index.expressionWord));
    }
    if (index.hasDefaultName == 0)
        RETURN_IF_ERROR(requiredText(SectionTag::indexName, index.name));
    if (index.hasDefaultFile == 0)
        RETURN_IF_ERROR(requiredText(SectionTag::indexFile, index.file));
    // The number is the count of indexes so far, which gives 0, 1, 2 in file order. It has to be
    // taken before the insertion.
    const auto number = static_cast<std::uint16_t>(table.indexes.size());
    table.indexes.emplace(number, std::move(index));
    return Status::ok;
}

// The source table, its fields and the destination table come first, then the link record. The
// link enters the model only when everything has been read, so a failure leaves no half-made link
// behind.
Status SectionReader::readLink(const SectionForms& forms)
{
    auto link = std::make_unique<LegacyReportLink>();
    RETURN_IF_ERROR(requiredText(SectionTag::linkTable, link->fromTable));
    std::uint16_t fields = 0;
    RETURN_IF_ERROR(requiredWord(SectionTag::linkFieldCount, fields));
    for (std::uint16_t field = 0; field < fields; ++field)
        RETURN_IF_ERROR(requiredText(SectionTag::linkField, link->fromFields.emplace_back()));
    RETURN_IF_ERROR(requiredText(SectionTag::linkTable, link->toTable));

    const std::size_t size = forms.linkRecordSize();
    // Only letter 'N' accepts a link record below its full size of 28 bytes. For the other letters
    // a short record is skipped and the search goes on.
    const bool shortAllowed = forms.from('N') && !forms.from('O');
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(required(SectionTag::link, size, data, shortAllowed));
    link->linkWord1 = wordAt(data, 0);
    link->linkWord2 = wordAt(data, 2);
    if (forms.from('J')) {
        link->linkWord3 = wordAt(data, 4);
        link->joinType = link->linkWord3;
    }
    // The ten id slots fill bytes 6 to 25, their count is at 26 and the join type at 28. A count
    // of 12 is held to 10, so the loop never reads the count itself as an id. With 'N' the join
    // type stays the word at 4; from 'O' on the word at 28 replaces it.
    if (forms.from('N') && data.size() >= size) {
        constexpr std::size_t idsOffset = 6;
        constexpr std::size_t mostIds = 10;
        const auto count = std::min<std::size_t>(wordAt(data, 26), mostIds);
        for (std::size_t id = 0; id < count; ++id)
            link->toIndexFieldIds.push_back(wordAt(data, idsOffset + 2 * id));
        if (forms.from('O'))
            link->joinType = wordAt(data, 28);
    } else if (forms.from('N')) {
        // A short 'N' record gives no ids, and the join type just copied from the word at 4 goes
        // back to the default 3.
        link->joinType = 3;
    }
    m_model.links.push_back(std::move(link));
    return Status::ok;
}

// Compares the alias exactly, case included. When two tables share an alias, the one with the
// lower key is found.
LegacyTable* SectionReader::findTable(std::wstring_view alias) const
{
    for (const auto& [key, table] : m_model.tables) {
        if (table && table->alias == alias)
            return table.get();
    }
    return nullptr;
}

// Reads what follows the tables in a fixed order: server properties, up to two extension texts,
// connection texts, then one second text for each table in key order. The first two groups of
// repeated records end at the first record with another tag.
Status SectionReader::readTrailingRecords()
{
    const auto trailing = [&]() -> Status {
        while (nextIs(SectionTag::serverProperty))
            RETURN_IF_ERROR(readServerProperty());
        LegacyHeaderExtension& extension = m_model.header.extension;
        // The texts are filled by order, so a single record becomes text 5. The flag is set as
        // soon as one of them is present.
        for (std::wstring* text : {&extension.text5, &extension.text6}) {
            if (nextIs(SectionTag::extensionText)) {
                RETURN_IF_ERROR(requiredText(SectionTag::extensionText, *text));
                extension.trailingTextsRead = 1;
            }
        }
        std::map<std::uint32_t, LegacyConnectInfo> connectInfos;
        while (nextIs(SectionTag::connectInfo))
            RETURN_IF_ERROR(readConnectInfo(connectInfos));
        for (const auto& [key, table] : m_model.tables) {
            // Older sections may end without these texts. Once one search has run to the end, the
            // remaining tables fail the same way, and none of this fails the section.
            if (table && failed(requiredText(SectionTag::secondTableText, table->secondText)))
                clearCurrentError(); // It stays empty.
        }
        return Status::ok;
    };
    const Status status = trailing();
    return failed(status) ? reportError(status) : status;
}

// A property is three records in a row: alias, kind and data. The last two are read directly, not
// through required(), because skipping ahead here could pair this alias with the data of another
// property. Both must be present and not empty, and the alias must name a table already read.
Status SectionReader::readServerProperty()
{
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(required(SectionTag::serverProperty, 0, data));
    const std::wstring alias = LegacyBytes(data).text(0, longestAlias);
    std::vector<std::uint8_t> kind;
    std::vector<std::uint8_t> bytes;
    for (auto [tag, into] :
         {std::pair{SectionTag::serverPropertyKind, &kind}, {SectionTag::serverPropertyData, &bytes}}) {
        std::uint16_t found = 0;
        std::uint16_t length = 0;
        RETURN_IF_ERROR(m_file.readRecord(found, length, *into));
        if (found != tagOf(tag) || into->empty())
            return reportError(Status::notSupported);
    }
    LegacyTable* table = findTable(alias);
    if (!table)
        return reportError(Status::notSupported);
    const std::uint32_t propertyKind = dwordAt(kind, 0);
    // A monitoring driver's property of that kind is not the table's.
    if (propertyKind == monitorPropertyKind && table->moduleName.size() > 2 &&
        startsWith(std::wstring_view(table->moduleName).substr(2), L"smon", Case::ignore))
        return Status::ok;
    // A second property for the same table replaces the first.
    table->serverData = LegacyServerData{.propertyKind = propertyKind, .data = std::move(bytes)};
    return Status::ok;
}

// A group starts with its key and a table alias. The kind, text and match records follow only the
// first time a key appears; later groups with that key reuse what was read then, so trying to read
// those records again would take the next group's.
Status SectionReader::readConnectInfo(std::map<std::uint32_t, LegacyConnectInfo>& read)
{
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(required(SectionTag::connectInfo, sizeof(std::uint32_t), data));
    const std::uint32_t key = dwordAt(data, 0);
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    RETURN_IF_ERROR(m_file.readRecord(tag, length, data));
    const std::wstring alias = LegacyBytes(data).text(0, longestAlias);

    auto found = read.find(key);
    if (found == read.end()) {
        LegacyConnectInfo info;
        RETURN_IF_ERROR(m_file.readRecord(tag, length, data));
        if (tag != tagOf(SectionTag::connectInfoKind) || data.empty())
            return reportError(Status::notSupported);
        info.kind = dwordAt(data, 0);
        // Kind 3 may come without a text record; for the other kinds its absence is an error. A
        // text that is present is read for any kind, so that the match record is next.
        if (nextIs(SectionTag::connectInfoData)) {
            RETURN_IF_ERROR(m_file.readRecord(tag, length, data));
            info.text = LegacyBytes(data).text(0);
        } else if (info.kind != connectInfoWithoutData) {
            return reportError(Status::notSupported);
        }
        RETURN_IF_ERROR(m_file.readRecord(tag, length, data));
        if (tag != tagOf(SectionTag::connectInfoMatch) || data.empty())
            return reportError(Status::notSupported);
        info.matchesByText = dwordAt(data, 0) == 1;
        // The text is remembered only once all its records were good. References to elements of
        // the map stay valid when more are added, so found can be passed on as it is.
        found = read.emplace(key, std::move(info)).first;
    }
    return attachConnectInfo(alias, key, found->second);
}

// Gives the text to the connection of the table with this alias. The first text for a connection
// is stored on it directly; a later one under another key may move the table to a different
// connection. A table without a connection that has a logon is an error.
Status SectionReader::attachConnectInfo(const std::wstring& alias, std::uint32_t key, const LegacyConnectInfo& info)
{
    LegacyTable* table = alias.empty() ? nullptr : findTable(alias);
    // The range is checked before the lookup below, because the map's [] would add an empty
    // connection for a key that is not there.
    if (!table || m_model.connections.empty() || table->connectionKey < 0 ||
        static_cast<std::size_t>(table->connectionKey) >= m_model.connections.size())
        return reportError(Status::notSupported);
    LegacyConnection* connection = m_model.connections[table->connectionKey].get();
    if (!connection || !connection->getLogonInfo())
        return reportError(Status::notSupported);
    if (const LegacyConnectInfo* held = connection->getConnectInfo()) {
        // A group written for the table's own connection is the one that it holds already.
        if (held == &info || key == static_cast<std::uint32_t>(table->connectionKey))
            return Status::ok;
        // Another group on the same logon: a connection of its own when its text differs and asks for it.
        table->connectionKey = findOrAddLegacyConnection(m_model.connections,
                                                         std::make_unique<LegacyLogonInfo>(*connection->getLogonInfo()),
                                                         &info, table->moduleName);
        return Status::ok;
    }
    connection->copyConnectInfo(&info);
    return Status::ok;
}

} // namespace

// An ok result does not mean that every table was read. A failure within the described tables is
// cleared and leaves what was read up to then, so callers have to look at the model itself.
Status readLegacyDatabaseSection(CSTLVFile& file, LegacyDatabaseModel& model)
{
    return SectionReader(file, model).read();
}

} // namespace zentyr
