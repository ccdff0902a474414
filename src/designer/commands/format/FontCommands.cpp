/*
 * Changes the font and colour of report objects, together with the resize that a new font may call
 * for. RDChangeFontCommand merges a partial character format into the object's font, while
 * RDChangeFontFormatCommand swaps complete sets of font options captured when it is built. Both
 * prepare the resize beforehand, run it before the font change, and undo the two in the opposite
 * order. RDChangeFontGroupCommand spreads one change over several objects by making a child
 * command for each.
 */
#include "designer/commands/format/FontCommands.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "designer/commands/text/TextFormatCommands.h"
#include "document/RDReportDocument.h"
#include "formats/object/RDFontColour.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"

namespace zentyr {
namespace {

// The height of one line with the gap to the next: an ascent of 200, a descent of 50 and an
// external leading of 10 give 260.
Twips lineHeightOf(const LogicalFont& font)
{
    const FontMetrics& metrics = font.metrics();
    return metrics.ascent + metrics.descent + metrics.externalLeading;
}

/// Null when the object has no font, or the report no font manager.
LogicalFont* mergedFont(const RDReportObject& object, const CSCharFormat& format)
{
    const RDFontColour* options = object.getFontColour();
    FontManager* fonts = object.getFontManager();
    const LogicalFont* font = options ? options->getFont() : nullptr;
    return font && fonts ? fonts->mergeCharFormat(format, *font) : nullptr;
}

/// The resize that a font with this ascent makes of the object, to the size that it needs: none when the size stays
/// and the object hangs on no guideline by a baseline that would move. A font that keeps the object's size can still
/// move its baseline: an object that hangs on a guideline by it then gets a resize to the same rectangle, rather than
/// hang where its baseline no longer lies. Where guidelines follow their text the guideline moves to the new
/// baseline; where objects are placed freely the object leaves it.
std::unique_ptr<RDResizeObjectCommand> fontResize(RDReportDocument& document, const RDReportObject& object,
                                                  TwipsSize needed, Twips newBaseline)
{
    const RDGuideline* baselineGuideline = object.getBaselineGuideline();
    const Twips oldBaseline = baselineGuideline ? object.getBaseline().value_or(0) : 0;
    // Zero stands for no known baseline. An object without a baseline guideline, or a font with an
    // ascent of zero, therefore never counts as moving: 200 to 240 moves, 0 to 240 does not.
    const bool baselineMoves = oldBaseline != 0 && newBaseline != 0 && newBaseline != oldBaseline;
    if (needed == object.getSize() && !baselineMoves)
        return nullptr;

    const RDSection* section = object.getSection();
    // Without a section the placement rule is unknown, and the guideline is not asked to follow.
    const bool followGuideline = oldBaseline != 0 && section && !section->getSectionOptions().freeFormPlacement;
    return std::make_unique<RDResizeObjectCommand>(document, object,
                                                   ResizeRequest{.rect = TwipsRect::at(object.getPosition(), needed),
                                                                 .endSection = section,
                                                                 .attachGuidelines = true,
                                                                 .placeFlag = true,
                                                                 .followGuideline = followGuideline,
                                                                 .baseline = newBaseline,
                                                                 .oldBaseline = oldBaseline});
}

} // namespace

// RDChangeFontCommand

RDChangeFontCommand::RDChangeFontCommand(RDReportDocument& document, const RDReportObject& object,
                                         const CSCharFormat& newCharFormat, std::uint32_t newColour)
    : RDObjectCommand(document, ObjectCommandText::changeFont, object),
      m_newCharFormat(newCharFormat),
      m_newColour(newColour)
{}

RDChangeFontCommand::~RDChangeFontCommand() = default;

Status RDChangeFontCommand::prepare()
{
    RDReportObject* object = getObject();
    const RDFontColour* options = object ? object->getFontColour() : nullptr;
    if (!options)
        return Status::notSupported;
    // The old colour is noted only when a new one is given, as otherwise the colour is not
    // changed.
    if (m_newColour != noColourGiven)
        m_oldColour = options->colour;
    // An empty mask means that only the colour changes, which needs neither a merged font nor a
    // resize.
    if (m_newCharFormat.mask == 0)
        return Status::ok;
    m_oldCharFormat = options->getCharFormat();
    LogicalFont* font = mergedFont(*object, m_newCharFormat);
    if (!font)
        return Status::memoryFull;

    auto* field = dynamic_cast<RDFieldObject*>(object);
    // A field is measured against the new font; other objects keep their size, so at most their
    // baseline can call for a resize.
    TwipsSize needed = field ? field->fitSizeToFont(*font) : object->getSize();
    if (object->isFieldInCrossTab()) {
        const LogicalFont* oldFont = options->getFont();
        const Twips oldLine = oldFont ? lineHeightOf(*oldFont) : 0;
        const Twips newLine = lineHeightOf(*font);
        // A cell that already holds the larger or equal line stays as it is. With an old line of
        // 240 and a new one of 280, a height of 300 ends here, while a height of 260 goes on to be
        // resized to 280.
        if (newLine >= oldLine && object->getHeight() >= newLine)
            return Status::ok;
        // In a cross-tab the width is kept and only the height follows the font, which replaces
        // the size that the field worked out for itself above.
        needed = {object->getWidth(), newLine};
        // A smaller font gives back no height where the grid needs at least its line, as a row's or column's own
        // label does, which may be as tall as its row.
        if (newLine < oldLine) {
            // Stays 0 when the object sits in no grid, so the cell is then free to shrink.
            std::int32_t required = 0;
            if (const RDReportObject* holder = object->getContainingObject();
                const RDGridObject* grid = holder ? holder->asGrid() : nullptr)
                grid->getObjectSizeLimit(*object, required);
            // With a new line of 200, a limit of 240 leaves the cell alone, while a limit of 180
            // lets it shrink to 200.
            if (required >= newLine)
                return Status::ok;
        }
    }
    m_resize = fontResize(getReportDocument(), *object, needed, font->metrics().ascent);
    return m_resize ? m_resize->prepare() : Status::ok;
}

Status RDChangeFontCommand::execute()
{
    // The grid's layout is kept before the resize, which may disturb it; undo puts it back as its
    // last step.
    if (const RDReportObject* object = getObject())
        m_gridLayout.keep(*object);
    if (m_resize)
        RETURN_IF_ERROR(m_resize->execute());
    const Status status = apply(m_newCharFormat, m_newColour);
    if (failed(status) && m_resize)
        ignoreStatus(m_resize->undo()); // A failure leaves the object as it was.
    return status;
}

Status RDChangeFontCommand::undo()
{
    // The font goes back first and the size second, the reverse of execute. The grid layout
    // follows once the object has its old size again.
    RETURN_IF_ERROR(apply(m_oldCharFormat, m_oldColour));
    RETURN_IF_ERROR(m_resize ? m_resize->undo() : Status::ok);
    if (const RDReportObject* object = getObject())
        m_gridLayout.putBack(getReport(), *object);
    return Status::ok;
}

// Works on a copy of the current options and changes only what is given: an empty mask leaves the
// font and noColourGiven leaves the colour. When the font cannot be merged, the object itself is
// still untouched.
Status RDChangeFontCommand::apply(const CSCharFormat& charFormat, std::uint32_t colour)
{
    RDReportObject* object = getObject();
    const RDFontColour* options = object ? object->getFontColour() : nullptr;
    if (!options)
        return Status::notSupported;
    RDFontColour copy(*options);
    if (charFormat.mask != 0) {
        LogicalFont* font = mergedFont(*object, charFormat);
        if (!font)
            return Status::memoryFull;
        copy.setFont(font);
    }
    if (colour != noColourGiven)
        copy.colour = colour;
    return getReport().setObjectProperty(*object, [&] { return object->setFontColour(copy); });
}

// RDChangeFontFormatCommand

RDChangeFontFormatCommand::RDChangeFontFormatCommand(RDReportDocument& document, const RDReportObject& object,
                                                     const RDFontColour& newFontColour)
    : RDObjectCommand(document, ObjectCommandText::changeFont, object), m_fontColours(document)
{
    // Old and new options are captured together at construction, so execute and undo need no
    // further data from the caller.
    if (const RDFontColour* current = object.getFontColour())
        m_fontColours.capture(*current, newFontColour);
    // Without a font in the new options the baseline keeps its initial value, and prepare makes no
    // resize when that is zero.
    if (const LogicalFont* font = newFontColour.getFont())
        m_newBaseline = font->metrics().ascent;
}

RDChangeFontFormatCommand::~RDChangeFontFormatCommand() = default;

Status RDChangeFontFormatCommand::prepare()
{
    // The swap keeps the field's size; its baseline alone may move.
    const RDReportObject* object = getObject();
    // Subreports are accepted by this command but get no resize here, as only fields go further.
    if (!object || !object->isField() || m_newBaseline == 0)
        return Status::ok;
    m_resize = fontResize(getReportDocument(), *object, object->getSize(), m_newBaseline);
    return m_resize ? m_resize->prepare() : Status::ok;
}

Status RDChangeFontFormatCommand::execute()
{
    if (const RDReportObject* object = getObject())
        m_gridLayout.keep(*object);
    if (m_resize)
        RETURN_IF_ERROR(m_resize->execute());
    // The resize has already been done at this point, so a failure to apply the options has to
    // take it back.
    const Status status = apply(true);
    if (failed(status) && m_resize)
        ignoreStatus(m_resize->undo()); // A failure leaves the object as it was.
    return status;
}

Status RDChangeFontFormatCommand::undo()
{
    RETURN_IF_ERROR(apply(false));
    RETURN_IF_ERROR(m_resize ? m_resize->undo() : Status::ok);
    if (const RDReportObject* object = getObject())
        m_gridLayout.putBack(getReport(), *object);
    return Status::ok;
}

Status RDChangeFontFormatCommand::apply(bool after)
{
    // True restores the captured new options and false the old ones, as a fresh object each time,
    // so the captured data can serve any number of undos and redos.
    const std::unique_ptr<RDFontColour> options = m_fontColours.restore<RDFontColour>(after);
    if (!options)
        return Status::memoryFull;
    RDReportObject* object = getObject();
    if (!object)
        return Status::notSupported;
    // An object of another kind is left as it is, and the command still counts as done.
    if (!object->isField() && !object->isSubreport())
        return Status::ok;
    // The places of the formulas are read from the options in use before these are replaced, and
    // written into the applied ones afterwards. The object is asked for its options again there,
    // because the earlier pointer belongs to the state before the change.
    if (const RDFontColour* current = object->getFontColour())
        m_fontColours.keepFormulaPlaces(*current, after);
    RETURN_IF_ERROR(getReport().setObjectProperty(*object, [&] { return object->setFontColour(*options); }));
    if (const RDFontColour* applied = object->getFontColour())
        m_fontColours.restoreFormulaPlaces(*applied, after);
    return Status::ok;
}

// Builds the complete new options from the object's present ones, so everything not given here is
// carried over. The result is null when the object is neither a field nor a subreport, or when no
// merged font can be had, so callers must test it.
std::unique_ptr<RDChangeFontFormatCommand> makeChangeFontCommand(RDReportDocument& document,
                                                                 const RDReportObject& object,
                                                                 const CSCharFormat& charFormat, std::uint32_t colour,
                                                                 const RDFontColour* formulas)
{
    if (!object.isField() && !object.isSubreport())
        return nullptr;
    const RDFontColour* options = object.getFontColour();
    LogicalFont* font = options ? mergedFont(object, charFormat) : nullptr;
    if (!font)
        return nullptr;
    RDFontColour copy(*options);
    if (formulas)
        copyChangedFormulas(copy, *formulas);
    copy.setFont(font);
    if (colour != noColourGiven)
        copy.colour = colour;
    return std::make_unique<RDChangeFontFormatCommand>(document, object, copy);
}

// Only formulas that the delta marks are taken over; the target keeps its others. If a table has
// two rows and the delta marks the first, the second row's formula stays as it was. Rows without a
// property are skipped.
void copyChangedFormulas(RDFontColour& target, const RDFontColour& delta)
{
    for (const ConditionRow& row : target.getTable().conditions) {
        if (row.property != FormatPropertyId::none && delta.hasOption(row.bit)) {
            target.markOption(row.bit);
            target.conditions().copyFrom(&delta.conditions(), row.property);
        }
    }
}

// RDChangeFontGroupCommand

RDChangeFontGroupCommand::RDChangeFontGroupCommand(RDReportDocument& document, std::vector<RDReportObject*> objects,
                                                   const CSCharFormat& charFormat, std::uint32_t colour)
    : CSDeferredPrepareGroup(&document, ObjectCommandText::changeFont),
      m_charFormat(charFormat),
      m_colour(colour),
      m_objects(std::move(objects))
{}

Status RDChangeFontGroupCommand::prepare()
{
    // The cast holds because the constructor accepts only an RDReportDocument and passes that to
    // the base class.
    auto& document = *static_cast<RDReportDocument*>(getDocument());
    // The list is emptied as it is taken, so preparing the group again would not add the same
    // children twice.
    const std::vector<RDReportObject*> objects = std::exchange(m_objects, {});
    std::vector<std::unique_ptr<CSCommand>> children;
    for (RDReportObject* object : objects) {
        // Fields are tested first, so a field inside a cross-tab is accepted here, while a text
        // object there falls through to the refusal.
        if (object->isField()) {
            children.push_back(std::make_unique<RDChangeFontCommand>(document, *object, m_charFormat, m_colour));
        } else if (object->isText() && !object->isFieldInCrossTab()) {
            children.push_back(std::make_unique<RDTextFontCommand>(document, *object, m_charFormat, m_colour));
        } else {
            // One unsuitable object refuses the whole group. The children are still in the local
            // list at this point, so none has been added.
            return Status::notSupported;
        }
    }
    // The children are only handed over here; this method does not prepare them.
    for (auto& child : children)
        add(std::move(child));
    return Status::ok;
}

} // namespace zentyr
