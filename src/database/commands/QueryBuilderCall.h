// An outside query builder: an automation class that the registry names for the OLE DB provider of a connection, in
// the current user's or the machine's key
//
//     Software\Halvorn\10.0\Zentyr Reports\DatabaseOptions\<provider>
//         QueryBuilderProgID        its ProgID, or its class id as a braced GUID text
//         QueryBuilderFunctionName  the method of its automation interface that builds a command
//
// The method is called with the connection's data-access connection for each of its input parameters that is not a
// text, and the given command text for each that is; it answers with the command's SQL (runQueryBuilder).
//
//     QueryBuilderCall call;
//     if (prepareQueryBuilder(connection, L"", call))
//         status = runQueryBuilder(database, connection, *call.builder, call.function, call.arguments, table, done);
#pragma once

#include "database/engine/QEObjectRef.h"
#include "framework/Variant.h"

#include <string_view>
#include <vector>

namespace zentyr {

/// A builder made for one command creation, its function and the arguments of its call, the last parameter first.
struct QueryBuilderCall
{
    ComPtr<IDispatch> builder;
    DISPID function = DISPID_UNKNOWN;
    std::vector<Variant> values;
    DISPPARAMS arguments{};

    /// Lets the builder go and empties the arguments.
    void release();
};

/// True when the connection's provider names a builder that could be made and has the function (its name compared
/// with its letter case). Otherwise false, with `call` empty: the connection is no ADO connection, no builder is
/// named, it cannot be made, or it lacks the function. Nothing is reported: the caller asks the user instead.
/// `named`, when given, tells whether the registry names both a builder and its function, made or not.
bool prepareQueryBuilder(const QEPropertyBagRef& connection, std::wstring_view text, QueryBuilderCall& call,
                         bool* named = nullptr);

} // namespace zentyr
