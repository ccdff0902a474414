#include "designer/commands/objects/RDInsertFieldCommand.h"

#include "designer/UnboundFields.h"
#include "designer/commands/formulas/FormulaCommands.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/RDObjectListChange.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/FormulaKind.h"
#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/changes/ObjectChanges.h"
#include "model/guidelines/RDGuideline.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/picture/RDBlobFieldObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"

namespace zentyr {
namespace {

/// The heading of a new field stands at the bottom of the last page header section, in a subreport of the last report
/// header section.
RDSection* headingSection(const RDReportDefinition& report)
{
    const RDAreaPair* pair = report.isSubreport() ? report.getReportAreaPair() : report.getPageAreaPair();
    const RDArea* header = pair ? pair->getArea(true) : nullptr;
    return header && header->getSectionCount() > 0 ? header->getSection(header->getSectionCount() - 1) : nullptr;
}

bool hasVerticalGuidelineAt(const RDReportDefinition& report, Twips x)
{
    for (std::size_t index = 0; const RDVerticalGuideline* guideline = report.getVerticalGuideline(index); ++index) {
        if (guideline->getPosition() == x)
            return true;
    }
    return false;
}

} // namespace

// RDInsertFieldCommand

RDInsertFieldCommand::RDInsertFieldCommand(RDReportDocument& document, RDFieldDefinition& field,
                                           const LOGFONTW& logFont, const RDSection& section, const TwipsRect& rect,
                                           bool withHeading, std::uint32_t fontColour)
    : RDInsertObjectCommand(document, ObjectCommandText::insertField, section, rect),
      m_logFont(logFont),
      m_fontColour(fontColour),
      m_withHeading(withHeading)
{
    m_field.set(&field);
    const ValueType type = field.getValueType();
    if (type != ValueType::blob) {
        const RDReportObjectFormat* common = getNewObjectOptions().getCommonFormat(type);
        const HorizontalAlignment alignment = common ? common->horizontalAlignment : HorizontalAlignment::byValueType;
        m_headingAlignment = alignment != HorizontalAlignment::byValueType ? alignment
                             : isNumericType(type)                         ? HorizontalAlignment::right
                                                                           : HorizontalAlignment::left;
    }
}

RDInsertFieldCommand::~RDInsertFieldCommand() = default;

Status RDInsertFieldCommand::prepare()
{
    if (!m_withHeading)
        return Status::ok;
    const RDReportDefinition& report = getReport();
    m_guidelineAt.reset();
    if (!hasVerticalGuidelineAt(report, getRect().left))
        m_guidelineAt = m_headingAlignment == HorizontalAlignment::right ? getRect().right : getRect().left;
    return Status::ok;
}

Status RDInsertFieldCommand::createObject(std::unique_ptr<RDReportObject>& object)
{
    RDSection* section = getTargetSection();
    if (!section || !m_field)
        return Status::notSupported;
    RDReportDefinition& report = getReport();
    RDFieldDefinition& field = *m_field.get();
    const ValueType type = field.getValueType();
    if (type == ValueType::blob) {
        auto blob = std::make_unique<RDBlobFieldObject>(section, &field);
        blob->setPictureData(report.getSampleBlobPicture(field));
        object = std::move(blob);
        nameObject(*object);
        return Status::ok;
    }
    NewObjectOptions& defaults = getNewObjectOptions();
    FontManager* fonts = report.getFontManager();
    FieldObjectStyle style{fonts ? fonts->getFontForLogFont(m_logFont) : nullptr, m_fontColour,
                           defaults.getCommonFormat(type), defaults.getBorderFormat(type),
                           getDefaultFieldFormats().getFormatForValueType(type)};
    if (!style.font || !style.objectFormat || !style.border || !style.fieldFormat)
        return Status::memoryFull;
    RDFieldFormat fieldFormat(*style.fieldFormat);
    if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(&field);
        summary && summary->isPercentageFlagSet())
        fieldFormat.setPercentFormat(true);
    style.fieldFormat = &fieldFormat;
    object = std::make_unique<RDFieldObject>(section, field, style);
    nameObject(*object);
    return Status::ok;
}

void RDInsertFieldCommand::nameObject(RDReportObject& object) const
{
    // A name that another object has taken leaves the new one with a name of its own.
    if (!m_objectName.empty())
        (void)object.setName(m_objectName);
}

Status RDInsertFieldCommand::execute()
{
    RDReportDefinition& report = getReport();
    if (m_guidelineAt)
        report.addVerticalGuideline(*m_guidelineAt);
    const Status status = RDInsertObjectCommand::execute();
    if (failed(status)) {
        removeGuideline();
        return status;
    }
    if (m_withHeading) {
        if (const Status heading = insertHeading(); failed(heading)) {
            // A field whose heading has no place is not inserted either: the report stays as it was.
            ignoreStatus(RDInsertObjectCommand::undo());
            removeGuideline();
            return heading;
        }
        if (RDReportObject* object = getInsertedObject()) {
            RDObjectListChange change(report);
            change.add(*object);
            report.updateViews(ViewHint::objectsWithHeadings, &change);
        }
    }
    // The object uses the field now, and the copy that an undo takes for the redo brings the field along: a hold from
    // here on would only make an undone insertion leave a field in the report that nothing shows.
    m_field.releaseHold();
    return Status::ok;
}

Status RDInsertFieldCommand::insertHeading()
{
    const RDReportObject* object = getInsertedObject();
    RDReportDefinition& report = getReport();
    RDSection* header = headingSection(report);
    if (!object || !header || !(object->isField() || object->kind().code == ObjectKind::blobField))
        return Status::memoryFull;
    FontManager* fonts = report.getFontManager();
    const LogicalFont* font = fonts ? getNewObjectDefaultFont(*fonts, NewObjectFontKind::fieldHeading) : nullptr;
    const Twips height = font && font->metrics().height > 0 ? font->metrics().height : getRect().height();
    const Twips top = std::max<Twips>(header->getHeight() - height, 0);
    m_headingCommand = std::make_unique<RDInsertTextObjectCommand>(
        getReportDocument(), *header, object->getName(), TwipsRect{getRect().left, top, getRect().right, top + height},
        m_field->getHeading(), m_headingAlignment);
    // The field stands; a heading that cannot be made leaves it without one.
    ignoreStatus(m_headingCommand->prepare());
    ignoreStatus(m_headingCommand->execute());
    return Status::ok;
}

void RDInsertFieldCommand::removeGuideline()
{
    if (!m_guidelineAt)
        return;
    RDReportDefinition& report = getReport();
    for (std::size_t index = 0; RDVerticalGuideline* guideline = report.getVerticalGuideline(index); ++index) {
        if (guideline->getPosition() == *m_guidelineAt) {
            report.removeVerticalGuideline(*guideline);
            return;
        }
    }
}

// The heading goes before the field and comes back after it, the reverse of their insertion: in a page header that
// holds both, each then finds the other where it was.
Status RDInsertFieldCommand::undo()
{
    if (m_headingCommand)
        RETURN_IF_ERROR(m_headingCommand->undo());
    RETURN_IF_ERROR(RDInsertObjectCommand::undo());
    removeGuideline();
    return Status::ok;
}

Status RDInsertFieldCommand::redo()
{
    if (m_guidelineAt)
        getReport().addVerticalGuideline(*m_guidelineAt);
    RETURN_IF_ERROR(RDInsertObjectCommand::redo());
    return m_headingCommand ? m_headingCommand->redo() : Status::ok;
}

// RDInsertLinkedFieldCommand

RDInsertLinkedFieldCommand::RDInsertLinkedFieldCommand(RDReportDocument& document, RDFieldDefinition& field,
                                                       const LOGFONTW& logFont, const RDSection& section,
                                                       const TwipsRect& rect, bool withHeading,
                                                       std::unique_ptr<CSCommand> linkedCommand)
    : RDInsertFieldCommand(document, field, logFont, section, rect, withHeading, 0),
      m_linkedCommand(std::move(linkedCommand))
{}

RDInsertLinkedFieldCommand::~RDInsertLinkedFieldCommand() = default;

void RDInsertLinkedFieldCommand::announce() const
{
    getReport().announceChange(ViewHint::runningTotalFieldPlaced);
}

Status RDInsertLinkedFieldCommand::execute()
{
    RETURN_IF_ERROR(RDInsertFieldCommand::execute());
    announce();
    return Status::ok;
}

Status RDInsertLinkedFieldCommand::undo()
{
    RETURN_IF_ERROR(RDInsertFieldCommand::undo());
    if (m_linkedCommand)
        RETURN_IF_ERROR(m_linkedCommand->undo());
    announce();
    return Status::ok;
}

Status RDInsertLinkedFieldCommand::redo()
{
    if (m_linkedCommand)
        RETURN_IF_ERROR(m_linkedCommand->redo());
    RETURN_IF_ERROR(RDInsertFieldCommand::redo());
    announce();
    return Status::ok;
}

// RDInsertFormulaFieldCommand

RDInsertFormulaFieldCommand::RDInsertFormulaFieldCommand(RDReportDocument& document, StringId nameId,
                                                         std::wstring formulaName, ValueType valueType,
                                                         const LOGFONTW& logFont, const RDSection& section,
                                                         const TwipsRect& rect, bool withHeading)
    : ReportCommand(document, nameId),
      m_formulaName(std::move(formulaName)),
      m_valueType(valueType),
      m_logFont(logFont),
      m_sectionIndex(static_cast<std::uint16_t>(indexOfSection(&section))),
      m_rect(rect),
      m_withHeading(withHeading)
{}

RDInsertFormulaFieldCommand::~RDInsertFormulaFieldCommand() = default;

Status RDInsertFormulaFieldCommand::execute()
{
    m_newFormula =
        std::make_unique<RDNamedFormulaCommand>(getReportDocument(), RDNamedFormulaCommand::Kind::create, m_formulaName,
                                                defaultUnboundFormulaText(m_valueType), FormulaSyntax::zentyrScript);
    RETURN_IF_ERROR(m_newFormula->prepare());
    RETURN_IF_ERROR(m_newFormula->execute());
    const Status status = insertObject();
    // An object that cannot be placed takes its new formula with it, so that the failure leaves the report as it was.
    if (failed(status)) {
        m_fieldInsert.reset();
        ignoreStatus(m_newFormula->undo());
        m_newFormula.reset();
    }
    return status;
}

Status RDInsertFormulaFieldCommand::insertObject()
{
    RDFieldDefinition* formula = getReport().getFieldManager()->findFormulaField(m_formulaName);
    const RDSection* section = getSectionAt(m_sectionIndex);
    if (!formula || !section)
        return Status::notSupported;
    // The colour is that of new text objects, as the automation surface has always given its unbound fields.
    const COLORREF colour = getNewObjectOptions().getFontColour(NewObjectFontKind::text);
    m_fieldInsert = std::make_unique<RDInsertFieldCommand>(getReportDocument(), *formula, m_logFont, *section, m_rect,
                                                           m_withHeading, colour);
    m_fieldInsert->setObjectName(m_formulaName);
    RETURN_IF_ERROR(m_fieldInsert->prepare());
    return m_fieldInsert->execute();
}

Status RDInsertFormulaFieldCommand::undo()
{
    if (m_fieldInsert)
        RETURN_IF_ERROR(m_fieldInsert->undo());
    if (m_newFormula)
        RETURN_IF_ERROR(m_newFormula->undo());
    return Status::ok;
}

// The two commands are kept for the redo: a new insertion would give the object a name and a place of its own, where
// the redo must bring back the object that the host saw, with the name that it may have been given since.
Status RDInsertFormulaFieldCommand::redo()
{
    if (!m_newFormula || !m_fieldInsert)
        return execute();
    RETURN_IF_ERROR(m_newFormula->redo());
    return m_fieldInsert->redo();
}

// RDInsertSubreportCommand

namespace {

/// Puts the subreport object into its section. Only "Insert Subreport" runs it, which keeps the history's entry.
class SubreportObjectInsert final : public RDInsertObjectCommand
{
public:
    SubreportObjectInsert(RDReportDocument& document, const RDSection& section, const TwipsRect& rect,
                          std::uint32_t subreportId, const LOGFONTW& logFont, bool onDemand)
        : RDInsertObjectCommand(document, ObjectCommandText::insertSubreport, section, rect),
          m_subreportId(subreportId),
          m_logFont(logFont),
          m_onDemand(onDemand)
    {
        m_logFont.lfHeight = subreportCaptionHeight;
        if (onDemand)
            m_logFont.lfUnderline = 1;
    }

    bool canUndo() const override { return false; }
    bool cannotBeUndone() const override { return false; }

protected:
    Status createObject(std::unique_ptr<RDReportObject>& object) override
    {
        static constexpr COLORREF onDemandColour = 0xFF0000;
        RDSection* section = getTargetSection();
        FontManager* fonts = getReport().getFontManager();
        LogicalFont* font = fonts ? fonts->getFontForLogFont(m_logFont) : nullptr;
        if (!section || !font)
            return reportError(ObjectCommandError::cannotCreateSubreport, Status::memoryFull);
        auto subreport = std::make_unique<RDSubreportObject>(section, font, m_onDemand ? onDemandColour : RGB(0, 0, 0),
                                                             m_subreportId);
        subreport->setOnDemand(m_onDemand);
        subreport->setLinks(std::make_unique<RDSubreportPromptingVarLinkObject>());
        if (!m_onDemand) {
            RDAdornmentType border(subreport->getAdornment());
            border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle =
                LineStyle::singleLine;
            RETURN_IF_ERROR(subreport->setAdornment(border));
        }
        // The frame keeps its size, moved inside the section by its border, and narrowed to the section's width.
        subreport->setRect(getRect());
        const TwipsRect inner = subreport->getRect();
        const TwipsRect outer = subreport->getOuterRect();
        TwipsRect rect = inner.movedBy({inner.left - outer.left, inner.top - outer.top});
        const Twips rightPart = outer.right - inner.right;
        if (section->getWidth() < rect.right + rightPart)
            rect.right = section->getWidth() - rightPart;
        setRect(rect);
        object = std::move(subreport);
        return Status::ok;
    }

private:
    static constexpr LONG subreportCaptionHeight = 240;

    std::uint32_t m_subreportId;
    LOGFONTW m_logFont;
    bool m_onDemand;
};

} // namespace

RDInsertSubreportCommand::RDInsertSubreportCommand(RDReportDocument& document, const RDSection& section,
                                                   const TwipsRect& rect, RDReportDocument& subreportDocument,
                                                   const LOGFONTW& logFont, bool onDemand,
                                                   std::unique_ptr<CSCommand> linkCommand)
    : RDSubreportContentsCommand(document, ObjectCommandText::insertSubreport),
      m_objectInsert(std::make_unique<SubreportObjectInsert>(
          document, section, rect, subreportDocument.getSubdocumentNumber(), logFont, onDemand)),
      m_linkCommand(std::move(linkCommand))
{
    m_subreportDocument = &subreportDocument;
}

RDInsertSubreportCommand::~RDInsertSubreportCommand() = default;

Status RDInsertSubreportCommand::prepare()
{
    ignoreStatus(m_objectInsert->prepare()); // It has nothing to prepare.
    prepareOleObjectClears();
    return Status::ok;
}

Status RDInsertSubreportCommand::execute()
{
    RETURN_IF_ERROR(m_objectInsert->execute());
    if (m_linkCommand) {
        RETURN_IF_ERROR(m_linkCommand->prepare());
        RETURN_IF_ERROR(m_linkCommand->execute());
    }
    return Status::ok;
}

Status RDInsertSubreportCommand::undo()
{
    ignoreStatus(m_oleClears.execute());
    getReportDocument().detachSubdocument(*m_subreportDocument);
    if (m_linkCommand)
        ignoreStatus(m_linkCommand->undo());
    ignoreStatus(m_objectInsert->undo());
    return Status::ok;
}

Status RDInsertSubreportCommand::redo()
{
    ignoreStatus(getReportDocument().reattachSubdocument(*m_subreportDocument));
    ignoreStatus(m_objectInsert->redo());
    if (m_linkCommand)
        ignoreStatus(m_linkCommand->redo());
    ignoreStatus(m_oleClears.undo());
    return Status::ok;
}

} // namespace zentyr
