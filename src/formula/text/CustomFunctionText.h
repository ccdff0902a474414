// The text in which the repository keeps a custom function's stored form (RepositoryCustomFunction). The repository
// keeps texts and nothing else; this is their layout, in UTF-16 code units:
//
//     function := "ZCF1" string:author string:summary string:name string:text string:syntax
//                 bag:properties bag:extendedProperties
//     string   := "s" count ":" count units              s3:Bob
//     texts    := "t" count ":" string...                 t2:s1:as1:b
//     bags     := "b" count ":" bag...
//     bag      := "{" (string:key value)... "}"           keys in ascending order, each once
//     value    := string | texts | bags
//
// `count` is a decimal number; syntax is "1" (ZentyrScript) or "2" (DedudOvovoz).
#pragma once

#include "formula/text/CustomFunctionStorage.h"

#include <string>
#include <string_view>

namespace zentyr {

std::wstring customFunctionToText(const RepositoryCustomFunction& function);

/// False for a text that is not the layout above, or that nests bags deeper than a repository would.
bool customFunctionFromText(std::wstring_view text, RepositoryCustomFunction& function);

} // namespace zentyr
