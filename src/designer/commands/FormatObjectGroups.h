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

#include "designer/commands/FontCommands.h"
#include "designer/commands/RDFormatDrawingObjectCommand.h"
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

/// The common format and the border of one object: "Change Object Adornment", then "Change Object Format".
class RDFormatObjectCommand : public CSDeferredPrepareGroup
{
    DECLARE_CLASS(RDFormatObjectCommand, CSDeferredPrepareGroup)

public:
    RDFormatObjectCommand(RDReportDocument& document, const RDReportObject& object,
                          const RDReportObjectFormat& formatDelta, const RDAdornmentType& borderDelta,
                          const RDReportPartLink* link);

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
    /// `fontColour` is the whole new font and colour.
    RDFormatFieldObjectCommand(RDReportDocument& document, const RDReportObject& field,
                               const RDReportObjectFormat& formatDelta, const RDAdornmentType& borderDelta,
                               const RDFieldFormat& fieldFormatDelta, const RDFontColour& fontColour,
                               const RDReportPartLink* link);

    bool canUndo() const override { return true; }
};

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
                                const RDFieldFormat& fieldFormatDelta, const CSCharFormat& charFormat,
                                std::uint32_t colour, const RDReportPartLink* link);
    ~RDFormatFieldObjectsCommand() override;

    /// Status::notSupported for a selection with other objects, or with fields of no value class.
    Status prepare() override;

    /// After prepare: the kinds that the field format's change was allowed.
    OptionBits getFieldFormatKinds() const { return m_fieldFormatKinds; }

private:
    std::unique_ptr<RDFieldFormat> m_fieldFormatDelta;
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

} // namespace zentyr
