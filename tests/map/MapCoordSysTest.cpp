// The control's coordinate systems as hosts set and read them, the display system that the control keeps, and the
// chooser in which a user picks a system, answered under the test display as a user would answer it.
#include "companions/map/MapControl.h"
#include "companions/map/MapCoordSys.h"
#include "framework/Variant.h"
#include "tests/map/MapTestCalls.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zentyr;
using namespace zentyr::map;
using namespace zentyr::test;

namespace {

/// A call whose answer is expected to be `expected`.
Variant invoke(IDispatch& object, DISPID member, WORD flags, const std::vector<Variant>& arguments,
               HRESULT expected = S_OK)
{
    Invoked done = test::invoke(&object, member, flags, std::vector<VARIANT>(arguments.begin(), arguments.end()));
    EXPECT_EQ(done.code, expected) << member;
    return std::move(done.result);
}

double numberOf(IDispatch& object, DISPID member)
{
    return variantToDouble(invoke(object, member, DISPATCH_PROPERTYGET, {})).value_or(-1);
}

ComPtr<IDispatch> objectOf(IDispatch& object, DISPID member)
{
    const Variant answer = invoke(object, member, DISPATCH_PROPERTYGET, {});
    EXPECT_EQ(answer.vt, VT_DISPATCH);
    return answer.vt == VT_DISPATCH ? ComPtr<IDispatch>(answer.pdispVal) : nullptr;
}

/// A system of made-up values in every slot, set as a host sets one.
ComPtr<IDispatch> madeUpSystem()
{
    auto affine = make<createAffine>();
    invoke(*affine, 8, DISPATCH_METHOD,
           {Variant(7L), Variant(1.5), Variant(2.5), Variant(3.5), Variant(4.5), Variant(5.5), Variant(6.5)});
    auto datum = make<createDatum>();
    invoke(*datum, 14, DISPATCH_METHOD,
           {Variant(104L), Variant(2.0), Variant(3.0), Variant(4.0), Variant(5.0), Variant(6.0), Variant(7.0),
            Variant(8.0), Variant(9.0)});
    auto bounds = make<createMapRectangle>();
    invoke(*bounds, 7, DISPATCH_METHOD, {Variant(-20.0), Variant(-10.0), Variant(30.0), Variant(40.0)});
    auto system = make<createCoordSys>();
    std::vector<Variant> arguments{Variant(3L), Variant(datum.get()), Variant(13.0)};
    for (int parameter = 5; parameter <= 13; ++parameter)
        arguments.emplace_back(parameter * 10.0);
    arguments.emplace_back(bounds.get());
    arguments.emplace_back(affine.get());
    invoke(*system, 15, DISPATCH_METHOD, std::move(arguments));
    return system;
}

void expectMadeUpSystem(IDispatch& system)
{
    EXPECT_EQ(numberOf(system, 1), 3);
    EXPECT_EQ(numberOf(system, 3), 13);
    for (DISPID parameter = 5; parameter <= 13; ++parameter)
        EXPECT_EQ(numberOf(system, parameter), parameter * 10.0);
    auto datum = objectOf(system, 2);
    EXPECT_EQ(numberOf(*datum, 1), 104);
    for (DISPID value = 2; value <= 9; ++value)
        EXPECT_EQ(numberOf(*datum, value), value);
    auto affine = objectOf(system, 14);
    EXPECT_EQ(numberOf(*affine, 1), 7);
    for (DISPID value = 2; value <= 7; ++value)
        EXPECT_EQ(numberOf(*affine, value), value - 0.5);
    auto bounds = objectOf(system, 4);
    const double corners[] = {numberOf(*bounds, 1), numberOf(*bounds, 2), numberOf(*bounds, 3), numberOf(*bounds, 4)};
    EXPECT_EQ(std::min(corners[0], corners[2]), -20);
    EXPECT_EQ(std::max(corners[0], corners[2]), 30);
    EXPECT_EQ(std::min(corners[1], corners[3]), -10);
    EXPECT_EQ(std::max(corners[1], corners[3]), 40);
}

TEST(MapCoordSys, ASystemSetWholeIsReadBackAndTheControlKeepsACopy)
{
    auto system = madeUpSystem();
    expectMadeUpSystem(*system);

    auto control = make<createMapControl>();
    for (const DISPID property : {30, 31}) {
        SCOPED_TRACE(property);
        invoke(*control, property, DISPATCH_PROPERTYPUT, {Variant(system.get())});
        auto kept = objectOf(*control, property);
        ASSERT_NE(kept, nullptr);
        expectMadeUpSystem(*kept);
    }
    // A copy: changing the host's object afterwards changes nothing that the control keeps.
    invoke(*system, 1, DISPATCH_PROPERTYPUT, {Variant(9L)});
    EXPECT_EQ(numberOf(*objectOf(*control, 30), 1), 3);
    // Only a system of the control's can be set; omitted arguments of a set leave their values empty.
    invoke(*control, 30, DISPATCH_PROPERTYPUT, {Variant(make<createMapRectangle>().get())}, DISP_E_TYPEMISMATCH);
    invoke(*system, 15, DISPATCH_METHOD, {Variant(0L)});
    EXPECT_EQ(numberOf(*system, 3), 0);
    EXPECT_EQ(numberOf(*objectOf(*system, 2), 1), 0);
}

/// Answers the next chooser shown, as a user would: selects an entry of its list and presses a button.
void answerChooser(DialogDriver& driver, int entry, int button)
{
    driver.startOnNextDialog();
    driver.then([=](HWND dialog) {
        constexpr int listId = 100;
        EXPECT_EQ(DialogDriver::lines(dialog, listId).size(), knownCoordSystems().size());
        SendDlgItemMessageW(dialog, listId, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        DialogDriver::click(dialog, button);
    });
}

TEST(MapCoordSys, TheChooserTakesTheUsersPickAndLeavesTheSystemOnCancel)
{
    const auto known = knownCoordSystems();
    ASSERT_GE(known.size(), 2u);
    auto system = madeUpSystem();
    const Variant missing = Variant::missing();

    DialogDriver cancelling;
    answerChooser(cancelling, 1, IDCANCEL);
    const Variant cancelled = invoke(*system, 16, DISPATCH_METHOD, {missing, missing});
    EXPECT_EQ(cancelling.stepsRun(), 1u);
    EXPECT_EQ(cancelled.vt, VT_BOOL);
    EXPECT_EQ(cancelled.boolVal, VARIANT_FALSE);
    expectMadeUpSystem(*system);

    DialogDriver choosing;
    answerChooser(choosing, 1, IDOK);
    const Variant chosen = invoke(*system, 16, DISPATCH_METHOD, {missing, missing});
    EXPECT_EQ(choosing.stepsRun(), 1u);
    ASSERT_EQ(chosen.vt, VT_BOOL);
    EXPECT_NE(chosen.boolVal, VARIANT_FALSE);
    const MapCoordSysValues& second = known[1].values;
    EXPECT_EQ(numberOf(*system, 1), second.kind);
    EXPECT_EQ(numberOf(*system, 3), second.units);
    EXPECT_EQ(numberOf(*objectOf(*system, 2), 1), second.datum.kind);
    EXPECT_EQ(numberOf(*objectOf(*system, 14), 1), second.affine.units);
    const auto* values = coordSysValuesOf(system.get());
    ASSERT_NE(values, nullptr);
    EXPECT_TRUE(*values == second);
}

} // namespace
