// Reading connection texts ("name=value;name=value"), and keeping their secrets out of sight.
#pragma once

#include <string>
#include <vector>

namespace zentyr::qe {

struct ConnectionItem
{
    std::wstring name;
    std::wstring value;
    bool isMarkedSecret = false; ///< whatever its name
};

using ConnectionItems = std::vector<ConnectionItem>;

/// Pieces without a "=" are passed over. Throws if a quoted value does not end where it must.
ConnectionItems parseConnectionText(std::wstring_view text);

/// A name that ends in Password, PWD, Passwd, Passphrase, Secret, Token, Key, Credential or Credentials.
bool isSecretName(std::wstring_view name);

/// A property's value may be a whole connection text. This gives such a value without its secret items, and any other
/// value as it is.
std::wstring withoutSecrets(std::wstring_view value);

} // namespace zentyr::qe
