/*
 * Turns a scrambled connection text into its few properties of interest by way of the engine's own
 * parser. The text is unscrambled, set and parsed before the property collection is asked for, and
 * each property is then fetched by name. Optional properties are tested with hasProperty first,
 * because a failed fetch through propertyOf leaves an error record.
 */
#include "olap/OlapConnectionProperties.h"

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "interfaces/olap/OlapEngine.h"
#include "olap/OlapCubeStrings.h"
#include "olap/OlapMessages.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

/// The value of a property as text; an absent property leaves a record of its own.
Status propertyOf(IOlapProperties& properties, const wchar_t* name, std::wstring& value)
{
    ComPtr<IOlapProperty> property;
    if (properties.item(Variant(name), property.put()) != S_OK || !property)
        return reportError(OlapError::readingMetaDataFailed);
    Variant text;
    // The conversion lets a value of another type, such as a number, be read as text too.
    if (FAILED(property->getValue(text.put())) || FAILED(text.changeType(VT_BSTR)))
        return reportError(OlapError::connectionFailed);
    value = text.bstrVal ? std::wstring(text.bstrVal, SysStringLen(text.bstrVal)) : std::wstring();
    return Status::ok;
}

/// Whether the text has the property; asking leaves no record.
bool hasProperty(IOlapProperties& properties, const wchar_t* name)
{
    ComPtr<IOlapProperty> property;
    return properties.item(Variant(name), property.put()) == S_OK && property;
}

} // namespace

Status ensureOlapEngineInstalled()
{
    // Making an engine object is the whole test; it is released again on return.
    ComPtr<IOlapObject> engine;
    if (SUCCEEDED(engine.createInstance(olapViewpointClassId)))
        return Status::ok;
    return reportComError(OlapError::connectionFailed);
}

Status readConnectionProperties(std::wstring_view scrambled, OlapConnectionProperties& read)
{
    ComPtr<IOlapConnectionText> parser;
    if (FAILED(parser.createInstance(olapConnectionTextClassId)))
        return reportComError(OlapError::connectionFailed);
    ComPtr<IOlapProperties> properties;
    if (FAILED(parser->setText(Bstr(unscrambleCubeString(scrambled)).get())) || FAILED(parser->parse()))
        return reportComError(OlapError::connectionFailed);
    if (FAILED(parser->properties(properties.put())) || !properties)
        return reportError(OlapError::readingMetaDataFailed);
    // Cleared only once the parser has accepted the text, so an earlier failure leaves the
    // caller's values alone. A later one can leave them partly filled.
    read = {};
    if (hasProperty(*properties, olapPropertyUser))
        RETURN_IF_ERROR(propertyOf(*properties, olapPropertyUser, read.user));
    // With neither name present this asks for the plain cube, and that failure is the one
    // reported.
    RETURN_IF_ERROR(propertyOf(*properties,
                               hasProperty(*properties, olapPropertyInfoCube) ? olapPropertyInfoCube : olapPropertyCube,
                               read.cube));
    // The order is the precedence: with both a server and a database property, the server's is
    // taken and the search ends.
    for (const wchar_t* name : {olapPropertyServer, olapPropertyOcaServer, olapPropertyAsHost, olapPropertyDatabase}) {
        if (hasProperty(*properties, name)) {
            RETURN_IF_ERROR(propertyOf(*properties, name, read.server));
            break;
        }
    }
    return propertyOf(*properties, olapPropertyDataSource, read.dataSource);
}

} // namespace zentyr
