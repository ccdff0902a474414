// The system's script processor, as the text layout uses it. An installation may bring a newer one than the system's.
#pragma once

#include "support/Status.h"

#include <windows.h>
#include <usp10.h>

namespace zentyr {

struct Uniscribe
{
    decltype(&ScriptItemize) itemize = ScriptItemize;
    decltype(&ScriptBreak) findBreaks = ScriptBreak;
    decltype(&ScriptShape) shape = ScriptShape;
    decltype(&ScriptPlace) place = ScriptPlace;
    decltype(&ScriptLayout) layout = ScriptLayout;
    decltype(&ScriptJustify) justify = ScriptJustify;
    decltype(&ScriptTextOut) textOut = ScriptTextOut;
    decltype(&ScriptRecordDigitSubstitution) recordDigitSubstitution = ScriptRecordDigitSubstitution;
    decltype(&ScriptApplyDigitSubstitution) applyDigitSubstitution = ScriptApplyDigitSubstitution;
    decltype(&ScriptFreeCache) freeCache = ScriptFreeCache;

    /// How the user's locale wants digits shown.
    SCRIPT_DIGITSUBSTITUTE digitSubstitution{};
};

/// Found on first use, and the same for the rest of the process.
const Uniscribe& uniscribe();

Status statusFromScriptResult(HRESULT result);

/// Whether a character can be drawn as it is, without shaping or reordering.
constexpr bool isSimpleChar(wchar_t c)
{
    return c < 0x0590 || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x1E00 && c <= 0x206F) || (c >= 0x20A0 && c <= 0x20CF) ||
           (c >= 0x2100 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || c >= 0xFE20;
}

} // namespace zentyr
