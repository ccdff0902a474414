// "Insert Field": puts a field object for a field definition into a section, with an optional heading at the bottom of
// the page header (of the report header in a subreport). The formula and linked variants make or take the field first.
#pragma once

#include "designer/commands/objects/RDInsertObjectCommand.h"
#include "designer/commands/objects/RDSubreportContentsCommand.h"
#include "designer/commands/formulas/KeptField.h"

#include <windows.h>

#include <optional>

namespace zentyr {

class RDFieldDefinition;
class RDInsertTextObjectCommand;

class RDInsertFieldCommand : public RDInsertObjectCommand
{
    DECLARE_CLASS(RDInsertFieldCommand, RDInsertObjectCommand)

public:
    RDInsertFieldCommand(RDReportDocument& document, RDFieldDefinition& field, const LOGFONTW& logFont,
                         const RDSection& section, const TwipsRect& rect, bool withHeading,
                         std::uint32_t fontColour = 0);
    ~RDInsertFieldCommand() override;

    /// Without a heading there is nothing to prepare.
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

    HorizontalAlignment getHeadingAlignment() const { return m_headingAlignment; }
    /// The name that the new object answers to, in place of one of its own; the heading is tied to it by that name.
    void setObjectName(std::wstring name) { m_objectName = std::move(name); }

protected:
    Status createObject(std::unique_ptr<RDReportObject>& object) override;

private:
    void nameObject(RDReportObject& object) const;
    Status insertHeading();
    void removeGuideline();

    KeptField m_field;
    std::wstring m_objectName;
    LOGFONTW m_logFont;
    std::uint32_t m_fontColour;
    std::unique_ptr<RDInsertTextObjectCommand> m_headingCommand;
    HorizontalAlignment m_headingAlignment = HorizontalAlignment::left;
    bool m_withHeading;
    /// Where prepare found that the heading needs a vertical guideline of its own.
    std::optional<Twips> m_guidelineAt;
};

/// A field insertion that owns a command its maker has already performed, such as the one that made the field.
class RDInsertLinkedFieldCommand final : public RDInsertFieldCommand
{
    DECLARE_CLASS(RDInsertLinkedFieldCommand, RDInsertFieldCommand)

public:
    RDInsertLinkedFieldCommand(RDReportDocument& document, RDFieldDefinition& field, const LOGFONTW& logFont,
                               const RDSection& section, const TwipsRect& rect, bool withHeading,
                               std::unique_ptr<CSCommand> linkedCommand);
    ~RDInsertLinkedFieldCommand() override;

    Status execute() override;
    Status undo() override;
    Status redo() override;

private:
    void announce() const;

    std::unique_ptr<CSCommand> m_linkedCommand;
};

/// The unbound field of the automation surface: a new formula of the value type, and its field object. The first run
/// makes both ("New Formula", then "Insert Field"); undo takes both away and redo brings the same two back.
class RDInsertFormulaFieldCommand final : public ReportCommand
{
    DECLARE_CLASS(RDInsertFormulaFieldCommand, ReportCommand)

public:
    RDInsertFormulaFieldCommand(RDReportDocument& document, StringId nameId, std::wstring formulaName,
                                ValueType valueType, const LOGFONTW& logFont, const RDSection& section,
                                const TwipsRect& rect, bool withHeading);
    ~RDInsertFormulaFieldCommand() override;

    bool canUndo() const override { return true; }
    Status execute() override;
    Status undo() override;
    Status redo() override;

private:
    /// The object of the new formula, placed in its section.
    Status insertObject();

    std::unique_ptr<CSCommand> m_newFormula;
    std::unique_ptr<RDInsertFieldCommand> m_fieldInsert;
    std::wstring m_formulaName;
    ValueType m_valueType;
    LOGFONTW m_logFont;
    std::uint16_t m_sectionIndex;
    TwipsRect m_rect;
    bool m_withHeading;
};

/// "Insert Subreport": the subreport object with its document, and the command that links it, when there is one.
class RDInsertSubreportCommand final : public RDSubreportContentsCommand
{
    DECLARE_CLASS(RDInsertSubreportCommand, RDSubreportContentsCommand)

public:
    RDInsertSubreportCommand(RDReportDocument& document, const RDSection& section, const TwipsRect& rect,
                             RDReportDocument& subreportDocument, const LOGFONTW& logFont, bool onDemand,
                             std::unique_ptr<CSCommand> linkCommand);
    ~RDInsertSubreportCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

private:
    std::unique_ptr<RDInsertObjectCommand> m_objectInsert;
    std::unique_ptr<CSCommand> m_linkCommand;
};

} // namespace zentyr
