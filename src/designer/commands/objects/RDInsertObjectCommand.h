// The base of every command that puts a new report object into a section. It fits the rectangle into the section
// (default size, columns, border), grows the section when the object would stick out below it, inserts the object at
// the end of the section and attaches it to the guidelines on its edges. Undo takes the object out again and keeps it
// in its clipboard form, so that every redo pastes the very same object back at the same index. A kind only says how to
// build its object, in `createObject`.
#pragma once

#include "designer/ReportCommand.h"
#include "designer/commands/objects/ObjectGeometry.h"
#include "fields/FieldUse.h"
#include "formats/HorizontalAlignment.h"
#include "framework/ComPtr.h"
#include "model/guidelines/RDEdgePositions.h"
#include "support/drawing/Geometry.h"

#include <objidl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

class CrossTabDescription;
class RDOleItem;
class SectionGrowth;

class RDInsertObjectCommand : public ReportCommand
{
    DECLARE_CLASS(RDInsertObjectCommand, ReportCommand)

public:
    ~RDInsertObjectCommand() override;

    bool canUndo() const override { return true; }
    Status execute() override;
    Status undo() override;
    Status redo() override;

    /// The new object's place, once it has been inserted.
    const RDObjectLocator& getObjectLocator() const { return m_objectLocator; }
    /// The rectangle asked for, and after the first execute the one used.
    const TwipsRect& getRect() const { return m_rect; }

protected:
    RDInsertObjectCommand(RDReportDocument& document, StringId nameId, const RDSection& section, const TwipsRect& rect);
    /// A kind that chooses its section itself names it (`setTargetSection`) before the first execute.
    RDInsertObjectCommand(RDReportDocument& document, StringId nameId, const TwipsRect& rect);

    /// Builds the object, not yet inserted, for the target section.
    virtual Status createObject(std::unique_ptr<RDReportObject>& object) = 0;

    RDSection* getTargetSection() const;
    std::uint16_t getTargetSectionIndex() const { return m_sectionIndex; }
    /// Null: none.
    void setTargetSection(const RDSection* section);
    /// The object that the command inserted, where it stands now.
    RDReportObject* getInsertedObject() const;
    void setRect(const TwipsRect& rect) { m_rect = rect; }
    /// For a kind kept out of page sections (a chart): the target becomes the section that holds it instead of a page
    /// header or footer (`RDChartObject::sectionToHold`), with the object at its top.
    Status keepOutOfPageSections();

private:
    void fitIntoSection(RDReportObject& object, const RDSection& section, TwipsRect& outer);

    std::uint16_t m_sectionIndex;
    RDObjectLocator m_objectLocator;
    TwipsRect m_rect;
    std::unique_ptr<SectionGrowth> m_sectionGrow;
    std::unique_ptr<CSCommand> m_guidelinePlacement;
    RDEdgePositions m_guidelines;
    /// The guidelines that the object hung on once inserted, which the redo hangs it on again, and those alone.
    std::vector<GuidelinePlace> m_places;
    bool m_dataSaved = false;
    ComPtr<IDataObject> m_objectData;
    /// A grid's id, by which the formulas of its groups are named: the grid made again from the copy takes it back.
    std::optional<std::uint8_t> m_gridId;
    /// An OLE object's item number, which the object made again takes back.
    std::optional<std::uint32_t> m_itemNumber;
    /// A chart's or map's definition id, which the object made again takes back.
    std::optional<std::uint16_t> m_analysisId;
    /// The database fields that a grid's copy names by their place among the fields in use, as they stood when it was
    /// taken: the redo holds them while it reads the copy, since the undo let those that only the grid used go.
    std::vector<FieldWatch> m_gridDatabaseFields;
    std::wstring m_repositoryId;
    /// The copy that the redo makes the object from does not hold the repository's version.
    std::uint32_t m_repositoryVersion = 0;
};

/// "Insert Object" from what a drop or the clipboard holds.
class RDInsertDataObjectCommand final : public RDInsertObjectCommand
{
    DECLARE_CLASS(RDInsertDataObjectCommand, RDInsertObjectCommand)

public:
    RDInsertDataObjectCommand(RDReportDocument& document, IDataObject& data, const RDSection& section,
                              const TwipsRect& rect, const RDSection* endSection = nullptr, TwipsPoint end = {});

    Status execute() override;
    Status undo() override;
    Status redo() override;

protected:
    Status createObject(std::unique_ptr<RDReportObject>& object) override;

private:
    /// Notes the fields that the paste made since the field ordinals stood at `firstNew`.
    void noteFieldsMade(std::uint32_t firstNew);

    ComPtr<IDataObject> m_data;
    int m_endSectionIndex = -1;
    TwipsPoint m_end;
    /// What the paste made (the formula of an unbound field pasted into another report, say) goes with the object,
    /// and the redo's paste makes it again.
    std::vector<FieldWatch> m_fieldsMade;
};

/// "Insert Text Object": a field heading, tied to the field object of that name (none when empty).
class RDInsertTextObjectCommand final : public RDInsertObjectCommand
{
    DECLARE_CLASS(RDInsertTextObjectCommand, RDInsertObjectCommand)

public:
    RDInsertTextObjectCommand(RDReportDocument& document, const RDSection& section, std::wstring fieldObjectName,
                              const TwipsRect& rect, std::wstring text, HorizontalAlignment headingAlignment);

protected:
    Status createObject(std::unique_ptr<RDReportObject>& object) override;

private:
    std::wstring m_text;
    HorizontalAlignment m_headingAlignment;
    std::wstring m_fieldObjectName;
};

/// "Insert Line".
struct LineStyleValues
{
    std::uint32_t style = 1;
    Twips width = 20;
    std::uint32_t colour = 0;
    std::uint16_t flag = 0;
};

class RDInsertLineCommand final : public RDInsertObjectCommand
{
    DECLARE_CLASS(RDInsertLineCommand, RDInsertObjectCommand)

public:
    RDInsertLineCommand(RDReportDocument& document, const RDSection& section, const TwipsRect& rect,
                        const RDSection& endSection, TwipsPoint end, const LineStyleValues& style = {});

protected:
    Status createObject(std::unique_ptr<RDReportObject>& object) override;

private:
    std::uint16_t m_endSectionIndex;
    TwipsPoint m_end;
    LineStyleValues m_style;
};

/// "Insert Box".
struct BoxStyleValues
{
    std::uint16_t boxFlag = 1;
    std::uint32_t lineStyle = 1; ///< not handed on: a box is drawn in single lines
    Twips lineWidth = 20;
    std::uint32_t lineColour = 0;
    std::uint32_t fillColour = 0xFFFFFFFF;
    std::uint16_t borderOption = 0;
    std::uint16_t drawingFlag = 0;
};

class RDInsertBoxCommand final : public RDInsertObjectCommand
{
    DECLARE_CLASS(RDInsertBoxCommand, RDInsertObjectCommand)

public:
    RDInsertBoxCommand(RDReportDocument& document, const RDSection& section, const TwipsRect& rect,
                       const RDSection& endSection, TwipsPoint end, const BoxStyleValues& style = {});

protected:
    Status createObject(std::unique_ptr<RDReportObject>& object) override;

private:
    std::uint16_t m_endSectionIndex;
    TwipsPoint m_end;
    BoxStyleValues m_style;
};

/// "Insert Object": an OLE object that shows the document's OLE item, which the command takes.
class RDInsertPictureCommand final : public RDInsertObjectCommand
{
    DECLARE_CLASS(RDInsertPictureCommand, RDInsertObjectCommand)

public:
    RDInsertPictureCommand(RDReportDocument& document, std::unique_ptr<RDOleItem> oleItem, const RDSection& section,
                           const TwipsRect& rect);
    ~RDInsertPictureCommand() override;

protected:
    Status createObject(std::unique_ptr<RDReportObject>& object) override;

private:
    std::unique_ptr<RDOleItem> m_oleItem;
};

/// "Insert Cross-Tab" from a cross-tab description, which the command copies.
class RDInsertCrossTabCommand final : public RDInsertObjectCommand
{
    DECLARE_CLASS(RDInsertCrossTabCommand, RDInsertObjectCommand)

public:
    RDInsertCrossTabCommand(RDReportDocument& document, const CrossTabDescription& description,
                            const RDSection& section, const TwipsRect& rect);
    ~RDInsertCrossTabCommand() override;

    /// Fails with the copy's status when the description could not be copied.
    Status prepare() override { return m_copyStatus; }

protected:
    Status createObject(std::unique_ptr<RDReportObject>& object) override;

private:
    Status m_copyStatus = Status::ok;
    std::unique_ptr<CrossTabDescription> m_description;
};

} // namespace zentyr
