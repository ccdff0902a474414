#include "designer/links/RDSubreportLinkCommand.h"

#include "designer/commands/ParameterCommands.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "parameters/links/RDPromptingVarLinkObject.h"

namespace zentyr {
namespace {

/// A field of `fields` by the name that getName gives; null for an empty name or one that is not there.
RDFieldDefinition* fieldNamed(RDFieldManager& fields, const std::wstring& name)
{
    RDFieldDefinition* field = nullptr;
    if (name.empty() || failed(fields.findFieldByName(name, field)))
        return nullptr;
    return field;
}

/// The field of that name, or else the one that its kept record makes again; null when neither gives one.
RDFieldDefinition* fieldNamedOrKept(RDReportDefinition& report, const std::wstring& name, HeapSnapshot& kept)
{
    if (RDFieldDefinition* field = fieldNamed(*report.getFieldManager(), name))
        return field;
    RDFieldDefinition* rebuilt = nullptr;
    if (name.empty() || kept.empty() ||
        failed(loadSnapshot(kept, [&](CSArchive& archive) { return readSectionedField(archive, report, rebuilt); })))
        return nullptr;
    return rebuilt;
}

} // namespace

RDSubreportLinkCommand::RDSubreportLinkCommand(RDReportDocument& document,
                                               const RDPromptingVarFieldDefinition& parameter,
                                               const RDFieldDefinition& mainField, const RDFieldDefinition* selectField,
                                               RDReportDocument& subreport, std::unique_ptr<RDEditFormulaCommand> edit1,
                                               std::unique_ptr<RDEditFormulaCommand> edit2)
    : ReportCommand(document, SubreportLinkCommandText::changeSubreportLink),
      m_subreport(&subreport),
      m_parameter(parameter.getStoredName()),
      m_main(mainField.getName()),
      m_select(selectField ? selectField->getName() : std::wstring()),
      m_edits{std::move(edit1), std::move(edit2)}
{
    keepFields(&mainField, selectField, m_kept);
}

void RDSubreportLinkCommand::keepFields(const RDFieldDefinition* main, const RDFieldDefinition* select,
                                        KeptFields& kept) const
{
    kept = {};
    const RDReportDefinition* subreport = m_subreport ? m_subreport->getReportDefinition() : nullptr;
    // A record that cannot be kept leaves the field to be found by its name alone.
    if (main)
        (void)saveSnapshot([&](CSArchive& archive) { return writeSectionedField(archive, getReport(), *main); },
                           kept.main);
    if (select && subreport)
        (void)saveSnapshot([&](CSArchive& archive) { return writeSectionedField(archive, *subreport, *select); },
                           kept.select);
}

RDSubreportLinkCommand::RDSubreportLinkCommand(RDReportDocument& document, RDSubreportObject& object,
                                               const RDPromptingVarFieldDefinition& parameter)
    : ReportCommand(document, SubreportLinkCommandText::changeSubreportLink),
      m_subreport(object.getSubreportDocument()),
      m_parameter(parameter.getStoredName())
{}

RDSubreportLinkCommand::~RDSubreportLinkCommand() = default;

SubreportRole* RDSubreportLinkCommand::findObject() const
{
    return m_subreport ? getReport().findSubreportObject(*m_subreport) : nullptr;
}

Status RDSubreportLinkCommand::resolve(SubreportRole*& object, RDPromptingVarFieldDefinition*& parameter) const
{
    object = findObject();
    RDReportDefinition* subreport = m_subreport ? m_subreport->getReportDefinition() : nullptr;
    RDFieldManager* fields = subreport ? subreport->getFieldManager() : nullptr;
    parameter = fields ? fields->findPromptingVarField(m_parameter) : nullptr;
    return object && parameter ? Status::ok : Status::notSupported;
}

Status RDSubreportLinkCommand::prepare()
{
    SubreportRole* object = nullptr;
    RDPromptingVarFieldDefinition* parameter = nullptr;
    RETURN_IF_ERROR(resolve(object, parameter));
    if (m_main && !fieldNamed(*getReport().getFieldManager(), *m_main))
        return Status::notSupported;
    if (!m_select.empty() && !fieldNamed(*m_subreport->getReportDefinition()->getFieldManager(), m_select))
        return Status::notSupported;
    return Status::ok;
}

Status RDSubreportLinkCommand::setLink(const Link& link, KeptFields& kept)
{
    SubreportRole* object = nullptr;
    RDPromptingVarFieldDefinition* parameter = nullptr;
    RETURN_IF_ERROR(resolve(object, parameter));
    SubreportLinkRequest request{parameter, nullptr, nullptr, link.place};
    if (link.main) {
        request.mainReportField = fieldNamedOrKept(getReport(), *link.main, kept.main);
        request.subreportField = fieldNamedOrKept(*m_subreport->getReportDefinition(), link.select, kept.select);
        if (!request.mainReportField || (!link.select.empty() && !request.subreportField))
            return Status::notSupported;
    }
    RETURN_IF_ERROR(getReport().setSubreportLink(*object, request));
    getReport().setModified();
    return Status::ok;
}

Status RDSubreportLinkCommand::execute()
{
    if (m_parameterRemoval) {
        RETURN_IF_ERROR(m_parameterRemoval->undo());
        m_parameterRemoval.reset();
    }
    SubreportRole* object = nullptr;
    RDPromptingVarFieldDefinition* parameter = nullptr;
    RETURN_IF_ERROR(resolve(object, parameter));
    // What the object had for the parameter, for undo.
    m_previous = {};
    m_previousKept = {};
    const RDPromptingVarLinkObject* links = object->getLinks();
    if (const RDPromptingVarLinkItem* item = links ? links->findByParameter(*parameter) : nullptr;
        item && item->getMainField()) {
        m_previous.main = item->getMainField()->getName();
        if (item->getSelectField())
            m_previous.select = item->getSelectField()->getName();
        m_previous.place = static_cast<std::ptrdiff_t>(links->indexOf(*item));
        keepFields(item->getMainField(), item->getSelectField(), m_previousKept);
    }
    RETURN_IF_ERROR(setLink({m_main, m_select}, m_kept));
    for (std::size_t done = 0; done < std::size(m_edits); ++done) {
        if (!m_edits[done])
            continue;
        Status status = m_edits[done]->prepare();
        if (succeeded(status))
            status = m_edits[done]->execute();
        if (failed(status)) {
            // The command runs whole or not at all.
            while (done-- > 0)
                if (m_edits[done])
                    (void)m_edits[done]->undo();
            (void)setLink(m_previous, m_previousKept);
            return status;
        }
    }
    return Status::ok;
}

Status RDSubreportLinkCommand::undo()
{
    for (std::size_t index = std::size(m_edits); index-- > 0;)
        if (m_edits[index])
            RETURN_IF_ERROR(m_edits[index]->undo());
    RETURN_IF_ERROR(setLink(m_previous, m_previousKept));
    if (!m_ownsParameter || !m_subreport)
        return Status::ok;
    auto removal = std::make_unique<RDDeleteParameterCommand>(*m_subreport, m_parameter);
    RETURN_IF_ERROR(removal->prepare());
    RETURN_IF_ERROR(removal->execute());
    m_parameterRemoval = std::move(removal);
    return Status::ok;
}

} // namespace zentyr
