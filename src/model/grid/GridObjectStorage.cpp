// The stored forms of RDGridObject: record 184 of report files and the records after it, record 38 of page files, the
// clipboard's form and the form of older report files.
#include "document/RDReportDocument.h"
#include "formats/object/RDReportObjectFormat.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/grid/GridMessages.h"
#include "model/grid/GridRecords.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/ObjectKinds.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"
#include "support/user/MessageBoxes.h"

namespace zentyr {
namespace {

/// The bits of the flags byte of record 38.
namespace GridPageFlag {
constexpr std::uint8_t showGrid = 0x01;
constexpr std::uint8_t showGridLines = 0x02;
// Set in each record that writePageRecord writes, whatever the style says.
constexpr std::uint8_t always = 0x04;
constexpr std::uint8_t olapGrid = 0x08;
constexpr std::uint8_t summariesInColumns = 0x10;
} // namespace GridPageFlag

/// What a grid's definition writes when it has no style, and reads into when it has none yet.
GridStyleOptions& optionsOf(RDGridStyle* style, GridStyleOptions& spare)
{
    // The result may refer to `spare`, which must therefore live as long as the reference is used.
    // Reading into `spare` still consumes the stored fields, so the stream stays in step when
    // there is no style.
    return style ? style->options() : spare;
}

} // namespace

Status RDGridObject::writeRecords(CSRecordStream& stream) const
{
    GridStyleOptions spare;
    const GridStyleOptions& o = optionsOf(getStyle(), spare);
    const RDGridStyle* style = getStyle();
    // Both totals flags come from the style's getters, not from the options block, and are written
    // as false without a style.
    const bool totalsOnTop = style ? style->getColumnTotalsOnTop() : false;
    const bool totalsOnLeft = style ? style->getRowTotalsOnLeft() : false;
    // The record holds each count as a 16-bit word, so 65535 is the largest it can carry.
    const auto count = [](std::size_t size) { return static_cast<std::uint16_t>(size); };
    // The order and width of these fields are the file layout, which readRecords repeats field by
    // field; a change on one side needs the same change on the other.
    return stream.writeRecord(
        GridRecord::gridObject, [&] { return RDReportObject::writeRecords(stream); }, asWord(o.showGridLines),
        asWord(o.showGrid), o.reserved, m_columnLabelHeight, m_rowLabelWidth, asCompactLong(m_placedOrigin), m_gridId,
        asWord(o.keepColumnsTogether), asWord(o.repeatRowLabels), asWord(o.suppressEmptyColumns),
        asWord(o.suppressEmptyRows), count(getColumnCount()), count(getRowCount()),
        count(m_definition ? m_definition->cells().size() : 0), asWord(totalsOnTop), asWord(totalsOnLeft),
        asWord(o.indentRowLabels), o.indentWidth);
}

Status RDGridObject::readRecords(CSRecordStream& stream)
{
    GridStyleOptions spare;
    // A copy, unlike the reference in writeRecords: the style and this class's members change only
    // after the whole record has been read, so a failed read leaves them as they were.
    GridStyleOptions o = optionsOf(getStyle(), spare);
    // Files written before these had them as follows.
    o.columnTotalsOnTop = false;
    o.rowTotalsOnLeft = false;
    o.indentRowLabels = false;
    // The indent width is optional separately from the three flags. A record that ends after the
    // flags gives their stored values and keeps this default width.
    o.indentWidth = defaultGridIndentWidth;
    Twips columnLabelHeight = 0;
    Twips rowLabelWidth = 0;
    TwipsPoint placedOrigin;
    std::uint8_t gridId = 0;
    GridStoredCounts counts;
    RETURN_IF_ERROR(stream.readRecord(
        GridRecord::gridObject, [&] { return RDReportObject::readRecords(stream); }, asWord(o.showGridLines),
        asWord(o.showGrid), o.reserved, columnLabelHeight, rowLabelWidth, asCompactLong(placedOrigin), gridId,
        asWord(o.keepColumnsTogether), asWord(o.repeatRowLabels), asWord(o.suppressEmptyColumns),
        asWord(o.suppressEmptyRows), counts.columns, counts.rows, counts.cells,
        ifMore(asWord(o.columnTotalsOnTop), asWord(o.rowTotalsOnLeft), asWord(o.indentRowLabels)),
        ifMore(o.indentWidth)));
    m_columnLabelHeight = columnLabelHeight;
    m_rowLabelWidth = rowLabelWidth;
    m_placedOrigin = ObjectFileRecord::checkedPoint(placedOrigin);
    m_gridId = gridId;
    // The counts precede the column, row and cell records. They are kept and used to reserve room;
    // no group or cell is created from them here.
    m_storedCounts = counts;
    if (m_definition)
        m_definition->reserve(counts.columns, counts.rows, counts.cells);
    if (RDGridStyle* style = getStyle())
        style->options() = o;
    return Status::ok;
}

// The order matters to the reader. The line set comes first because readLineSet searches for it no
// further than the first column record. Columns and rows precede the cells because a cell record
// names its row and column by matrix index, which RDGridCell::readRecords must be able to look up
// in the definition.
Status RDGridObject::writeContentRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(writePartRecords(stream));
    if (!m_definition)
        return Status::ok;
    if (const RDGridStyle* style = getStyle())
        RETURN_IF_ERROR(style->lines().writeRecords(stream));
    for (const RDGridColumn* column : m_definition->columns())
        RETURN_IF_ERROR(column->writeRecords(stream));
    for (const RDGridRow* row : m_definition->rows())
        RETURN_IF_ERROR(row->writeRecords(stream));
    for (const RDGridCell* cell : m_definition->cells())
        RETURN_IF_ERROR(cell->writeRecords(stream));
    return Status::ok;
}

// Stops after the line set; the column, row and cell records that follow it in the stream are not
// read here.
Status RDGridObject::readContentRecords(CSRecordStream& stream, RDSection& section)
{
    RETURN_IF_ERROR(readPartRecords(stream, section));
    // A grid is never kept together, whatever its stored format says.
    RDReportObjectFormat format = getObjectFormat();
    format.keepTogether = false;
    RETURN_IF_ERROR(setObjectFormat(format));
    // Clearing the flag alone would leave a formula for the same property in place, so the formula
    // is removed too.
    setConditionFormula(nullptr, FormatPropertyId::keepObjectTogether);
    return readLineSet(stream);
}

// Reads the lines into a local set and hands them to the style when complete. The search stops at
// the first column record of this kind of grid. Finding no line set is not an error: the style
// then keeps the lines it has. Other failures are passed on.
Status RDGridObject::readLineSet(CSRecordStream& stream)
{
    RDGridStyle* style = getStyle();
    RDGridLines read;
    const Status status = read.readRecords(stream, firstColumnRecordTag());
    if (status == StreamError::recordNotFound)
        return Status::ok;
    RETURN_IF_ERROR(status);
    if (style)
        style->lines() = read;
    return Status::ok;
}

Status RDGridObject::writePageRecord(CSRecordStream& stream)
{
    const RDGridStyle* style = getStyle();
    // The byte starts from `always` and gains one bit per condition. A grid that shows both its
    // grid and its lines, with no other condition true, gets 0x04 + 0x01 + 0x02 = 0x07.
    std::uint8_t flags = GridPageFlag::always;
    if (style && style->getShowGrid())
        flags |= GridPageFlag::showGrid;
    if (style && style->getShowGridLines())
        flags |= GridPageFlag::showGridLines;
    if (isOlapGridObject())
        flags |= GridPageFlag::olapGrid;
    if (summariesInColumns())
        flags |= GridPageFlag::summariesInColumns;
    std::wstring formatText;
    // Called for the text it fills in; the result is not used, because the record has a place for
    // the string in either case.
    hasObjectFormatText(formatText);
    const std::wstring name = getName();
    return stream.writeRecord(
        GridRecord::gridPage, [&] { return RDReportObject::writePageRecord(stream); }, flags,
        style ? style->options().reserved : 0, asCompact(getHeadingColumnCount(true)),
        asCompact(getHeadingRowCount(true)), formatText, name);
}

void RDGridObject::showPastedAcrossReports()
{
    showMessageBox(nullptr, resourceString(GridText::pastedAcrossReports), {}, MB_OK | MB_ICONEXCLAMATION);
}

// Gives a string by which store and loadFromClipboard can tell whether two grids belong to the
// same report. A document with a parent adds its report name to the path, as in "Orders.rpt +
// Details". The title serves only when there is neither a path nor a parent, since a parent makes
// the string non-empty through " + ".
std::wstring RDGridObject::reportIdentity(const RDReportDefinition* report)
{
    const RDReportDocument* document = report ? report->getReportDocument() : nullptr;
    // Without a document the identity is empty, so two grids that both lack one compare as equal.
    if (!document)
        return {};
    std::wstring identity = document->getPathName();
    if (document->getParentDocument())
        identity += L" + " + document->getReportName();
    return identity.empty() ? document->getTitle() : identity;
}

// The field order must match loadFromClipboard. It differs from record 184: the grid flag comes
// before the grid-lines flag here, and the empty-rows flag before the empty-columns flag, so the
// two lists cannot be swapped or merged.
Status RDGridObject::store(CSArchive& archive) const
{
    GridStyleOptions spare;
    const GridStyleOptions& o = optionsOf(getStyle(), spare);
    const RDGridStyle* style = getStyle();
    RETURN_IF_ERROR(RDReportObject::store(archive));
    RETURN_IF_ERROR(archive.write(
        asShort(o.showGrid), asShort(o.showGridLines), o.reserved, asDWord(m_columnLabelHeight),
        asDWord(m_rowLabelWidth), asLong(m_placedOrigin), asShort(o.keepColumnsTogether), asShort(o.repeatRowLabels),
        asShort(o.suppressEmptyRows), asShort(o.suppressEmptyColumns), asShort(style && style->getColumnTotalsOnTop()),
        asShort(style && style->getRowTotalsOnLeft()), asShort(o.indentRowLabels), asDWord(o.indentWidth)));
    // Without a style a default line set is written, so the reader finds one in either case and
    // needs no flag for it.
    const RDGridLines lines = style ? style->lines() : RDGridLines();
    RETURN_IF_ERROR(lines.store(archive));
    return archive.write(reportIdentity(getReportDefinition()));
}

Status RDGridObject::loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section)
{
    RETURN_IF_ERROR(RDReportObject::loadFromClipboard(archive, data, section));
    // The fields that store adds for a grid include no grid number, so it registers with false, as
    // serialize does when there is no side stream.
    registerWithReport(false);
    RETURN_IF_ERROR(setContainerSection(&section));
    GridStyleOptions spare;
    // Options and lines wait in locals until the identity has been read too, and then reach the
    // style together. The label sizes and the origin go straight into the members.
    GridStyleOptions o = optionsOf(getStyle(), spare);
    RETURN_IF_ERROR(archive.read(
        asShort(o.showGrid), asShort(o.showGridLines), o.reserved, asDWord(m_columnLabelHeight),
        asDWord(m_rowLabelWidth), asLong(m_placedOrigin), asShort(o.keepColumnsTogether), asShort(o.repeatRowLabels),
        asShort(o.suppressEmptyRows), asShort(o.suppressEmptyColumns), asShort(o.columnTotalsOnTop),
        asShort(o.rowTotalsOnLeft), asShort(o.indentRowLabels), asDWord(o.indentWidth)));
    RDGridLines lines;
    RETURN_IF_ERROR(lines.load(archive));
    std::wstring identity;
    RETURN_IF_ERROR(archive.read(identity));
    if (RDGridStyle* style = getStyle()) {
        style->options() = o;
        style->lines() = lines;
    }
    // The comparison needs the last item of the archive, so the grid is already filled in when it
    // is made. On a mismatch the user sees the message and the caller gets userCancelled instead
    // of ok.
    if (identity != reportIdentity(section.getReportDefinition())) {
        showPastedAcrossReports();
        return Status::userCancelled;
    }
    return Status::ok;
}

// This form can only be read; a storing archive is refused before anything is touched.
Status RDGridObject::serialize(CSArchive& archive)
{
    if (archive.isStoring())
        return Status::notSupported;
    RETURN_IF_ERROR(RDReportObject::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(GridRecord::legacyVersion));
    // The side stream keeps the number that the file's references to the grid name it by.
    CSArchive* side = archive.getSlipArchive(SlipStreamId::gridExtras);
    if (side)
        RETURN_IF_ERROR(side->read(m_gridId));
    else
        registerWithReport(false);
    GridStyleOptions spare;
    // A reference here, unlike the copies in readRecords and loadFromClipboard: the values go
    // directly into the style as they are read.
    GridStyleOptions& o = optionsOf(getStyle(), spare);
    RETURN_IF_ERROR(archive.read(asShort(o.showGrid), asShort(o.showGridLines), o.reserved, m_columnLabelHeight,
                                 m_rowLabelWidth, asLong(m_placedOrigin)));
    if (m_definition)
        RETURN_IF_ERROR(m_definition->serializeContent(archive));
    // Each label and cell object names the grid that owns it. Another grid there would be the one that goes when the
    // object's field goes, and the one that sizes and locks it.
    bool ownedElsewhere = false;
    // This has to follow serializeContent, which reads the grid's contents. Objects whose kind is
    // not a grid member are not checked.
    forEachContainedObject([&](const RDReportObject& object) {
        if (object.kind().traits.gridMember && object.getContainingObject() != this)
            ownedElsewhere = true;
    });
    if (ownedElsewhere)
        return reportError(StreamError::invalidData);
    // True only where the side stream supplied m_gridId; otherwise the grid registers without a
    // stored number.
    registerWithReport(side != nullptr);
    return Status::ok;
}

} // namespace zentyr
