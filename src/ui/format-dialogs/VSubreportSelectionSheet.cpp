/*
 * Turns what the user changed over a selection containing subreports into one command group.
 * makeCommand() compares the edited state and Font page with the values held from opening, then
 * splits the objects: texts and fields get a single command carrying format, border, font, colour,
 * spacing and link together, while subreports get a font command each and share one format
 * command. A null command with an ok status means there is nothing to apply.
 */
#include "ui/format-dialogs/VSubreportSelectionSheet.h"

#include "designer/commands/format/FontCommands.h"
#include "designer/commands/format/FormatObjectGroups.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "document/RDReportDocument.h"
#include "model/objects/RDReportObject.h"
#include "support/commands/CSCommandGroup.h"
#include "ui/format-dialogs/FormatControls.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/format-pages/VFontFormatPage.h"

#include <algorithm>

namespace zentyr::ui {

VSubreportSelectionSheet::VSubreportSelectionSheet(RDReportDocument& document, std::vector<RDReportObject*> objects,
                                                   HWND parent)
    : VTextPropertySheet(document, std::move(objects), parent)
{}

FormatObjectKind VSubreportSelectionSheet::textKind() const
{
    const bool subreportsOnly = std::ranges::all_of(m_objects, &RDReportObject::isSubreport);
    return subreportsOnly ? FormatObjectKind::subreportsOnly : FormatObjectKind::subreportsAndFields;
}

Status VSubreportSelectionSheet::makeCommand(std::unique_ptr<CSCommand>& command)
{
    command.reset();
    if (!m_state || !m_document)
        return Status::ok;
    const VFormatObjectState& state = *m_state;
    // The state holds the edited side of this comparison, and the commands below take their format
    // and border from it.
    const bool formatChanged =
        changesFormat(*m_workingFormat, *state.format) || changesFormat(*m_workingBorder, *state.border);

    // Only what the user set: the items that the objects do not share stay each one's own.
    CSCharFormat charFormat;
    std::uint32_t colour = noColourGiven;
    std::optional<Twips> spacing;
    if (fontPage().wasInitialised()) {
        const FontPageValues& font = fontPage().values();
        charFormat = font.charFormat;
        charFormat.mask = changedCharItems(m_opened.charFormat, font.charFormat);
        // An empty m_opened.colour differs from any real colour, so picking black (0) then counts
        // as a change, while a page still at mixedColour does not.
        if (font.colour != mixedColour && std::optional<COLORREF>(font.colour) != m_opened.colour)
            colour = font.colour;
        if (font.spacing != mixedSpacing && std::optional<std::int32_t>(font.spacing) != m_opened.spacing)
            spacing = font.spacing;
    }
    const bool fontChanged = charFormat.mask != 0 || colour != noColourGiven;
    const RDReportPartLink* link = state.linkChanged ? state.reportPartLink.get() : nullptr;
    if (!formatChanged && !fontChanged && !spacing && !link)
        return Status::ok;

    std::vector<RDReportObject*> subreports;
    std::vector<RDReportObject*> others;
    for (RDReportObject* object : m_objects)
        (object->isSubreport() ? subreports : others).push_back(object);
    auto group = std::make_unique<CSCommandGroup>(static_cast<CSDoc*>(m_document), ObjectCommandText::formatObject);
    // The texts and fields take the font, colour and spacing as the text sheet gives them; a subreport's caption has
    // no spacing of its own.
    if (!others.empty()) {
        // This sheet shows no paragraph page, so the text options and paragraph values go in with
        // zero masks.
        RDTextObjectOptions options = *state.textOptions;
        options.mask = 0;
        RDParagraphFormat paragraph = RDParagraphFormat::none();
        paragraph.mask = 0;
        group->add(std::make_unique<RDFormatTextObjectsCommand>(*m_document, std::move(others), *state.format, options,
                                                                *state.border, paragraph, charFormat, colour, spacing,
                                                                link));
    }
    for (RDReportObject* subreport : fontChanged ? subreports : std::vector<RDReportObject*>{}) {
        std::unique_ptr<CSCommand> font = makeChangeFontCommand(*m_document, *subreport, charFormat, colour);
        // Returning here drops the local group while command is still null from the reset above,
        // so the caller never receives part of the change.
        if (!font)
            return reportError(Status::notSupported);
        group->add(std::move(font));
    }
    // This moves the list away, so it has to stay after the font loop that reads it.
    if (formatChanged || link)
        group->add(std::make_unique<RDFormatObjectsCommand>(*m_document, std::move(subreports), *state.format,
                                                            *state.border, link));
    command = std::move(group);
    return Status::ok;
}

} // namespace zentyr::ui
