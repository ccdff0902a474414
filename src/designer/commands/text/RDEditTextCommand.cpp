/*
 * Exchanges the paragraphs of a text object and, where the object may grow, fits its height to
 * them. Prepare measures the new content and sets up a child resize; execute swaps the content and
 * then resizes. Undo and redo run the child first and then the same swap, because the snapshot
 * holds whichever content is not shown. The insertion command at the end creates a text object
 * that can grow and runs one such edit on it.
 */
#include "designer/commands/text/RDEditTextCommand.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "designer/commands/text/TextCommandMessages.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "support/changes/CSOwnedChangeData.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/guidelines/RDGuideline.h"
#include "model/objects/text/RDParagraphList.h"
#include "model/objects/text/RDTextLayout.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/printers/Printer.h"
#include "pages/text/TextFormatter.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

/// Text that hangs on a horizontal guideline by its baseline.
bool hangsByBaseline(const RDReportObject& object)
{
    // One matching connection is enough; ties to vertical guidelines, or by another edge than the
    // baseline, do not count.
    for (const RDConnection* connection : object.connections()) {
        const auto* onGuideline = dynamic_cast<const RDGuidelineConnection*>(connection);
        if (onGuideline && onGuideline->getGuideline() && onGuideline->getGuideline()->isHorizontal() &&
            onGuideline->yEdge == YEdge::baseline)
            return true;
    }
    return false;
}

void announceContent(RDReportDefinition& report, RDTextObject& text)
{
    CSOwnedChangeData change(text);
    report.updateViews(ViewHint::objectContent, &change);
}

} // namespace

RDEditTextCommand::RDEditTextCommand(RDReportDocument& document, const RDReportObject& textObject,
                                     RefPtr<RDParagraphList> content)
    : RDObjectCommand(document, TextCommandText::editText, textObject), m_newContent(std::move(content))
{}

RDEditTextCommand::~RDEditTextCommand() = default;

RDTextObject* RDEditTextCommand::getText() const
{
    // Null both when the object is not found and when it is not a text object, so callers need a
    // single check.
    return dynamic_cast<RDTextObject*>(getObject());
}

Status RDEditTextCommand::prepare()
{
    RDTextObject* text = getText();
    if (!text || !m_newContent)
        return Status::notSupported;
    // Without a prepared resize m_resize stays null, and execute, undo and redo change the content
    // alone.
    return text->canGrow() ? prepareResize(*text) : Status::ok;
}

Status RDEditTextCommand::prepareResize(RDTextObject& text)
{
    Printer* printer = getReport().getPrinter();
    if (!printer || !printer->isValid())
        return Status::ok; // nothing to measure on: the object keeps its height
    // Measures m_newContent at the object's present width, not the content it still shows, so the
    // height is known before the swap.
    RefPtr<RDTextLayout> layout;
    RETURN_IF_ERROR(layOutText(*m_newContent, printer->getDC(), text.getWidth(), {}, layout));
    const Twips height = layout->getHeightBetween();
    // A difference either way leads to a resize: an object 600 high whose new text needs 400 is
    // brought down to 400.
    if (height == text.getHeight())
        return Status::ok;

    const TwipsRect rect = text.getRect();
    const RDSection* section = text.getSection();
    // The resize follows the guideline only for text tied by its baseline in a section without
    // free-form placement.
    const bool followsGuideline = hangsByBaseline(text) && section && !section->getSectionOptions().freeFormPlacement;
    // Only the bottom edge moves: with top 1000 and a measured height of 240, the new bottom is
    // 1240.
    m_resize = std::make_unique<RDResizeObjectCommand>(
        getReportDocument(), text,
        ResizeRequest{.rect = {rect.left, rect.top, rect.right, rect.top + height},
                      .followGuideline = followsGuideline});
    return m_resize->prepare();
}

// Trades the given content for the shown one, which goes into m_snapshot. A failed write returns
// before the text is touched, and views are told only once the paragraphs have been updated.
Status RDEditTextCommand::swapContent(RDTextObject& text, RDParagraphList& content)
{
    // Nothing is installed until the shown content is kept.
    if (RDParagraphList* shown = text.getContent())
        RETURN_IF_ERROR(m_snapshot.write([&](CSArchive& archive) { return shown->write(archive); }));
    else
        m_snapshot.clear();
    text.setContent(&content);
    const Status status = text.updateParagraphs(true);
    if (succeeded(status))
        announceContent(getReport(), text);
    return status;
}

Status RDEditTextCommand::execute()
{
    RDTextObject* text = getText();
    if (!text || !m_newContent)
        return Status::notSupported;
    const Status swapped = swapContent(*text, *m_newContent);
    // The new content is needed for the first do only: from here on undo and redo read from the
    // snapshot, and another prepare or execute would return notSupported.
    m_newContent.reset();
    // The resize runs whatever the swap returned, and its failure is reported ahead of the swap's.
    const Status resized = m_resize ? m_resize->execute() : Status::ok;
    return failed(resized) ? resized : swapped;
}

Status RDEditTextCommand::swapInSnapshot()
{
    RDTextObject* text = getText();
    RDSection* section = text ? text->getSection() : nullptr;
    if (!section || m_snapshot.isEmpty())
        return Status::notSupported;
    // The stored content is read into a list of its own before swapContent overwrites the
    // snapshot. After an edit from A to B the snapshot holds A; undo shows A and stores B, and
    // redo shows B and stores A. If the read fails, both text and snapshot stay as they were.
    auto content = makeRef<RDParagraphList>();
    RETURN_IF_ERROR(m_snapshot.read([&](CSArchive& archive) { return content->read(archive, *section); }));
    return swapContent(*text, *content);
}

Status RDEditTextCommand::undo()
{
    // A resize that cannot be undone ends the undo here, with the content not yet swapped.
    if (m_resize)
        RETURN_IF_ERROR(m_resize->undo());
    return swapInSnapshot();
}

Status RDEditTextCommand::redo()
{
    if (m_resize)
        RETURN_IF_ERROR(m_resize->redo());
    return swapInSnapshot();
}

// RDInsertTextContentCommand

RDInsertTextContentCommand::RDInsertTextContentCommand(RDReportDocument& document, RDParagraphList& content,
                                                       const RDSection& section, const TwipsRect& rect)
    : RDInsertObjectCommand(document, ObjectCommandText::insertObject, section, rect), m_content(content)
{}

Status RDInsertTextContentCommand::createObject(std::unique_ptr<RDReportObject>& object)
{
    RDSection* section = getTargetSection();
    if (!section)
        return Status::notSupported;
    std::unique_ptr<RDTextObject> text = RDTextObject::createTextObject(*section);
    if (!text)
        return Status::memoryFull;
    RDReportObjectFormat format(text->getObjectFormat());
    // The edit that follows the insertion prepares a resize only for an object that can grow;
    // without this flag the inserted object would not be fitted to its text.
    format.canGrow = true;
    RETURN_IF_ERROR(text->setObjectFormat(format));
    // Handed over only after the format was accepted, so on failure the caller's pointer is left
    // as it was.
    object = std::move(text);
    return Status::ok;
}

Status RDInsertTextContentCommand::execute()
{
    RETURN_IF_ERROR(RDInsertObjectCommand::execute());
    if (RDReportObject* inserted = getInsertedObject()) {
        // The edit is part of the insertion, which cannot be undone: its statuses tell nothing more.
        RDEditTextCommand edit(getReportDocument(), *inserted, RefPtr<RDParagraphList>(&m_content));
        // Prepare has to come first, since it makes the resize that execute then runs. The edit is
        // local, so its snapshot goes away with it at the end of this block.
        ignoreStatus(edit.prepare());
        ignoreStatus(edit.execute());
    }
    return Status::ok;
}

} // namespace zentyr
