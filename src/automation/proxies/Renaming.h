// The steps of every Name setter: an empty name, or one that the report refuses, is "Invalid Name."; the views hear
// of the name that the object had.
#pragma once

#include "automation/AutomationMessages.h"
#include "automation/proxies/PropertySetter.h"
#include "model/RDReportDefinition.h"
#include "model/changes/ObjectChanges.h"

#include <oaidl.h>

#include <functional>
#include <memory>
#include <string>

namespace zentyr {

/// `target` gives the area, section or object when the steps run.
template <class Named>
SetterSteps renameSteps(std::function<Named*()> target, BSTR name)
{
    auto oldName = std::make_shared<std::wstring>();
    return {
        .apply = [=]() -> AutomationResult {
            *oldName = target()->getName();
            if (!name || !*name || !target()->setName(name))
                return AutomationText::invalidName;
            return S_OK;
        },
        .announce =
            [=] {
                RDObjectNameChange change(*target(), *oldName);
                target()->getReportDefinition()->updateViews(ViewHint::objectName, &change);
            },
    };
}

} // namespace zentyr
