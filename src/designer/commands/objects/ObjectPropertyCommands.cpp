/*
 * Renames a report object, replaces the format of a field object, and cuts an object's tie to the
 * repository. Each operation looks its object up again when it runs and returns notSupported if
 * there is none. The name and format commands take the old state from the object at construction,
 * so they must be built before the change, while the repository id to restore is handed in by the
 * caller.
 */
#include "designer/commands/objects/ObjectPropertyCommands.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "document/RDReportDocument.h"
#include "formats/field/RDFieldFormat.h"
#include "model/RDReportDefinition.h"
#include "model/changes/ObjectChanges.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDFieldHeadingObject.h"

namespace zentyr {

// RDRenameObjectCommand

RDRenameObjectCommand::RDRenameObjectCommand(RDReportDocument& document, const RDReportObject& object,
                                             std::wstring newName)
    : RDObjectCommand(document, ObjectCommandText::changeObjectFormat, object),
      m_newName(std::move(newName)),
      m_oldName(object.getName())
{}

Status RDRenameObjectCommand::rename(const std::wstring& name)
{
    RDReportObject* object = getObject();
    if (!object)
        return Status::notSupported;
    // Looked up before the name changes, while the heading and the object still agree on it. An
    // object that is itself a heading has none to update.
    RDFieldHeadingObject* heading = object->isFieldHeading() ? nullptr : RDFieldHeadingObject::findHeadingOf(*object);
    std::wstring oldName = object->getName();
    // A refused name and an unchanged one both end here as ok, with nothing announced. The
    // comparison reads the name back from the object, so what counts is the name it took, not the
    // one requested.
    if (!object->setName(name) || object->getName() == oldName)
        return Status::ok;
    // The heading names its field object, and follows it.
    if (heading)
        heading->setFieldName(object->getName());
    // Announced after the heading has followed, so that whoever handles the change finds both
    // names already in step.
    RDObjectNameChange change(*object, std::move(oldName));
    getReport().announceChange(ViewHint::objectName, &change);
    return Status::ok;
}

// RDChangeFieldFormatCommand

RDChangeFieldFormatCommand::RDChangeFieldFormatCommand(RDReportDocument& document, const RDReportObject& fieldObject,
                                                       const RDFieldFormat& newFormat)
    : RDObjectCommand(document, ObjectCommandText::changeFieldFormat, fieldObject), m_formats(document)
{
    // An object without field format options leaves m_hasFormat false, and apply() then refuses
    // before it asks for a snapshot that was never captured.
    if (const RDFieldFormat* current = fieldObject.getFieldFormatOptions()) {
        m_formats.capture(*current, newFormat);
        m_hasFormat = true;
    }
}

Status RDChangeFieldFormatCommand::apply(bool after)
{
    auto* object = dynamic_cast<RDFieldObject*>(getObject());
    if (!object || !m_hasFormat)
        return Status::notSupported;
    const std::unique_ptr<RDFieldFormat> format = m_formats.restore<RDFieldFormat>(after);
    if (!format)
        return Status::memoryFull;
    return getReport().setFieldFormat(*object, [&] {
        // The formulas of the format given take back the places among the report's formulas that they had in it.
        m_formats.keepFormulaPlaces(*object->getFieldFormatOptions(), after);
        // On failure this leaves only the lambda, before the formula places are restored, and the
        // status goes back to the report's setFieldFormat().
        RETURN_IF_ERROR(object->setFieldFormat(*format));
        m_formats.restoreFormulaPlaces(*object->getFieldFormatOptions(), after);
        return Status::ok;
    });
}

// RDDisconnectFromRepositoryCommand

RDDisconnectFromRepositoryCommand::RDDisconnectFromRepositoryCommand(RDReportDocument& document,
                                                                     std::wstring repositoryId,
                                                                     const RDReportObject& object)
    : RDObjectCommand(document, ObjectCommandText::disconnectFromRepository, object),
      m_repositoryId(std::move(repositoryId))
{}

Status RDDisconnectFromRepositoryCommand::execute()
{
    RDReportObject* object = getObject();
    if (!object)
        return Status::notSupported;
    // The link is copied, changed and set back whole, so that only the object id is cleared and
    // the rest of the link is still there for the undo.
    RepositoryLink link = object->getRepositoryLink();
    link.objectId.clear();
    object->setRepositoryLink(std::move(link));
    getReport().setModified();
    return Status::ok;
}

Status RDDisconnectFromRepositoryCommand::undo()
{
    RDReportObject* object = getObject();
    if (!object)
        return Status::notSupported;
    RepositoryLink link = object->getRepositoryLink();
    // Only the id is written back, into the link as the object holds it now.
    link.objectId = m_repositoryId;
    object->setRepositoryLink(std::move(link));
    return Status::ok;
}

} // namespace zentyr
