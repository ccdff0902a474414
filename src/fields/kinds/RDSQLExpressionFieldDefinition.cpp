/*
 * Keeps an SQL text together with what the database last said about it: the value type, the length
 * and the database fields it names. verify gathers all of these and m_isVerified records whether
 * they belong to the present text. A new text, a lost field or the end of use clears that flag,
 * and the first use or a change in a referenced field runs verify again. References are kept for a
 * used expression, or when a caller forces them, as loading does. Text from a caller and text from
 * a record both pass checkText.
 */
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"

#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/KindMessages.h"
#include "fields/kinds/SQLExpressionErrorInfo.h"
#include "fields/kinds/SqlColumnNames.h"
#include "fields/kinds/SqlExpressionExtent.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr RecordType expressionRecord{.tag = 129, .version = fieldRecordVersion};

/// A search that gives up is no failure: the database decides about the rest of the text.
Status findNamedFields(std::wstring_view sql, std::span<const DatabaseTable> tables, RDFieldManager& manager,
                       std::vector<RDFieldDefinition*>& fields)
{
    // An incomplete search is noted as an error but not returned, and the names found so far are
    // still looked up.
    const SqlColumnNames found = findSqlColumnNames(sql, tables);
    if (!found.isComplete)
        ignoreStatus(reportError(FieldError::badSqlExpression));

    for (const std::wstring& name : found.names) {
        RDDatabaseFieldDefinition* field = nullptr;
        // A name that the search did find must belong to a known field; otherwise the whole check
        // fails, with the lookup's status as the cause.
        if (const Status status = manager.findDatabaseField(name, field); failed(status))
            return reportError(FieldError::badSqlExpression, status);
        // Two names in the text can lead to the same field, which is listed once, at its first
        // place.
        if (std::ranges::count(fields, field) == 0)
            fields.push_back(field);
    }
    return Status::ok;
}

/// The database's refusal, with its message, as the error of the expression; a failed logon stays what it is.
Status reportRefusal(const RDSQLExpressionFieldDefinition& field, Status status)
{
    // Passed on unchanged so that callers can tell a failed logon from a bad expression.
    if (status == FieldError::logonFailed)
        return status;

    // The refusal's own chain: an older error that is still current tells nothing of it.
    if (getCurrentErrorCode() != status)
        ignoreStatus(reportError(status));
    std::wstring reason;
    ignoreStatus(getErrorText(getCurrentError(), reason));
    // The database gives no position in the text, so both places are reported as 0.
    constexpr std::int32_t noPlace = 0;
    return raiseSQLExpressionError(FieldError::badSqlExpression, &field, noPlace, noPlace, Status::ok, reason);
}

} // namespace

Status RDSQLExpressionFieldDefinition::checkText(std::wstring_view text)
{
    // The error carries the text from the early end onwards: if the end is found at index 6, the
    // message starts with the seventh character.
    if (const std::optional<std::size_t> end = findEarlyEnd(text))
        return reportError(FieldError::badSqlExpression, std::wstring(text.substr(*end)));
    return Status::ok;
}

Status RDSQLExpressionFieldDefinition::setExpressionText(std::wstring text)
{
    if (text == m_text)
        return Status::ok;
    // The check comes before any change, so a refused text leaves the old text and its verified
    // state untouched.
    RETURN_IF_ERROR(checkText(text));
    const std::wstring oldText = std::exchange(m_text, std::move(text));
    m_isVerified = false;
    // Dependents get the address of a local string, which is valid only during this call; one that
    // needs the old text later must copy it. The type, length and referenced fields still belong
    // to the old text until verify runs.
    notifyDependents(Notice::formulaTextChanged, reinterpret_cast<NoticeData>(&oldText));
    return Status::ok;
}

void RDSQLExpressionFieldDefinition::setLength(std::int32_t length)
{
    // Read before the assignment, since the notice compares the old values with the new ones.
    const std::int32_t oldLength = getLength();
    assignValueType(getValueType(), length);
    notifyOfTypeAndLength(getValueType(), oldLength);
}

void RDSQLExpressionFieldDefinition::setTypeAndLength(ValueType type, std::int32_t length)
{
    const ValueType oldType = getValueType();
    const std::int32_t oldLength = getLength();
    assignValueType(type, length);
    notifyOfTypeAndLength(oldType, oldLength);
}

Status RDSQLExpressionFieldDefinition::verify()
{
    // The flag is left as it is here, so an ok status does not prove that the expression is
    // verified; isVerified has to be asked.
    if (isInStructureChange())
        return Status::ok;

    FieldDatabase* database = getOwner() ? getOwner()->getDatabase() : nullptr;
    std::vector<DatabaseTable> tables;
    if (!database || failed(database->listTables(tables)))
        return reportError(FieldError::badSqlExpression);

    // Cleared only once the tables are known. A missing database therefore leaves an earlier
    // result standing, while any later failure leaves the expression unverified.
    m_isVerified = false;
    std::vector<RDFieldDefinition*> fields;
    RETURN_IF_ERROR(findNamedFields(m_text, tables, *getOwner(), fields));

    // The answer goes into locals first, so a refusal leaves the old type, length and fields in
    // place.
    ValueType type = ValueType::unknown;
    std::int32_t length = 0;
    if (const Status status = database->getSQLExpressionType(m_text, fields, type, length); failed(status))
        return reportRefusal(*this, status);

    // The dependents hear last, since they may let the expression go.
    const ValueType oldType = getValueType();
    const std::int32_t oldLength = getLength();
    assignValueType(type, length);
    setReferencedFields(fields);
    // For an unused expression setReferencedFields has just done nothing, so the fields do not
    // match the text and the flag must stay false. The next first use then checks again.
    m_isVerified = isUsed();
    notifyOfTypeAndLength(oldType, oldLength);
    return Status::ok;
}

// An expression loaded as verified keeps its stored result, and the database is not asked again.
void RDSQLExpressionFieldDefinition::onFirstUse()
{
    // A failure leaves the expression unverified, which the report's check finds before it runs.
    if (!m_isVerified)
        ignoreStatus(verify());
}

// The referenced fields

std::vector<RDFieldDefinition*> RDSQLExpressionFieldDefinition::getReferencedFields() const
{
    std::vector<RDFieldDefinition*> fields;
    for (const FieldRef<>& slot : m_referencedFields)
        fields.push_back(slot.get());
    return fields;
}

void RDSQLExpressionFieldDefinition::setReferencedFields(std::span<RDFieldDefinition* const> fields, bool force)
{
    if (!isUsed() && !force)
        return;

    // The new references are all taken before the old ones are released, when slots ends with the
    // old list in it. A field in both lists thus never drops out of use in between, which could
    // set off its own last-use steps.
    std::vector<FieldRef<>> slots;
    for (RDFieldDefinition* field : fields) {
        // Nulls and repeats are left out. For the fields A, null, A, B the list becomes A, B.
        if (field && std::ranges::count(slots, field, &FieldRef<>::get) == 0)
            slots.emplace_back(this).set(field);
    }
    m_referencedFields.swap(slots);
}

void RDSQLExpressionFieldDefinition::releaseReferencedFields()
{
    m_isVerified = false;
    // Forced, because this also runs on the last use, when an unforced call could return without
    // releasing anything.
    setReferencedFields({}, true);
}

void RDSQLExpressionFieldDefinition::onDependencyChanged(CSObject& sender, Notice notice, NoticeData /*data*/)
{
    const auto slot = std::ranges::find(m_referencedFields, &sender, &FieldRef<>::get);
    if (slot == m_referencedFields.end())
        return;

    // A destroyed field is only taken off the list. The text may still name it, so the flag is
    // cleared and the next verify decides.
    if (notice == Notice::senderDestroyed) {
        m_isVerified = false;
        // The iterator is no longer valid after this, nor after verify below, which can replace
        // the whole list.
        m_referencedFields.erase(slot);
    } else if (isInStructureChange()) {
        // verify would do nothing during a structure change, so the expression is marked
        // unverified and its dependents are told that the sources changed.
        m_isVerified = false;
        notifyDependents(FieldNotice::sourcesChanged);
    } else {
        ignoreStatus(verify()); // As with the first use.
    }
}

// Stored forms

Status RDSQLExpressionFieldDefinition::writeRecords(CSRecordStream& stream) const
{
    const auto common = [&] { return RDFieldDefinition::writeRecords(stream); };
    // The references are written through the manager, so an expression that has any needs an
    // owner.
    const auto reference = [&](const FieldRef<>& slot) { return getOwner()->writeFieldDefinition(slot.get(), stream); };
    return stream.writeRecord(expressionRecord, common, m_text, asWord(m_isVerified),
                              listOf<std::uint16_t>(m_referencedFields, reference));
}

Status RDSQLExpressionFieldDefinition::readRecords(CSRecordStream& stream, PendingFieldRefs& pending)
{
    std::size_t count = 0;
    RETURN_IF_ERROR(stream.openRecord(expressionRecord));
    RETURN_IF_ERROR(RDFieldDefinition::readRecords(stream, pending));
    RETURN_IF_ERROR(stream.read(m_text, asWord(m_isVerified)));
    // A text from a file goes into the query just like one that a caller sets, so it has to pass
    // the same check before loading goes on.
    RETURN_IF_ERROR(checkText(m_text));
    RETURN_IF_ERROR(stream.readCount<std::uint16_t>(count));
    // The fields are only queued here, and resolvePendingReferences receives them once they are
    // known.
    for (std::size_t i = 0; i < count; ++i)
        RETURN_IF_ERROR(RDFieldManager::readPendingFieldRef(pending, stream, *this));
    return stream.closeRecord();
}

Status RDSQLExpressionFieldDefinition::resolvePendingReferences(std::span<RDFieldDefinition* const> fields)
{
    // Only database fields may be referenced. A null entry passes this test and is then skipped by
    // setReferencedFields.
    if (std::ranges::any_of(fields, [](const RDFieldDefinition* field) { return field && !field->isDatabaseField(); }))
        return StreamError::badVersion;
    // Forced because a freshly loaded expression may not be in use yet, and the list would
    // otherwise be lost.
    setReferencedFields(fields, true);
    return Status::ok;
}

// The archive form has neither the verified flag nor the references, unlike the record form.
Status RDSQLExpressionFieldDefinition::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDFieldDefinition::store(archive));
    return archive.write(getStoredName(), m_text);
}

} // namespace zentyr
