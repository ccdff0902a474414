// A map control driven as the report server drives it, with the host's side of its data events, for the map control's
// tests.
#pragma once

#include "companions/map/MapControl.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/map/MapTestCalls.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zentyr::test {

/// The host's side of the data events: it hands out rows of (name, value) until they run out, renames keys, and keeps
/// the layers offered to a data set given none, answering with `pick` (0 keeps the control's own choice) or `cancel`.
class RowSource final : public map::DispatchObject
{
public:
    struct Offer
    {
        std::wstring name;
        long matched = 0;
        long tieBreak = 0;
    };
    std::vector<std::pair<std::wstring, double>> rows;
    std::map<std::wstring, std::wstring> renames;
    std::vector<Offer> offered;
    long ownChoice = 0;
    short pick = 0;
    bool cancel = false;

protected:
    HRESULT invoke(const Call& call) override
    {
        if (call.member == 4) {
            const long row = variantToInt(*call.argument(1)).value();
            const int field = variantToInt(*call.argument(2)).value();
            VARIANT* value = call.argument(3)->pvarVal;
            VARIANT_BOOL* done = call.argument(4)->pboolVal;
            if (row > static_cast<long>(rows.size())) {
                *done = VARIANT_TRUE;
                return S_OK;
            }
            const auto& [name, amount] = rows[static_cast<std::size_t>(row - 1)];
            Variant answer = field == 1 ? Variant(std::wstring_view(name)) : Variant(amount);
            VariantCopy(value, &answer);
            return S_OK;
        }
        if (call.member == 5) {
            const long row = variantToInt(*call.argument(1)).value();
            const auto found = renames.find(rows[static_cast<std::size_t>(row - 1)].first);
            if (found != renames.end()) {
                BSTR* out = call.argument(2)->pbstrVal;
                SysFreeString(*out);
                *out = SysAllocString(found->second.c_str());
            }
            return S_OK;
        }
        if (call.member == 14) {
            const long count = variantToInt(*call.argument(1)).value();
            IDispatch* matches = call.argument(2)->pdispVal;
            offered.clear();
            for (long i = 1; i <= count; ++i) {
                auto match = get(matches, 2, {whole(i)});
                offered.push_back({test::invoke(match.get(), 1, DISPATCH_PROPERTYGET).result.bstrVal,
                                   test::invoke(match.get(), 2, DISPATCH_PROPERTYGET).result.lVal,
                                   test::invoke(match.get(), 3, DISPATCH_PROPERTYGET).result.lVal});
            }
            ownChoice = *call.argument(3)->piVal;
            if (pick != 0)
                *call.argument(3)->piVal = pick;
            *call.argument(4)->pboolVal = cancel ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
};

struct Map
{
    ComPtr<IDispatch> control = make<map::createMapControl>();
    ComPtr<RowSource> source = makeComObject<RowSource>();
    DWORD cookie = 0;

    Map()
    {
        ComPtr<IConnectionPointContainer> container;
        EXPECT_EQ(control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.put())),
                  S_OK);
        ComPtr<IConnectionPoint> point;
        EXPECT_EQ(container->FindConnectionPoint(map::controlEventsId, point.put()), S_OK);
        EXPECT_EQ(point->Advise(static_cast<IDispatch*>(source.get()), &cookie), S_OK);
    }

    HRESULT openGeoset(const wchar_t* name)
    {
        Bstr file(name);
        return invoke(control.get(), 10, DISPATCH_PROPERTYPUT, {text(file)}).code;
    }

    /// A field list of data-set fields by number, as a theme is given the fields that it charts.
    static ComPtr<IDispatch> fieldsByNumber(const std::vector<long>& numbers)
    {
        auto fields = make<map::createFieldList>();
        Bstr none(L"");
        for (const long number : numbers)
            EXPECT_EQ(invoke(fields.get(), 2, DISPATCH_METHOD, {whole(number), text(none), whole(5)}).code, S_OK);
        return fields;
    }

    /// Adds the data set of type 3, of a key and one value field, or, for charts, two that the host fills alike, and a
    /// theme of the type over its field 2, or over a field list of the fields `charted` when some are given.
    ComPtr<IDispatch> addTheme(long type, bool twoFields = false, const std::vector<long>& charted = {})
    {
        auto fields = make<map::createFieldList>();
        Bstr key(L"Country");
        Bstr sales(L"Sales");
        Bstr costs(L"Costs");
        EXPECT_EQ(invoke(fields.get(), 2, DISPATCH_METHOD, {text(key)}).code, S_OK);
        EXPECT_EQ(invoke(fields.get(), 2, DISPATCH_METHOD, {text(sales)}).code, S_OK);
        if (twoFields)
            EXPECT_EQ(invoke(fields.get(), 2, DISPATCH_METHOD, {text(costs)}).code, S_OK);
        Bstr name(L"Zentyr Reports Dataset");
        VARIANT missing{};
        missing.vt = VT_ERROR;
        missing.scode = DISP_E_PARAMNOTFOUND;
        auto dataSet = get(get(control.get(), 22).get(), 2,
                           {whole(3), missing, text(name), whole(1), missing, missing, object(fields.get()), missing});
        auto theme = charted.empty()
                         ? get(get(dataSet.get(), 4).get(), 2, {whole(type), whole(2), text(sales)})
                         : get(get(dataSet.get(), 4).get(), 2, {whole(type), object(fieldsByNumber(charted).get())});
        EXPECT_EQ(invoke(theme.get(), 2, DISPATCH_PROPERTYGET).result.lVal, type);
        return theme;
    }

    /// Adds the data set and a ranged theme of `count` ranges over its field 2, coloured as the server colours it.
    ComPtr<IDispatch> addRanged(long count, long lowColour, long highColour)
    {
        constexpr long ranged = 0;
        auto theme = addTheme(ranged);
        auto properties = get(theme.get(), 7);
        EXPECT_EQ(invoke(properties.get(), 2, DISPATCH_PROPERTYPUT, {whole(count)}).code, S_OK);
        // As the server sets them: the style of range 1 and of the last range.
        auto ranges = get(properties.get(), 3);
        auto first = get(get(ranges.get(), 6, {whole(1)}).get(), 4);
        auto last = get(get(ranges.get(), 6, {whole(count)}).get(), 4);
        EXPECT_EQ(invoke(first.get(), 5, DISPATCH_PROPERTYPUT, {whole(lowColour)}).code, S_OK);
        EXPECT_EQ(invoke(last.get(), 5, DISPATCH_PROPERTYPUT, {whole(highColour)}).code, S_OK);
        EXPECT_EQ(invoke(ranges.get(), 6, DISPATCH_METHOD, {whole(count + 1)}).code, DISP_E_BADINDEX);
        return theme;
    }

    /// Map coordinates to the control's screen points.
    std::pair<double, double> toScreen(double x, double y)
    {
        VARIANT screen[2]{};
        VARIANT mapPoint[2] = {number(x), number(y)};
        double sx = 0;
        double sy = 0;
        VARIANT sxRef{};
        sxRef.vt = VT_BYREF | VT_R8;
        sxRef.pdblVal = &sx;
        VARIANT syRef{};
        syRef.vt = VT_BYREF | VT_R8;
        syRef.pdblVal = &sy;
        VARIANT mxRef{};
        mxRef.vt = VT_BYREF | VT_R8;
        mxRef.pdblVal = &mapPoint[0].dblVal;
        VARIANT myRef{};
        myRef.vt = VT_BYREF | VT_R8;
        myRef.pdblVal = &mapPoint[1].dblVal;
        (void)screen;
        EXPECT_EQ(invoke(control.get(), 34, DISPATCH_METHOD, {sxRef, syRef, mxRef, myRef, whole(2)}).code, S_OK);
        return {sx, sy};
    }
};

} // namespace zentyr::test
