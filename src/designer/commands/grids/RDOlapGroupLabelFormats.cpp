/*
 * Saves and gives back the look of an OLAP grid's group labels as two byte images, one for rows
 * and one for columns. Saving walks a side's groups in order and writes a flag word before each
 * label and each total label; loading walks the groups that the grid has at that time and takes
 * the parts back in the same sequence. The images hold no group names or counts, so position alone
 * ties a part to its group, and the writer and the reader must change together.
 */
#include "designer/commands/grids/RDOlapGroupLabelFormats.h"

#include "fields/RDFieldManager.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/grid/RDGridGroup.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/olap/RDOlapGridObject.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

// Both casts give the conditional operator one common type, so it yields a reference to the grid's
// own group. The index must be below the count of the same side.
const RDGridGroup& groupAt(const RDOlapGridObject& grid, bool rows, std::size_t index)
{
    return rows ? static_cast<const RDGridGroup&>(*grid.getRow(index))
                : static_cast<const RDGridGroup&>(*grid.getColumn(index));
}

// For two groups, the first with a label and no total label and the second with neither, the image
// holds 1, the four label parts, 0, then 0, 0.
Status writeSide(const RDOlapGridObject& grid, bool rows, std::vector<std::byte>& image)
{
    CSMemFile file;
    CSArchive archive(file, ArchiveMode::store);
    const std::size_t count = rows ? grid.getRowCount() : grid.getColumnCount();
    for (std::size_t index = 0; index < count; ++index) {
        const RDGridGroup& group = groupAt(grid, rows, index);
        const RDReportObject* label = group.getLabel();
        RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(label ? 1 : 0)));
        if (label) {
            RETURN_IF_ERROR(label->getObjectFormat().storeToArchive(archive));
            RETURN_IF_ERROR(label->getAdornment().storeToArchive(archive));
            const RDFieldFormat* fieldFormat = label->getFieldFormatOptions();
            // A label without a field format gets a default one written, as it does for the font
            // and colour below. The reader can then expect four parts after each label word 1
            // without further flags.
            RETURN_IF_ERROR(fieldFormat ? fieldFormat->storeToArchive(archive)
                                        : RDFieldFormat().storeToArchive(archive));
            const RDFontColour* fontColour = label->getFontColour();
            RETURN_IF_ERROR(fontColour ? fontColour->storeToArchive(archive) : RDFontColour().storeToArchive(archive));
        }
        const RDReportObject* total = group.getTotalLabel();
        RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(total ? 1 : 0)));
        if (total) {
            RETURN_IF_ERROR(total->getObjectFormat().storeToArchive(archive));
            RETURN_IF_ERROR(total->getAdornment().storeToArchive(archive));
        }
    }
    // The image is replaced only after the archive has closed without error, so a failed write
    // leaves the bytes from an earlier capture in place.
    RETURN_IF_ERROR(archive.close());
    image = file.detach();
    return Status::ok;
}

Status readSide(RDOlapGridObject& grid, bool rows, const std::vector<std::byte>& image, RDFieldManager& fields)
{
    CSMemFile file(image);
    CSArchive archive(file, ArchiveMode::load);
    const std::size_t count = rows ? grid.getRowCount() : grid.getColumnCount();
    for (std::size_t index = 0; index < count; ++index) {
        const RDGridGroup& group = groupAt(grid, rows, index);
        std::uint16_t hasLabel = 0;
        RETURN_IF_ERROR(archive.read(hasLabel));
        if (hasLabel != 0) {
            RDReportObjectFormat objectFormat;
            RDAdornmentType adornment;
            RDFieldFormat fieldFormat;
            RDFontColour fontColour;
            // The parts are read in the order written, and before the group is asked for its
            // label. Skipping them for a group without one would leave the next flag word to be
            // read from the middle of a format.
            RETURN_IF_ERROR(objectFormat.loadFromArchive(archive, fields));
            RETURN_IF_ERROR(adornment.loadFromArchive(archive, fields));
            RETURN_IF_ERROR(fieldFormat.loadFromArchive(archive, fields));
            RETURN_IF_ERROR(fontColour.loadFromArchive(archive, fields));
            if (RDReportObject* label = group.getLabel()) {
                RETURN_IF_ERROR(label->setObjectFormat(objectFormat));
                RETURN_IF_ERROR(label->setAdornment(adornment));
                // What was saved may be only the default that stood in for a missing part, and the
                // label now here may be of another kind. So the field format goes to field objects
                // only, and the font colour only to labels that have one already.
                if (auto* field = dynamic_cast<RDFieldObject*>(label))
                    RETURN_IF_ERROR(field->setFieldFormat(fieldFormat));
                if (label->getFontColour())
                    RETURN_IF_ERROR(label->setFontColour(fontColour));
            }
        }
        std::uint16_t hasTotal = 0;
        RETURN_IF_ERROR(archive.read(hasTotal));
        if (hasTotal != 0) {
            RDReportObjectFormat objectFormat;
            RDAdornmentType adornment;
            RETURN_IF_ERROR(objectFormat.loadFromArchive(archive, fields));
            RETURN_IF_ERROR(adornment.loadFromArchive(archive, fields));
            if (RDReportObject* total = group.getTotalLabel()) {
                RETURN_IF_ERROR(total->setObjectFormat(objectFormat));
                RETURN_IF_ERROR(total->setAdornment(adornment));
            }
        }
    }
    return Status::ok;
}

} // namespace

// Rows are saved before columns; if the columns fail, the row image is already the new one.
Status RDOlapGroupLabelFormats::capture(const RDOlapGridObject& grid)
{
    RETURN_IF_ERROR(writeSide(grid, true, m_rows));
    return writeSide(grid, false, m_columns);
}

// The field manager is needed to load the formats, so a grid outside a report is refused before a
// label changes. A later failure leaves the labels set up to then as they are. The images are not
// used up and can be restored again.
Status RDOlapGroupLabelFormats::restore(RDOlapGridObject& grid) const
{
    RDReportDefinition* report = grid.getReportDefinition();
    if (!report)
        return Status::notSupported;
    RDFieldManager& fields = *report->getFieldManager();
    RETURN_IF_ERROR(readSide(grid, true, m_rows, fields));
    return readSide(grid, false, m_columns, fields);
}

void RDOlapGroupLabelFormats::clear()
{
    m_rows.clear();
    m_columns.clear();
}

} // namespace zentyr
