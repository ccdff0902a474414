// "Format Object" as the format sheets hand it over: what the user changed, as deltas whose changed-option masks mark
// exactly the options touched, turned into one chain of child commands an object. Groups for a selection make their
// children in prepare, after the sheet has closed, so that each child captures its object as the history finds it.
//
//     RDReportObjectFormat format;          // nothing marked changed
//     format.setOptionMask(ObjectOption::canGrow);
//     format.canGrow = true;
//     RDAdornmentType border;
//     border.setOptionMask(0);
//     document.doCommand(std::make_unique<RDFormatObjectsCommand>(document, objects, format, border, nullptr));
#pragma once

#include "designer/commands/format/FontCommands.h"
#include "designer/commands/format/RDFormatDrawingObjectCommand.h"
#include "designer/commands/objects/ObjectLookCommands.h"
#include "designer/commands/text/TextFormatCommands.h"
#include "formats/FormatTable.h"
#include "support/commands/CSCommandGroup.h"

#include <memory>
#include <vector>

namespace zentyr {

class RDAdornmentType;
class RDFieldFormat;
class RDFontColour;
class RDReportDocument;
class RDReportObject;
class RDReportObjectFormat;
class RDReportPartLink;

/// An object format that is to be taken whole, in place of a delta over the object's own.
struct WholeObjectFormat
{
    const RDReportObjectFormat& format;
};

/// The common format and the border of one object: "Change Object Adornment", then "Change Object Format".
class RDFormatObjectCommand : public CSDeferredPrepareGroup
{
    DECLARE_CLASS(RDFormatObjectCommand, CSDeferredPrepareGroup)

public:
    RDFormatObjectCommand(RDReportDocument& document, const RDReportObject& object,
                          const RDReportObjectFormat& formatDelta, const RDAdornmentType& borderDelta,
                          const RDReportPartLink* link);
    RDFormatObjectCommand(RDReportDocument& document, const RDReportObject& object, WholeObjectFormat newFormat,
                          const RDAdornmentType& borderDelta, const RDReportPartLink* link);

    bool canUndo() const override { return true; }
    /// Status::memoryFull when a child could not be made.
    Status prepare() override;
};

/// The base of the groups for a selection: the objects, and the common format's and border's deltas, which prepare
/// hands to the children it makes and then drops.
class RDFormatSelectionGroup : public CSDeferredPrepareGroup
{
    DECLARE_CLASS(RDFormatSelectionGroup, CSDeferredPrepareGroup)

public:
    ~RDFormatSelectionGroup() override;

    bool canUndo() const override { return true; }

protected:
    RDFormatSelectionGroup(RDReportDocument& document, std::vector<RDReportObject*> objects,
                           const RDReportObjectFormat& formatDelta, const RDAdornmentType& borderDelta);

    RDReportDocument& getReportDocument() const;
    bool hasDeltas() const { return m_formatDelta && m_borderDelta; }
    /// Adopts the children and drops the deltas.
    void takeChildren(std::vector<std::unique_ptr<CSCommand>> children);

    std::vector<RDReportObject*> m_objects;
    std::unique_ptr<RDReportObjectFormat> m_formatDelta;
    std::unique_ptr<RDAdornmentType> m_borderDelta;
};

/// The same for each object of a selection.
class RDFormatObjectsCommand final : public RDFormatSelectionGroup
{
    DECLARE_CLASS(RDFormatObjectsCommand, RDFormatSelectionGroup)

public:
    RDFormatObjectsCommand(RDReportDocument& document, std::vector<RDReportObject*> objects,
                           const RDReportObjectFormat& formatDelta, const RDAdornmentType& borderDelta,
                           const RDReportPartLink* link);
    ~RDFormatObjectsCommand() override;

    /// Makes the children and drops the deltas: a second prepare is Status::notSupported.
    Status prepare() override;

private:
    std::unique_ptr<RDReportPartLink> m_link;
};

/// One field object from the field sheet: "Change Field Format", "Change Font", then its common format and border.
class RDFormatFieldObjectCommand final : public CSDeferredPrepareGroup
{
    DECLARE_CLASS(RDFormatFieldObjectCommand, CSDeferredPrepareGroup)

public:
    /// The font delta gives its font and colour whatever its mask says, and its marked condition formulas.
    RDFormatFieldObjectCommand(RDReportDocument& document, const RDReportObject& field,
                               const RDReportObjectFormat& formatDelta, const RDAdornmentType& borderDelta,
                               const RDFieldFormat& fieldFormatDelta, const RDFontColour& fontDelta,
                               const RDReportPartLink* link);

    bool canUndo() const override { return true; }
};

/// For a hyperlink to the website or the e-mail address that the field shows: the formula that gives the address
/// from the field's value, made or brought up to date in `format`. Other kinds of hyperlink leave it alone.
void buildHyperlinkFormula(RDReportObjectFormat& format, const RDReportObject& field);

/// What the field sheet may change of a selection, by the kinds of value that its fields show.
enum class FieldValueClass { number, string, date, time, dateTime, boolean, mixed, unsupported, notAField };

FieldValueClass valueClassOf(const RDReportObject& object);
/// The first object that decides: a non-field at once, an unsupported field at once, and a second class makes mixed.
FieldValueClass valueClassOf(const std::vector<RDReportObject*>& objects);
/// The kinds of the field format that a selection of that class may change.
OptionBits fieldFormatKindsOf(FieldValueClass valueClass);

/// Several field objects from the field sheet.
class RDFormatFieldObjectsCommand final : public RDFormatSelectionGroup
{
    DECLARE_CLASS(RDFormatFieldObjectsCommand, RDFormatSelectionGroup)

public:
    RDFormatFieldObjectsCommand(RDReportDocument& document, std::vector<RDReportObject*> objects,
                                const RDReportObjectFormat& formatDelta, const RDAdornmentType& borderDelta,
                                const RDFieldFormat& fieldFormatDelta, const RDFontColour& fontDelta,
                                const CSCharFormat& charFormat, std::uint32_t colour, const RDReportPartLink* link);
    ~RDFormatFieldObjectsCommand() override;

    /// Status::notSupported for a selection with other objects, or with fields of no value class.
    Status prepare() override;

    /// After prepare: the kinds that the field format's change was allowed.
    OptionBits getFieldFormatKinds() const { return m_fieldFormatKinds; }

private:
    std::unique_ptr<RDFieldFormat> m_fieldFormatDelta;
    std::unique_ptr<RDFontColour> m_fontDelta;
    CSCharFormat m_charFormat;
    std::uint32_t m_colour;
    std::unique_ptr<RDReportPartLink> m_link;
    OptionBits m_fieldFormatKinds = 0;
};

/// Several lines and boxes; other objects are passed over.
class RDFormatDrawingObjectsCommand final : public RDFormatSelectionGroup
{
    DECLARE_CLASS(RDFormatDrawingObjectsCommand, RDFormatSelectionGroup)

public:
    RDFormatDrawingObjectsCommand(RDReportDocument& document, std::vector<RDReportObject*> objects,
                                  const RDReportObjectFormat& formatDelta, const RDAdornmentType& borderDelta,
                                  DrawingOption extendToBottom, DrawingOption closeBorder);
    ~RDFormatDrawingObjectsCommand() override;

    Status prepare() override;

private:
    DrawingOption m_extendToBottom;
    DrawingOption m_closeBorder;
};

/// Several text and field objects from the text sheet. The masks of the options and the paragraph format say what
/// changes; a colour of noColourGiven and a spacing of nothing change nothing.
class RDFormatTextObjectsCommand final : public RDFormatSelectionGroup
{
    DECLARE_CLASS(RDFormatTextObjectsCommand, RDFormatSelectionGroup)

public:
    RDFormatTextObjectsCommand(RDReportDocument& document, std::vector<RDReportObject*> objects,
                               const RDReportObjectFormat& formatDelta, const RDTextObjectOptions& textOptions,
                               const RDAdornmentType& borderDelta, const RDParagraphFormat& paragraph,
                               const CSCharFormat& charFormat, std::uint32_t colour, std::optional<Twips> spacing,
                               const RDReportPartLink* link);
    ~RDFormatTextObjectsCommand() override;

    /// Status::memoryFull for an object that is neither a text nor a field.
    Status prepare() override;

private:
    std::unique_ptr<CSCommand> makeFieldChild(const RDReportObject& field);

    CSCharFormat m_charFormat;
    std::uint32_t m_colour;
    std::optional<Twips> m_spacing;
    RDParagraphFormat m_paragraph;
    RDTextObjectOptions m_textOptions;
    std::unique_ptr<RDReportPartLink> m_link;
};

/// One picture object: its common format and border, then its cropping and scale.
class RDFormatPictureObjectCommand final : public CSDeferredPrepareGroup
{
    DECLARE_CLASS(RDFormatPictureObjectCommand, CSDeferredPrepareGroup)

public:
    RDFormatPictureObjectCommand(RDReportDocument& document, const RDReportObject& picture,
                                 const RDReportObjectFormat& formatDelta, const RDAdornmentType& borderDelta,
                                 const PictureFormat& pictureFormat, const RDReportPartLink* link);

    bool canUndo() const override { return true; }
    Status prepare() override;
};

/// One object's common format and border, then its font: a text's through its content, any other's as a whole new
/// font and colour.
class RDFormatObjectWithFontCommand final : public RDFormatObjectCommand
{
    DECLARE_CLASS(RDFormatObjectWithFontCommand, RDFormatObjectCommand)

public:
    RDFormatObjectWithFontCommand(RDReportDocument& document, const RDReportObject& object,
                                  const RDReportObjectFormat& formatDelta, const RDAdornmentType& borderDelta,
                                  const CSCharFormat& charFormat, std::uint32_t colour, const RDFontColour& fontDelta);
    ~RDFormatObjectWithFontCommand() override;

    /// Makes the font's command: Status::memoryFull when the object has no font to change.
    Status prepare() override;

private:
    std::unique_ptr<RDFontColour> m_fontCopy;
    CSCharFormat m_charFormat;
    std::uint32_t m_colour;
    const RDReportObject* m_object;
};

/// The same for each object of a selection, from the subreport sheet.
class RDFormatObjectsWithFontCommand final : public RDFormatSelectionGroup
{
    DECLARE_CLASS(RDFormatObjectsWithFontCommand, RDFormatSelectionGroup)

public:
    RDFormatObjectsWithFontCommand(RDReportDocument& document, std::vector<RDReportObject*> objects,
                                   const RDReportObjectFormat& formatDelta, const RDAdornmentType& borderDelta,
                                   const CSCharFormat& charFormat, std::uint32_t colour, const RDFontColour& fontDelta);
    ~RDFormatObjectsWithFontCommand() override;

    Status prepare() override;

private:
    CSCharFormat m_charFormat;
    std::uint32_t m_colour;
    std::unique_ptr<RDFontColour> m_fontDelta;
};

} // namespace zentyr
