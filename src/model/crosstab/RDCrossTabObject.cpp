#include "model/crosstab/RDCrossTabObject.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/crosstab/CrossTabMessages.h"
#include "model/crosstab/CrossTabRecords.h"
#include "model/definition/GridObjects.h"
#include "model/objects/ObjectKinds.h"
#include "formats/object/RDReportObjectFormat.h"
#include "support/NotBuiltYet.h"

namespace zentyr {

// The axes

std::size_t CrossTabAxis::getGroupCount() const
{
    return m_rows ? m_crossTab.getRowGroupCount() : m_crossTab.getColumnGroupCount();
}

RDFieldDefinition* CrossTabAxis::getGroupField(std::size_t index) const
{
    const RDGridGroup* group = m_rows ? static_cast<const RDGridGroup*>(m_crossTab.getRowGroup(index))
                                      : m_crossTab.getColumnGroup(index);
    return group && group->getCondition() ? group->getCondition()->getConditionField() : nullptr;
}

std::wstring CrossTabAxis::getGroupValueText(std::size_t index) const
{
    return index < m_valueTexts.size() ? m_valueTexts[index] : std::wstring();
}

void CrossTabAxis::setGroupValueText(std::size_t index, std::wstring text)
{
    if (index >= m_valueTexts.size())
        m_valueTexts.resize(index + 1);
    m_valueTexts[index] = std::move(text);
}

// The object

RDCrossTabObject::RDCrossTabObject() = default;

RDCrossTabObject::RDCrossTabObject(RDSection& section) : RDGridObject(&section, nullptr)
{
    ignoreStatus(createDefinition());
    designObjectFormat().canGrow = true;
    enterReport();
}

RDCrossTabObject::~RDCrossTabObject()
{
    leaveReport();
}

const ObjectKindRow& RDCrossTabObject::kind() const
{
    return ObjectKinds::crossTab;
}

void RDCrossTabObject::enterReport()
{
    RDReportDefinition* report = getReportDefinition();
    if (!report || m_report == report)
        return;
    GridId id = 0;
    // A report that holds every id it can give keeps the cross-tab out of its registry, and the grid id at 0.
    if (failed(report->gridObjects().newGridId(*this, id)))
        return;
    setGridId(id);
    report->gridObjects().registerGridObject(*this);
    m_report = report;
}

void RDCrossTabObject::leaveReport()
{
    if (m_report)
        m_report->gridObjects().unregisterGridObject(*this);
    m_report = nullptr;
}

Status RDCrossTabObject::createDefinition()
{
    auto style = std::make_unique<RDCrossTabStyle>();
    auto definition = std::make_unique<RDCrossTabDefinition>(*style);
    style.release(); // held by the definition
    definition->setOwner(this);
    setDefinition(definition.release());
    return Status::ok;
}

Status RDCrossTabObject::addRow(RDFieldDefinition& field)
{
    return addRowGroup(RDGroupOptions(&field));
}

Status RDCrossTabObject::addColumn(RDFieldDefinition& field)
{
    return addColumnGroup(RDGroupOptions(&field));
}

Status RDCrossTabObject::addRowGroup(const RDGroupOptions& options)
{
    RDCrossTabDefinition& definition = crossTabDefinition();
    return definition.addRowGroup(definition.getRowCount() == 0 ? 1 : definition.getRowCount(), options, L"");
}

Status RDCrossTabObject::addColumnGroup(const RDGroupOptions& options)
{
    RDCrossTabDefinition& definition = crossTabDefinition();
    return definition.addColumnGroup(definition.getColumnCount() == 0 ? 1 : definition.getColumnCount(), options,
                                     L"");
}

Status RDCrossTabObject::addSummarizedField(const SummaryKey& key)
{
    return crossTabDefinition().addSummary(getSummaryCount(), key);
}

COLORREF RDCrossTabObject::getRowGrandTotalColor() const
{
    return getColumnCount() > 0 ? getColumn(0)->getBackgroundColour() : noGroupColour;
}

void RDCrossTabObject::setRowGrandTotalColor(COLORREF colour)
{
    if (getColumnCount() > 0)
        getColumn(0)->setBackgroundColour(colour);
}

COLORREF RDCrossTabObject::getColumnGrandTotalColor() const
{
    return getRowCount() > 0 ? getRow(0)->getBackgroundColour() : noGroupColour;
}

void RDCrossTabObject::setColumnGrandTotalColor(COLORREF colour)
{
    if (getRowCount() > 0)
        getRow(0)->setBackgroundColour(colour);
}

bool RDCrossTabObject::summariesInColumns() const
{
    return crossTabDefinition().getSummaryOrientation() == SummaryOrientation::horizontal;
}

std::uint16_t RDCrossTabObject::firstColumnRecordTag() const
{
    return CrossTabRecord::column.tag;
}

bool RDCrossTabObject::hasObjectFormatText(std::wstring& text) const
{
    return describeAs(CrossTabText::displayName, text);
}

void RDCrossTabObject::collectFieldReferences(FieldCollector& collector) const
{
    RDGridObject::collectFieldReferences(collector);
    const auto collectGroup = [&](const RDGroupOptions& options) {
        collector.add(options.getConditionField());
        collector.add(options.getGroupNameField());
        collector.add(options.getGroupNameFormula());
    };
    for (std::size_t i = 0; i < getRowGroupCount(); ++i)
        collectGroup(getRowGroup(i)->getGroupOptions());
    for (std::size_t i = 0; i < getColumnGroupCount(); ++i)
        collectGroup(getColumnGroup(i)->getGroupOptions());
}

void RDCrossTabObject::renameField(std::wstring_view oldName, std::wstring_view newName, FieldKind fieldKind)
{
    for (std::size_t i = 0; i < getRowGroupCount(); ++i)
        getRowGroup(i)->crossTabCondition().groupOptions().renameFieldInSpecifiedGroups(oldName, newName, fieldKind);
    for (std::size_t i = 0; i < getColumnGroupCount(); ++i)
        getColumnGroup(i)->crossTabCondition().groupOptions().renameFieldInSpecifiedGroups(oldName, newName,
                                                                                           fieldKind);
}

void RDCrossTabObject::refreshGrid()
{
    recalcLayout();
}

std::optional<ValueType> RDCrossTabObject::findGroupValueType(std::wstring_view name) const
{
    ValueType type{};
    if (findGroupByAlias(name, type))
        return type;
    return std::nullopt;
}

Status RDCrossTabObject::createFormattedObject(std::unique_ptr<PFFormattedReportObject>&, DSRecordWindow&)
{
    return notBuiltYet("PFFormattedCrossTabObject");
}

// Report files

Status RDCrossTabObject::writeRecords(CSRecordStream& stream) const
{
    const CrossTabStyleValues& values = crossTabStyle().values();
    const auto& lines = values.grandTotalLines;
    RETURN_IF_ERROR(stream.beginRecord(CrossTabRecord::object));
    RETURN_IF_ERROR(RDGridObject::writeRecords(stream));
    RETURN_IF_ERROR(stream.write(asWord(values.suppressColumnGrandTotals), asWord(values.suppressRowGrandTotals),
                                 values.extraValueA, values.extraValueB, asWord(lines[0]), asWord(lines[1]),
                                 asWord(lines[2]), asWord(lines[3]), asWord(values.showLabels)));
    RETURN_IF_ERROR(stream.endRecord());
    RETURN_IF_ERROR(writeContentRecords(stream));
    return stream.writeRecord(CrossTabRecord::objectEnd);
}

Status RDCrossTabObject::readStyleValues(CSRecordStream& stream)
{
    // Files written before the later values existed end after the two suppressions.
    CrossTabStyleValues values;
    auto& lines = values.grandTotalLines;
    RETURN_IF_ERROR(stream.read(asWord(values.suppressColumnGrandTotals), asWord(values.suppressRowGrandTotals),
                                ifMore(values.extraValueA), ifMore(values.extraValueB),
                                ifMore(asWord(lines[0]), asWord(lines[1]), asWord(lines[2]), asWord(lines[3])),
                                ifMore(asWord(values.showLabels))));
    RDCrossTabStyle& style = crossTabStyle();
    style.values() = values;
    for (std::size_t i = 0; i < lines.size(); ++i)
        style.setGrandTotalLine(i, lines[i]);
    return Status::ok;
}

Status RDCrossTabObject::readChildRecords(CSRecordStream& stream)
{
    RDCrossTabDefinition& definition = crossTabDefinition();
    bool next = false;
    while (succeeded(stream.peekRecordTag(CrossTabRecord::column.tag, next)) && next) {
        auto column = std::make_unique<RDCrossTabColumn>(&definition, 0);
        RETURN_IF_ERROR(column->readRecords(stream));
        definition.adoptColumn(std::move(column));
    }
    while (succeeded(stream.peekRecordTag(CrossTabRecord::row.tag, next)) && next) {
        auto row = std::make_unique<RDCrossTabRow>(&definition, 0);
        RETURN_IF_ERROR(row->readRecords(stream));
        definition.adoptRow(std::move(row));
    }
    while (succeeded(stream.peekRecordTag(CrossTabRecord::cell.tag, next)) && next) {
        auto cell = std::make_unique<RDCrossTabCell>(&definition, FieldGridArrangement::stacked);
        RETURN_IF_ERROR(cell->readRecords(stream));
        definition.adoptCell(std::move(cell));
    }
    return Status::ok;
}

Status RDCrossTabObject::readObjectRecords(CSRecordStream& stream, RDSection& section)
{
    RETURN_IF_ERROR(createDefinition());
    RETURN_IF_ERROR(stream.openRecord(CrossTabRecord::object));
    RETURN_IF_ERROR(RDGridObject::readRecords(stream));
    RETURN_IF_ERROR(readStyleValues(stream));
    RETURN_IF_ERROR(stream.closeRecord());
    RETURN_IF_ERROR(readContentRecords(stream, section));
    RETURN_IF_ERROR(readChildRecords(stream));
    RETURN_IF_ERROR(stream.readRecord(CrossTabRecord::objectEnd));
    // The groups' options follow the grid into the report.
    RDReportDefinition* report = getReportDefinition();
    if (report && !m_report) {
        report->gridObjects().registerGridObject(*this);
        m_report = report;
    }
    for (RDGridRow* row : crossTabDefinition().rows())
        static_cast<RDCrossTabRow&>(*row).crossTabCondition().attach(*row);
    for (RDGridColumn* column : crossTabDefinition().columns())
        static_cast<RDCrossTabColumn&>(*column).crossTabCondition().attach(*column);
    recalcLayout();
    return Status::ok;
}

} // namespace zentyr
