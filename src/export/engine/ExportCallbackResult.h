// What the export engine's answers to a module's callbacks give back, and the one line that passes a failed answer
// on. The values are those of the module interface (interfaces/ExportModule.h); each answer of the engine and of its
// collaborators gives one.
//
//     RETURN_IF_CALLBACK_FAILED(getFieldValue(field, &value, duplicate));
//     return formatFieldValue(field, false, value, text);
#pragma once

#include "interfaces/ExportModule.h"

namespace zentyr {

/// What a callback answers. The values are those of the module interface.
using CallbackResult = ExportCallbackResult;

#define RETURN_IF_CALLBACK_FAILED(expression)                                                                          \
    do {                                                                                                               \
        if (const ::zentyr::CallbackResult result_ = (expression); result_ != ::zentyr::CallbackResult::ok)            \
            return result_;                                                                                            \
    } while (false)

} // namespace zentyr
