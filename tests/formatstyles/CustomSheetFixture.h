// A field object's formats in the sheet's state record, and a Custom Style sheet run over them through the steps.
#pragma once

#include "model/objects/field/RDFieldObject.h"
#include "tests/formatstyles/PageDriving.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"

#include <gtest/gtest.h>

namespace zentyr::test {

template <class Sheet>
struct CustomSheetFixture : testing::Test
{
    explicit CustomSheetFixture(std::wstring_view column)
    {
        RDFieldObject& object = report.placeField(report.detail(), report.column(column));
        state = ui::VFormatObjectState::createForFieldObject(object);
    }
    /// Runs the sheet over the state's formats of the type; what the sheet answered.
    INT_PTR run(ValueType type)
    {
        state->valueType = static_cast<std::int32_t>(type);
        ui::VObjectPropertySheet owner(nullptr);
        Sheet sheet(nullptr, owner, *state, &report.fields(), type, nullptr);
        steps.driver.startOnNextDialog();
        const INT_PTR answer = sheet.run();
        EXPECT_TRUE(steps.ranAll());
        return answer;
    }
    void then(DialogDriver::Step step) { steps.then(std::move(step)); }

    ScriptedUser user;
    CountedSteps steps;
    TestReport report;
    std::unique_ptr<ui::VFormatObjectState> state;
};

} // namespace zentyr::test
