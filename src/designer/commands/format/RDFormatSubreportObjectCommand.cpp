/*
 * Changes everything that formatting a subreport object covers: its format and border, its name,
 * its on-demand, blank-suppression and reimport settings, its two captions and its font. The
 * constructor captures the values before and after while the object is at hand, and stores any
 * failure for prepare to report. Format and border go through a nested command, the captions are
 * held as archive bytes and the font as a snapshot pair. A single apply serves both directions by
 * choosing one side of each pair, then sends the views one notice for the object's rectangle.
 */
#include "designer/commands/format/RDFormatSubreportObjectCommand.h"

#include "designer/commands/format/FontCommands.h"
#include "designer/commands/format/FormatObjectGroups.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/ViewHint.h"
#include "model/changes/ObjectChanges.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "pages/fonts/FontManager.h"
#include "support/streams/CSArchive.h"
#include "support/files/CSMemFile.h"

namespace zentyr {
namespace {

constexpr std::size_t captionArchiveBuffer = 4096;

// Writes the on-demand caption and then the preview tab caption, either of which may be absent;
// apply must read them in that same order. The bytes are copied out only once the archive has
// closed without error.
Status storeCaptions(const RDFormulaFieldDefinition* onDemand, const RDFormulaFieldDefinition* previewTab,
                     std::vector<std::byte>& bytes)
{
    CSMemFile file;
    CSArchive archive(file, ArchiveMode::store, captionArchiveBuffer);
    RETURN_IF_ERROR(RDFieldDefinition::writeOptionalField(archive, onDemand));
    RETURN_IF_ERROR(RDFieldDefinition::writeOptionalField(archive, previewTab));
    RETURN_IF_ERROR(archive.close());
    bytes.assign(file.bytes().begin(), file.bytes().end());
    return Status::ok;
}

} // namespace

RDFormatSubreportObjectCommand::RDFormatSubreportObjectCommand(
    RDReportDocument& document, const RDReportObject& subreport, const RDReportObjectFormat& formatDelta,
    const RDAdornmentType& borderDelta, const SubreportFormatChange& change, const CSCharFormat& charFormat,
    std::uint32_t colour, const RDFontColour& fontDelta)
    : RDObjectCommand(document, ObjectCommandText::formatObject, subreport),
      m_newName(change.name),
      m_newOnDemand(change.onDemand),
      m_newNoReimport(change.noReimport),
      m_newSuppressBlank(change.suppressBlank),
      m_fonts(document)
{
    // A constructor cannot return a status, so the result waits in m_status until prepare.
    m_status = capture(subreport, formatDelta, borderDelta, change, charFormat, colour, fontDelta);
}

RDFormatSubreportObjectCommand::~RDFormatSubreportObjectCommand() = default;

Status RDFormatSubreportObjectCommand::capture(const RDReportObject& object, const RDReportObjectFormat& formatDelta,
                                               const RDAdornmentType& borderDelta, const SubreportFormatChange& change,
                                               const CSCharFormat& charFormat, std::uint32_t colour,
                                               const RDFontColour& fontDelta)
{
    const auto* subreport = dynamic_cast<const RDSubreportObject*>(&object);
    if (!subreport)
        return Status::notSupported;
    m_formatGroup =
        std::make_unique<RDFormatObjectCommand>(getReportDocument(), object, formatDelta, borderDelta, nullptr);

    // Without a subreport document the old name and reimport setting keep their initial values;
    // apply skips both settings in that case, so those values are never put on anything.
    if (const RDReportDocument* document = subreport->getSubreportDocument()) {
        m_oldName = document->getReportName();
        m_oldNoReimport = !const_cast<RDReportDocument*>(document)->sourceRef().reimportsOnOpening();
    }
    m_oldOnDemand = subreport->isOnDemand();
    m_oldSuppressBlank = subreport->isSuppressBlankSubreport();

    const RDFontColour* current = subreport->getFontColour();
    FontManager* fonts = getReport().getFontManager();
    if (!current || !current->getFont() || !fonts)
        return Status::notSupported;
    // Merged onto the font the object has now, which therefore has to exist; the checks above
    // refuse the object otherwise.
    LogicalFont* merged = fonts->mergeCharFormat(charFormat, *current->getFont());
    if (!merged)
        return Status::notSupported;
    // Begins as a copy of the current font colour, so whatever the delta's changed formulas, the
    // merged font and a given colour do not replace stays the same. The value noColourGiven leaves
    // the old colour in place.
    RDFontColour after(*current);
    copyChangedFormulas(after, fontDelta);
    after.setFont(merged);
    if (colour != noColourGiven)
        after.colour = colour;
    m_fonts.capture(*current, after);

    RETURN_IF_ERROR(storeCaptions(change.onDemandCaption, change.previewTabCaption, m_newCaptions));
    return storeCaptions(subreport->getOnDemandCaptionFormula(), subreport->getPreviewTabCaptionFormula(),
                         m_oldCaptions);
}

Status RDFormatSubreportObjectCommand::prepare()
{
    if (failed(m_status))
        return m_status;
    return m_formatGroup ? Status::ok : Status::memoryFull;
}

// With `after` false the old side is applied, and `again` plays no part. With `after` true,
// `again` tells a redo from the first run, in which the nested format command still has to be
// prepared before it can execute.
Status RDFormatSubreportObjectCommand::apply(bool after, bool again)
{
    auto* object = dynamic_cast<RDSubreportObject*>(getObject());
    RDSection* section = getSection();
    if (!object || !section)
        return Status::notSupported;
    // Both are read before anything changes, because the notice at the end describes the object as
    // it was.
    const TwipsRect rect = object->getOuterRect();
    const bool layoutVariable = object->isLayoutVariable();

    // The format group's own statuses do not stop the rest.
    if (!after)
        ignoreStatus(m_formatGroup->undo());
    else if (again)
        ignoreStatus(m_formatGroup->redo());
    else if (succeeded(m_formatGroup->prepare()))
        ignoreStatus(m_formatGroup->execute());

    RDReportDocument* subreport = object->getSubreportDocument();
    const std::wstring& name = after ? m_newName : m_oldName;
    // An unchanged name sends no notice. When it does change, the previous name is copied before
    // the new one is set, since the notice carries it.
    if (subreport && subreport->getReportName() != name) {
        std::wstring previous = subreport->getReportName();
        subreport->setReportName(name);
        RDObjectNameChange change(*object, std::move(previous));
        getReportDocument().updateViews(ViewHint::subreportName, &change);
    }
    object->setOnDemand(after ? m_newOnDemand : m_oldOnDemand);
    object->setSuppressBlankSubreport(after ? m_newSuppressBlank : m_oldSuppressBlank);
    // The command keeps the negative form and the document the positive one: a noReimport of true
    // sets reimporting on opening to false.
    if (subreport)
        subreport->sourceRef().setReimportsOnOpening(!(after ? m_newNoReimport : m_oldNoReimport));

    // The caption formulas are made anew from the bytes on each run, in the report's own field
    // manager, so the command holds no live formulas between runs.
    CSMemFile file(after ? m_newCaptions : m_oldCaptions);
    CSArchive archive(file, ArchiveMode::load, captionArchiveBuffer);
    FieldRef<> onDemand;
    FieldRef<> previewTab;
    RDFieldManager& fields = *getReport().getFieldManager();
    RETURN_IF_ERROR(RDFieldDefinition::readOptionalField(archive, onDemand, fields));
    RETURN_IF_ERROR(RDFieldDefinition::readOptionalField(archive, previewTab, fields));
    object->setOnDemandCaptionFormula(objectCast<RDFormulaFieldDefinition>(onDemand.field()));
    object->setPreviewTabCaptionFormula(objectCast<RDFormulaFieldDefinition>(previewTab.field()));

    const std::unique_ptr<RDFontColour> fontColour = m_fonts.restore<RDFontColour>(after);
    if (!fontColour)
        return Status::memoryFull;
    // The places are noted while the outgoing font colour is still on the object, which is why
    // this precedes the set.
    if (const RDFontColour* current = object->getFontColour())
        m_fonts.keepFormulaPlaces(*current, after);
    RETURN_IF_ERROR(object->setFontColour(*fontColour));
    // Asked for again after the set, because the formulas to be moved are those of the font colour
    // now in force.
    if (const RDFontColour* applied = object->getFontColour())
        m_fonts.restoreFormulaPlaces(*applied, after);

    // Comes last, so that views which respond find the format, captions and font already in place.
    getReportDocument().setModified();
    RDObjectRectChange change(*object, *section, rect, true, layoutVariable);
    getReportDocument().updateViews(ViewHint::objectRect, &change);
    return Status::ok;
}

} // namespace zentyr
