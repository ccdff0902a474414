/*
 * Puts the host's project and its environment into the property bag of the shared query-engine
 * session. Both setters end in one helper that finds the property by name, makes it when it is
 * absent and then sets its value. A project is first asked for its environment, which is published
 * too, but only the status of publishing the project itself is returned.
 */
#include "database/environment/EnvironmentProject.h"

#include "database/DBDatabaseDefinition.h"
#include "database/engine/EngineErrors.h"
#include "database/environment/HostSlots.h"
#include "framework/Variant.h"
#include "interfaces/QueryEngine.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

namespace {

/// What the properties are to the engine: an object, not saved with a report.
constexpr QEValueType publishedKind = QEValueType::object;
constexpr std::uint32_t publishedOptions = QEPropertyOption::transient;

Status publish(const wchar_t* name, IUnknown* object)
{
    ComPtr<IQueryEngine> engine;
    RETURN_IF_ERROR(DBDatabaseDefinition::getQueryEngineSession(engine));
    IQEProperties* properties = engine ? engine->properties() : nullptr;
    if (!properties)
        return reportError(Status::notSupported);
    IQEProperty* property = properties->find(name);
    if (!property) {
        ComPtr<IQEProperty> made;
        RETURN_IF_ERROR(getComErrorDescription(engine->createProperty(made.put())));
        RETURN_IF_ERROR(getComErrorDescription(made->setName(name)));
        made->setValueType(publishedKind);
        made->setOptions(publishedOptions);
        RETURN_IF_ERROR(getComErrorDescription(properties->add(made.get())));
        // The value goes to the property that the bag gives for the name, not to the local object
        // just added.
        property = properties->find(name);
        if (!property)
            return reportError(Status::notSupported);
    }
    // A null object leaves the VARIANT empty, so the property stays but loses its value. The
    // pointer is only borrowed: no reference is added, hence no VariantClear.
    VARIANT value;
    VariantInit(&value);
    if (object) {
        value.vt = VT_UNKNOWN;
        value.punkVal = object;
    }
    return getComErrorDescription(property->setValue(value));
}

} // namespace

Status setEnvironmentProject(IUnknown* project)
{
    ComPtr<IUnknown> answered;
    if (project && SUCCEEDED(project->QueryInterface(hostProjectInterface, reinterpret_cast<void**>(answered.put())))) {
        ComPtr<IDispatch> environment;
        if (SUCCEEDED(callSlot(answered.get(), HostSlot::projectEnvironment, environment.put())) && environment)
            (void)setEnvironmentObject(environment.get());
    }
    return publish(environmentProjectProperty, project);
}

Status setEnvironmentObject(IUnknown* environment)
{
    return publish(environmentObjectProperty, environment);
}

} // namespace zentyr
