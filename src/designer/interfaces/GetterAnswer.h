// How the getters of the designer interfaces hand back their answers.
#pragma once

#include <windows.h>

namespace zentyr {

/// Writes what `answer` gives to the host's out-argument; E_POINTER, and nothing worked out, when the host gave none.
template <class Out, class Answer>
HRESULT answerGetter(Out* result, Answer&& answer)
{
    if (!result)
        return E_POINTER;
    *result = answer();
    return S_OK;
}

} // namespace zentyr
