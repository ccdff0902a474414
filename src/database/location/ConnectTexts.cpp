#include "database/location/ConnectTexts.h"

#include "support/strings/PathText.h"

#include <algorithm>

namespace zentyr {
namespace {

void appendIfGiven(std::wstring& text, std::wstring_view name, std::wstring_view value)
{
    if (!value.empty())
        appendConnectionItem(text, name, value);
}

} // namespace

void buildLogonConnectText(const LogonValues& logon, std::wstring_view location, std::int16_t tableType,
                           IUnknown* dataObject, std::wstring_view connectInfo, std::wstring& text,
                           QETableLocation& tableLocation)
{
    text.clear();
    if (!connectInfo.empty()) {
        text.append(connectInfo);
        if (text.back() != L';')
            text.push_back(L';');
    }
    appendIfGiven(text, QEPropertyName::serverType, logon.serverType);
    appendIfGiven(text, QEPropertyName::serverName, logon.serverName);
    appendIfGiven(text, QEPropertyName::databaseName, logon.databaseName);
    appendIfGiven(text, QEPropertyName::userId, logon.userId);
    appendIfGiven(text, QEPropertyName::password, logon.password);

    if (dataObject)
        tableLocation.kind = QETableKind::command;
    else
        tableLocation.kind = tableType == storedProcedureTableType ? QETableKind::storedProcedure : QETableKind::table;
    tableLocation.location = location;
    tableLocation.object = dataObject;
}

void buildDataFileConnectText(std::wstring_view location, std::wstring_view subLocation, std::wstring& text,
                              QETableLocation& tableLocation)
{
    text.clear();
    appendConnectionItem(text, QEPropertyName::dataFile, location);

    std::wstring name(subLocation);
    if (name.empty()) {
        const PathPieces pieces = splitPath(location);
        if (pieces.drive.empty() && pieces.directory.empty() && pieces.extension.empty())
            name = pieces.name;
    }
    tableLocation.kind = QETableKind::table;
    tableLocation.name = name;
    tableLocation.location = name;
    tableLocation.usesObject = true;
}

bool QueryOptionGroups::isSet() const
{
    return std::ranges::any_of(groups, [](const EditedClause& group) {
        return group.isEdited || !group.generatedText.empty() || !group.editedText.empty();
    });
}

} // namespace zentyr
