/*
 * Changes the look of one text object's characters, paragraphs and options, and can take the
 * change back. prepare writes the object's paragraphs into a snapshot, execute changes the live
 * object, and undo reads the snapshot into a new paragraph list and installs it. prepare therefore
 * has to succeed before execute, or there is nothing to go back to. The text sheet's command also
 * drives two sub-commands, object format and then border, before it applies the text formats; it
 * undoes them in reverse order, and rolls back by itself when a step fails part-way.
 */
#include "designer/commands/text/TextFormatCommands.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/ObjectLookCommands.h"
#include "designer/commands/objects/RDChangeAdornmentCommand.h"
#include "document/RDReportDocument.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/changes/ObjectChanges.h"
#include "model/objects/RDReportPartLink.h"
#include "model/objects/text/RDParagraphList.h"
#include "model/objects/text/RDTextObject.h"
#include "support/changes/CSOwnedChangeData.h"
#include "support/com/CSProxy.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

// The marker noColourGiven becomes nullopt, so that setCharFormat is given no colour instead of
// the marker as if it were a COLORREF.
std::optional<COLORREF> givenColour(std::uint32_t colour)
{
    return colour == noColourGiven ? std::nullopt : std::optional<COLORREF>(colour);
}

void announceContent(RDReportDefinition& report, RDTextObject& text)
{
    CSOwnedChangeData change(text);
    report.updateViews(ViewHint::objectContent, &change);
}

} // namespace

// RDTextSnapshotCommand

RDTextSnapshotCommand::RDTextSnapshotCommand(RDReportDocument& document, StringId nameId, const RDReportObject& text)
    : RDObjectCommand(document, nameId, text)
{}

RDTextObject* RDTextSnapshotCommand::getText() const
{
    // The cast gives null for an object of another type as well as for no object, so a caller has
    // to test the result or know that prepare succeeded.
    return dynamic_cast<RDTextObject*>(getObject());
}

Status RDTextSnapshotCommand::prepare()
{
    const RDTextObject* text = getText();
    if (!text || !text->getContent())
        return Status::notSupported;
    return m_snapshot.write([&](CSArchive& archive) { return text->getContent()->write(archive); });
}

Status RDTextSnapshotCommand::restoreSnapshot()
{
    RDTextObject* text = getText();
    if (!text || !text->getSection() || m_snapshot.isEmpty())
        return Status::notSupported;
    // The bytes are read into a fresh list, which the object gets only after the whole read has
    // succeeded; a failed read leaves its present content in place.
    auto content = makeRef<RDParagraphList>();
    RETURN_IF_ERROR(m_snapshot.read([&](CSArchive& archive) { return content->read(archive, *text->getSection()); }));
    text->setContent(content.get());
    RETURN_IF_ERROR(text->updateParagraphs(true));
    announceContent(getReport(), *text);
    return Status::ok;
}

Status RDTextSnapshotCommand::undo()
{
    return restoreSnapshot();
}

// RDTextFontCommand

RDTextFontCommand::RDTextFontCommand(RDReportDocument& document, const RDReportObject& text,
                                     const CSCharFormat& charFormat, std::uint32_t colour)
    : RDTextSnapshotCommand(document, ObjectCommandText::changeFont, text), m_charFormat(charFormat), m_colour(colour)
{}

Status RDTextFontCommand::prepare()
{
    // The base call comes first: it keeps the content unchanged by the merge, and it fails without
    // a text object, which is why getText() is used unchecked below.
    RETURN_IF_ERROR(RDTextSnapshotCommand::prepare());
    // Items that the request leaves unset are given only where every element already agrees on them.
    const CharacterStyle common = getText()->getCommonCharFormat();
    CSCharFormat merged = common.format;
    // The request goes over the common format, so a requested item wins: where all text is bold
    // (700) and the request sets weight 400, the result is 400.
    merged.mergeFrom(m_charFormat);
    m_charFormat = merged;
    // The request has no spacing of its own, so execute passes on the one from the common style.
    m_spacing = common.spacing;
    return Status::ok;
}

Status RDTextFontCommand::execute()
{
    RDTextObject* text = getText();
    if (!text)
        return Status::notSupported;
    RETURN_IF_ERROR(text->setCharFormat({m_charFormat, givenColour(m_colour), m_spacing}, true));
    announceContent(getReport(), *text);
    getReport().setModified();
    return Status::ok;
}

// RDTextAlignmentCommand

RDTextAlignmentCommand::RDTextAlignmentCommand(RDReportDocument& document, const RDReportObject& text,
                                               HorizontalAlignment alignment)
    : RDTextSnapshotCommand(document, ObjectCommandText::alignment, text), m_alignment(alignment)
{}

Status RDTextAlignmentCommand::execute()
{
    RDTextObject* text = getText();
    if (!text)
        return Status::notSupported;
    return getReport().setTextAlignment(*text, [&] { return text->setHorAlignment(m_alignment); });
}

// RDTextFormatCommand

RDTextFormatCommand::RDTextFormatCommand(RDReportDocument& document, const RDReportObject& text,
                                         const TextFormatChange& change)
    : RDTextSnapshotCommand(document, ObjectCommandText::formatObject, text),
      m_charFormat(change.charFormat),
      m_colour(change.colour),
      m_spacing(change.spacing),
      m_paragraphFormat(change.paragraphFormat)
{
    // The present format is the base and only the marked changes go over it, so the sub-command
    // receives a complete format.
    RDReportObjectFormat format(text.getObjectFormat());
    format.copyChangedFrom(change.objectFormat);
    m_objectFormatCommand = std::make_unique<RDChangeObjectFormatCommand>(document, text, format);
    if (const auto* textObject = dynamic_cast<const RDTextObject*>(&text))
        m_oldOptions = textObject->getOptions();
    // Starting from the old options keeps those that the change does not mark. The old ones are
    // held separately because the snapshot covers only the paragraphs.
    m_newOptions = m_oldOptions;
    m_newOptions.merge(change.options);
    m_adornmentCommand = std::make_unique<RDChangeAdornmentCommand>(document, text, change.border);
    if (change.reportPartLink)
        m_newReportPartLink = std::make_unique<RDReportPartLink>(*change.reportPartLink, nullptr);
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
RDTextFormatCommand::~RDTextFormatCommand() = default;

// The sub-commands are not prepared here. applyForwards prepares each directly before executing
// it, so the border command is prepared on an object that already has its new format.
Status RDTextFormatCommand::prepare()
{
    RETURN_IF_ERROR(RDTextSnapshotCommand::prepare());
    return m_objectFormatCommand && m_adornmentCommand ? Status::ok : Status::memoryFull;
}

Status RDTextFormatCommand::execute()
{
    return applyForwards(false);
}

Status RDTextFormatCommand::undo()
{
    // The content has to come back before applyTextFormats(true), which restores only the options
    // and relies on characters and paragraphs being right already.
    RETURN_IF_ERROR(restoreSnapshot());
    RETURN_IF_ERROR(m_adornmentCommand->undo());
    RETURN_IF_ERROR(m_objectFormatCommand->undo());
    RETURN_IF_ERROR(applyTextFormats(true));
    restoreOwnHyperlinkRecord();
    return Status::ok;
}

Status RDTextFormatCommand::redo()
{
    return applyForwards(true);
}

Status RDTextFormatCommand::applyForwards(bool again)
{
    // Redo does not prepare again; it relies on the sub-commands having been prepared and executed
    // by the first run.
    const auto run = [again](CSCommand& command) {
        if (again)
            return command.redo();
        RETURN_IF_ERROR(command.prepare());
        return command.execute();
    };
    // Each flag is set only once its sub-command has succeeded. If the border fails, formatDone is
    // true and borderDone false, so takeBack undoes the object format alone; if the text formats
    // fail, it undoes both.
    bool formatDone = false;
    bool borderDone = false;
    Status status = run(*m_objectFormatCommand);
    if (succeeded(status)) {
        formatDone = true;
        status = run(*m_adornmentCommand);
    }
    if (succeeded(status)) {
        borderDone = true;
        status = applyTextFormats(false);
    }
    if (failed(status)) {
        // The caller gets the status of the step that failed; failures while taking back are
        // ignored so that they cannot replace it.
        takeBack(formatDone, borderDone);
        return status;
    }
    // Reached only after all three steps, so a change that was taken back does not get here.
    restoreHyperlinkRecord(m_newReportPartLink.get());
    return Status::ok;
}

void RDTextFormatCommand::takeBack(bool formatDone, bool borderDone)
{
    // A font or memory that could not be had part-way leaves some elements changed: the kept content brings back the
    // characters and paragraphs, and the sub-commands their own parts.
    ignoreStatus(restoreSnapshot());
    if (borderDone)
        ignoreStatus(m_adornmentCommand->undo());
    if (formatDone)
        ignoreStatus(m_objectFormatCommand->undo());
    if (RDTextObject* text = getText()) {
        text->setOptions(m_oldOptions);
        ignoreStatus(text->updateParagraphs(true));
    }
}

Status RDTextFormatCommand::applyTextFormats(bool backwards)
{
    RDTextObject* text = getText();
    if (!text || !text->getSection())
        return Status::notSupported;
    if (backwards) {
        // The content read back has brought the characters and paragraphs back already.
        text->setOptions(m_oldOptions);
    } else {
        RETURN_IF_ERROR(text->setCharFormat({m_charFormat, givenColour(m_colour), m_spacing}, false));
        text->setParagraphFormatAll(m_paragraphFormat, false);
        text->setOptions(m_newOptions);
    }
    // Runs once, after characters, paragraphs and options are in place. The rectangle for the
    // views is read afterwards, so it reflects the updated paragraphs.
    RETURN_IF_ERROR(text->updateParagraphs(true));
    RDReportDefinition& report = getReport();
    RDObjectRectChange change(*text, *text->getSection(), text->getOuterRect(), true, text->isLayoutVariable());
    report.setModified();
    report.updateViews(ViewHint::objectRect, &change);
    // A font object that a host still holds shows the font from before.
    if (CSProxy* proxy = text->existingProxy())
        proxy->letGoOfFontObject();
    return Status::ok;
}

} // namespace zentyr
