/*
 * Builds the engine's parts for one report, keeps the print date and time, and loads and saves the
 * variables. Both ways of loading variables initialise the interface first, which marks the
 * formulas as not compiled. The host operations at the end are the defaults for a bare interface:
 * they answer notImplemented, and a subclass that knows the report overrides them.
 */
#include "formula/FLFormulaInterface.h"

#include "formula/FLCompileDriver.h"
#include "formula/runtime/FLEvaluator.h"
#include "formula/userfunctions/FLUserFunctionLibraries.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

constexpr std::uint16_t archiveVersion = 0x0500;

} // namespace

// The parts receive `this` before any subclass exists, so a virtual call made during their
// construction would reach the defaults of this class.
FLFormulaInterface::FLFormulaInterface()
    : m_userFunctionLibraries(std::make_unique<FLUserFunctionLibraries>()),
      m_variables(std::make_unique<FLFormulaVariableManager>(this)),
      m_evaluator(std::make_unique<FLEvaluator>(*this)),
      m_compileDriver(std::make_unique<FLCompileDriver>(*this))
{}

// Defined here because the header only declares the owned classes, and unique_ptr needs them
// complete to delete them.
FLFormulaInterface::~FLFormulaInterface() = default;

Status FLFormulaInterface::initialise(std::uint16_t libraryArgument)
{
    // Formulas are invalidated before the libraries load, so they are not compiled even when
    // loading fails.
    m_compileDriver->initialise();
    return m_userFunctionLibraries->initialise(libraryArgument);
}

void FLFormulaInterface::setPrintDateAndTime(DayNumber date, SecondOfDay time)
{
    // One clock reading serves both halves. Two readings around midnight could join the old day to
    // a time of the new one, which is a whole day off.
    const DateTime now = date == invalidDay || time == invalidTime ? getNow() : DateTime{};
    m_printDate = date == invalidDay ? now.day : date;
    m_printTime = time == invalidTime ? now.second : time;
}

DayNumber FLFormulaInterface::getPrintDate()
{
    // Passing the members back in keeps a half that is set and fills one that is not. The first
    // read of either half therefore fixes both, and later reads repeat the same moment.
    setPrintDateAndTime(m_printDate, m_printTime);
    return m_printDate;
}

SecondOfDay FLFormulaInterface::getPrintTime()
{
    setPrintDateAndTime(m_printDate, m_printTime);
    return m_printTime;
}

Status FLFormulaInterface::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(archiveVersion));
    RETURN_IF_ERROR(initialise());
    // Read into a local, so that a failed load leaves the present manager in place.
    std::unique_ptr<FLFormulaVariableManager> variables;
    RETURN_IF_ERROR(archive.readObject(variables));
    // The read can succeed and still give no object. It is refused because variables()
    // dereferences m_variables without a test.
    if (!variables)
        return reportError(ArchiveError::badIndex);
    m_variables = std::move(variables);
    // The constructor's manager was given its owner at once, but one from an archive must be told.
    m_variables->setOwner(this);
    return Status::ok;
}

Status FLFormulaInterface::writeVariables(CSRecordStream& stream) const
{
    return m_variables->writeRecords(stream);
}

Status FLFormulaInterface::readVariables(CSRecordStream& stream)
{
    RETURN_IF_ERROR(initialise());
    return m_variables->readRecords(stream);
}

Status FLFormulaInterface::findFieldByName(std::wstring_view, RDFieldDefinition*&)
{
    return Status::notImplemented;
}

Status FLFormulaInterface::findOrCreateSummaryField(const SummaryRequest&, RDFieldDefinition*& field)
{
    // Cleared so that no stale pointer is left beside the failure.
    field = nullptr;
    return Status::notImplemented;
}

Status FLFormulaInterface::findOrCreateSpecialField(SpecialVarType, RDFieldDefinition*& field)
{
    field = nullptr;
    return Status::notImplemented;
}

Status FLFormulaInterface::findOrCreateGroupNameField(RDAreaPair&, RDFieldDefinition*& field)
{
    field = nullptr;
    return Status::notImplemented;
}

Status FLFormulaInterface::validateCustomFunctionName(std::wstring_view)
{
    return Status::notImplemented;
}

// `level` is not written here, so it means something only after a success.
Status FLFormulaInterface::getGroupLevel(RDAreaPair&, std::uint16_t&)
{
    return Status::notImplemented;
}

Status FLFormulaInterface::getFieldValueAt(RecordPosition, RDFieldDefinition&, FieldValue& value)
{
    // Null is also what the header promises when there is no evaluation context.
    value = nullptr;
    return Status::notImplemented;
}

Status FLFormulaInterface::getFieldValuesAt(RecordPosition, RDFieldDefinition&, std::vector<FieldValue>&,
                                            std::vector<RangeBounds>&)
{
    return Status::notImplemented;
}

Status FLFormulaInterface::getDrillDownGroupLevel(std::uint16_t&)
{
    return Status::notImplemented;
}

// `days` stays as it was. hasBusinessCalendar answers false by default, so a caller can ask that
// first.
Status FLFormulaInterface::addBusinessDays(DayNumber, std::int32_t, std::vector<DayNumber>&)
{
    return Status::notImplemented;
}

Status FLFormulaInterface::isBusinessDay(DayNumber, bool&)
{
    return Status::notImplemented;
}

} // namespace zentyr
