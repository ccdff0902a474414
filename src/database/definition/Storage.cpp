// DBDatabaseDefinition: the engine's session in the document's storage, and the records that refer to it.
#include "database/DBDatabaseDefinition.h"

#include "database/Aliases.h"
#include "database/legacy/LegacyDatabaseConversion.h"
#include "database/DatabaseMessages.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/EngineValues.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "parameters/DSPromptingVarValue.h"
#include "support/streams/TLVFileKinds.h"
#include "support/errors/ErrorChain.h"
#include "support/files/Storage.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "support/strings/StringTable.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr RecordType databaseRecord{.tag = 351, .version = 0x0700};
constexpr wchar_t sessionStreamName[] = L"QESession";
constexpr wchar_t legacyStreamName[] = L"Database (TLV)";

/// In a reference by name with this code, other data comes before the name.
constexpr std::uint16_t prefixedReferenceCode = 4140;
constexpr std::size_t referencePrefixSize = 8;

Status reportIfFailed(Status code, Status cause)
{
    return failed(cause) ? reportError(code, cause) : Status::ok;
}

} // namespace

IStorage* DBDatabaseDefinition::getStorage() const
{
    const RDReportDocument* document = m_report.getReportDocument();
    return document ? document->getRootStorage() : nullptr;
}

// Saving

std::vector<IUnknown*> DBDatabaseDefinition::getObjectsToSave() const
{
    std::vector<IUnknown*> objects;
    std::ranges::transform(m_tables, std::back_inserter(objects), &QEObjectRef::get);
    std::ranges::transform(m_links, std::back_inserter(objects), &QELinkRef::get);
    if (m_hiddenTable)
        objects.push_back(m_hiddenTable.get());
    return objects;
}

Status DBDatabaseDefinition::storeDatabaseInformation(CSRecordStream& stream)
{
    if (m_sessionWriter)
        return reportError(DatabaseError::savingInformation);
    Status status = storeQESession();
    if (succeeded(status))
        status = writeDatabaseInformation(stream);
    if (failed(status))
        m_sessionWriter.reset();
    return reportIfFailed(DatabaseError::savingInformation, status);
}

Status DBDatabaseDefinition::storeQESession()
{
    // A report without tables still has a session, with nothing in it.
    const std::vector<IUnknown*> objects = getObjectsToSave();
    IStorage* storage = getStorage();
    if (!storage)
        return objects.empty() ? Status::ok : reportError(DatabaseError::savingSession);

    ComPtr<IQueryEngine> engine;
    ComPtr<IStream> stream;
    RETURN_IF_ERROR(getQueryEngineSession(engine));
    RETURN_IF_ERROR(getComErrorDescription(engine->createSessionWriter(m_sessionWriter.put())));
    Status status = createStream(*storage, sessionStreamName, stream);
    if (succeeded(status))
        status = getComErrorDescription(m_sessionWriter->save(stream.get(), objects));
    return reportIfFailed(DatabaseError::savingSession, status);
}

Status DBDatabaseDefinition::writeDatabaseInformation(CSRecordStream& stream) const
{
    const auto writeId = [&](const auto& holder) { return writeObjectId(stream, holder.get()); };
    const auto writeValue = [&](const auto& value) { return value->writeRecords(stream); };
    // A value typed behind a password mask is a secret: it is asked for again rather than kept in the file. One that
    // has let go of its parameter, which went or changed, has nothing to say.
    const auto writeValues = [&](const RememberedValues& entry) {
        std::vector<const DSPromptingVarValue*> kept;
        for (const auto& value : entry.values) {
            const RDPromptingVarFieldDefinition* field = value->getPromptingVarField();
            if (field && !field->isPassword())
                kept.push_back(value.get());
        }
        return stream.write(entry.name, listOf<std::uint16_t>(kept, writeValue));
    };
    const std::vector<QEObjectRef> hiddenTables(m_hiddenTable ? 1 : 0, m_hiddenTable);

    RETURN_IF_ERROR(stream.beginRecord(databaseRecord));
    RETURN_IF_ERROR(stream.write(listOf<std::uint16_t>(m_tables, writeId), listOf<std::uint16_t>(m_links, writeId)));
    for (const EditedClause& clause : m_queryOptions.clauses)
        RETURN_IF_ERROR(stream.write(asWord(clause.isEdited), clause.generatedText, clause.editedText));
    RETURN_IF_ERROR(stream.write(m_queryOptions.text, listOf<std::uint16_t>(m_rememberedValues, writeValues),
                                 asWord(m_queryOptions.keepsLinkOrder), listOf<std::uint16_t>(hiddenTables, writeId)));
    return stream.endRecord();
}

Status DBDatabaseDefinition::writeObjectId(CSRecordStream& stream, IUnknown* object) const
{
    if (!m_sessionWriter || !object)
        return reportError(DatabaseError::savingInformation);
    std::uint32_t id = 0;
    RETURN_IF_ERROR(
        reportIfFailed(DatabaseError::savingInformation, getComErrorDescription(m_sessionWriter->getId(object, id))));
    return stream.write(id);
}

Status DBDatabaseDefinition::writeColumnReference(CSRecordStream& stream, const DatabaseColumn& column)
{
    return writeObjectId(stream, column.object.get());
}

void DBDatabaseDefinition::endSessionSave()
{
    const ComPtr<IQESessionWriter> writer = std::exchange(m_sessionWriter, nullptr);
    if (writer && getQueryEngineDumps().session)
        writer->saveXml(getDumpPath(L"qesession.xml"), getObjectsToSave());
}

// Loading

template <typename Interface>
Status DBDatabaseDefinition::readObject(CSRecordStream& stream, ComPtr<Interface>& object) const
{
    std::uint32_t id = 0;
    RETURN_IF_ERROR(stream.read(id));
    // A host hears the deepest error of a chain: the session that the file lacks is told as the detail of the
    // information that could not be loaded, so that both are heard.
    if (!m_sessionReader)
        return reportError(DatabaseError::loadingInformation, Status::ok,
                           formatMessageText(DatabaseError::loadingSession));
    const HRESULT result = m_sessionReader->getObject(id, __uuidof(Interface), object.putVoid());
    return reportIfFailed(DatabaseError::loadingInformation, getComErrorDescription(result));
}

Status DBDatabaseDefinition::loadFromStorage(CSRecordStream& stream)
{
    if (m_sessionReader)
        return reportError(DatabaseError::loadingInformation);
    Status status = loadQESession();
    if (succeeded(status))
        status = readDatabaseInformation(stream);
    if (succeeded(status))
        status = registerConnections(true);
    if (failed(status))
        m_sessionReader.reset();
    return status == DatabaseError::loadingInformation ? status
                                                       : reportIfFailed(DatabaseError::loadingInformation, status);
}

Status DBDatabaseDefinition::loadQESession()
{
    IStorage* storage = getStorage();
    if (!storage)
        return Status::ok;

    ComPtr<IStream> stream;
    if (failed(openStream(*storage, sessionStreamName, stream))) {
        if (succeeded(openStream(*storage, legacyStreamName, stream)))
            return readLegacyDatabaseStream();
        return Status::ok; // It is missed when a record names an object.
    }
    ComPtr<IQueryEngine> engine;
    RETURN_IF_ERROR(getQueryEngineSession(engine));
    RETURN_IF_ERROR(getComErrorDescription(engine->createSessionReader(m_sessionReader.put())));
    return getComErrorDescription(m_sessionReader->load(stream.get()));
}

Status DBDatabaseDefinition::readDatabaseInformation(CSRecordStream& stream)
{
    const auto readOne = [&](auto& object) { return readObject(stream, object); };
    const auto readClauses = [&] {
        for (EditedClause& clause : m_queryOptions.clauses)
            RETURN_IF_ERROR(stream.read(asWord(clause.isEdited), clause.generatedText, clause.editedText));
        return Status::ok;
    };
    const auto readValue = [&](std::unique_ptr<DSPromptingVarValue>& value) {
        value = std::make_unique<DSPromptingVarValue>();
        return value->readDeferred(stream);
    };
    const auto readValues = [&](RememberedValues& entry) {
        return stream.read(entry.name, listOf<std::uint16_t>(entry.values, readValue));
    };

    std::vector<ComPtr<IQETable>> tables;
    std::vector<ComPtr<IQELink>> links;
    std::vector<ComPtr<IQETable>> hiddenTables;
    RETURN_IF_ERROR(stream.readRecord(
        databaseRecord, listOf<std::uint16_t>(tables, readOne), listOf<std::uint16_t>(links, readOne),
        ifMore(readClauses, m_queryOptions.text, listOf<std::uint16_t>(m_rememberedValues, readValues),
               asWord(m_queryOptions.keepsLinkOrder), listOf<std::uint16_t>(hiddenTables, readOne))));

    m_tables.assign(tables.begin(), tables.end());
    m_links = std::vector<QELinkRef>(links.begin(), links.end());
    if (!hiddenTables.empty())
        m_hiddenTable = hiddenTables.back();
    return reportIfFailed(DatabaseError::loadingInformation, refreshQueryConnections());
}

Status DBDatabaseDefinition::endSessionLoad()
{
    m_sessionReader.reset();
    for (const RememberedValues& entry : m_rememberedValues) {
        for (const auto& value : entry.values)
            RETURN_IF_ERROR(value->resolveDeferred(*m_report.getFieldManager()));
    }
    // Values that the tables cannot take fail the first query, which tells why; the report still opens.
    if (failed(passRememberedValues()))
        clearCurrentError();
    return Status::ok;
}

Status DBDatabaseDefinition::readLegacyDatabaseStream()
{
    ComPtr<IStream> stream;
    IStorage* storage = getStorage();
    if (!storage || failed(openStream(*storage, legacyStreamName, stream)))
        return reportError(DatabaseError::loadingSession);
    // The stream is a file of tag-length-value records, whose tables, links and options become the engine's.
    StreamTLVFile file(stream);
    return convertLegacyDatabase(*this, file);
}

/// How older reports name a column. One that its table lacks is added, as `column` describes it.
template <typename Stream>
Status DBDatabaseDefinition::readFieldReference(Stream& stream, DatabaseColumn& column)
{
    std::uint16_t code = 0;
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(stream.read(code, listOf<std::uint16_t>(data)));
    const auto start = data.begin() + (code == prefixedReferenceCode ? std::min(referencePrefixSize, data.size()) : 0);
    const std::wstring qualifiedName = toWide(std::string(start, std::find(start, data.end(), 0)));

    std::wstring_view alias;
    std::wstring_view name;
    if (!splitQualifiedName(qualifiedName, alias, name))
        return reportError(FieldError::columnNotFound, qualifiedName);
    const QEObjectRef table = findTableByAlias(alias);
    if (!table)
        return reportError(DatabaseError::tableNotFound, alias);
    if (!table->findField(trim(name)) &&
        FAILED(table->defineField(name, {}, toEngineValueType(column.valueType), column.length, nullptr)))
        return Status::notSupported;
    return findColumn(qualifiedName, column);
}

Status DBDatabaseDefinition::readColumnReference(CSRecordStream& stream, DatabaseColumn& column)
{
    if (!m_sessionReader)
        return readFieldReference(stream, column);
    ComPtr<IQEField> field;
    RETURN_IF_ERROR(readObject(stream, field));
    if (!field->table())
        return reportError(DatabaseError::loadingInformation);

    // The report's options are read after its fields, so only the field knows how its date-times are converted.
    DatabaseColumn found = describe(*field);
    found.valueType = column.valueType;
    found.length = column.length;
    column = std::move(found);
    return Status::ok;
}

Status DBDatabaseDefinition::readColumnReference(CSArchive& archive, DatabaseColumn& column)
{
    return readFieldReference(archive, column);
}

} // namespace zentyr
