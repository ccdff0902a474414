// A host places pictures from files and from a BLOB field, crops and scales them, and gives an OLE object its picture
// for one record while the section is being formatted.

#include "automation/proxies/RDSectionProxy.h"
#include "automation/report/CMReport.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/objects/picture/RDBlobFieldObject.h"
#include "model/objects/picture/RDOleObject.h"
#include "support/com/ComErrors.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/EditSink.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>
#include <olectl.h>

namespace zentyr::test {
namespace {

// The fixture gives the report's database a blob column, Orders.Photo, before the test body runs,
// so that the formula {Orders.Photo} has a column to name. The tests work on the detail section
// from both sides: they change it through the COM interface in section and check the outcome on
// the model objects reached through detail.
class PictureObjects : public testing::Test
{
protected:
    PictureObjects() { report.database.columns.push_back({L"Orders", L"Photo", ValueType::blob, 0}); }

    // The order of these members matters. The proxies come first because section asks the detail
    // section for its interface during construction, and as members are destroyed in reverse,
    // section is released before the report goes.
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);
    RDSection& detail = report.detail();
    ComPtr<ISection> section = detail.getProxyInterface<ISection>();

    // Looks up the first object of the section on each call, so a test must have added a picture
    // before it calls this.
    RDOleObject& ole() const { return *objectCast<RDOleObject>(detail.getObjectAt(0)); }

    // A failed add is reported but does not end the test, so a caller that goes on to use the
    // pointer has to check it first.
    ComPtr<IZTOleObject> addPicture(const wchar_t* name = L"colour.bmp")
    {
        ComPtr<IZTOleObject> picture;
        EXPECT_EQ(section->AddPictureObject(Bstr(fixturePath(std::wstring(L"pictures\\") + name)).get(), 100, 200,
                                            picture.put()),
                  S_OK);
        return picture;
    }
};

TEST_F(PictureObjects, APictureFromAFileIsAnOleObjectOfItsNaturalSizeThatCropsAndScales)
{
    const ComPtr<IZTOleObject> picture = addPicture();
    ASSERT_TRUE(picture);
    ZTObjectKind kind{};
    ASSERT_EQ(picture->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztOleObject);
    const auto& object = ole();
    EXPECT_EQ(object.getSize(), *object.getNaturalSize());

    ASSERT_EQ(picture->put_XScaling(2.5), S_OK);
    double scaling = 0;
    ASSERT_EQ(picture->get_XScaling(&scaling), S_OK);
    EXPECT_DOUBLE_EQ(scaling, 2.5);
    // The scale is applied in thousandths and rounded to the nearest twip: a natural width of 144
    // gives (144 * 2500 + 500) / 1000 = 360.
    EXPECT_EQ(object.getWidth(), (object.getNaturalSize()->width * 2500 + 500) / 1000);
    EXPECT_EQ(picture->put_YScaling(0), automationErrorCode(31414));
    EXPECT_EQ(picture->put_YScaling(-1), automationErrorCode(31414));

    // The picture is 144 twips wide: the crops of two opposite sides may take all but 10 of it.
    EXPECT_EQ(picture->put_LeftCropping(135), automationErrorCode(31413));
    // 144 - 10 leaves 134 twips for both side crops together. With 100 taken on the left, 34 on
    // the right just fits, and 35 would make 135.
    ASSERT_EQ(picture->put_LeftCropping(100), S_OK);
    EXPECT_EQ(picture->put_RightCropping(35), automationErrorCode(31413)) << "with the crop of the other side";
    ASSERT_EQ(picture->put_RightCropping(34), S_OK);
    // Left and right have used up their whole allowance by now, so this succeeds only because the
    // vertical crops are counted apart from them.
    ASSERT_EQ(picture->put_TopCropping(10), S_OK) << "each axis on its own";
    ASSERT_EQ(picture->put_LeftCropping(-200), S_OK) << "a negative crop adds room";
    LONG cropping = 0;
    ASSERT_EQ(picture->get_LeftCropping(&cropping), S_OK);
    EXPECT_EQ(cropping, -200);

    Bstr source;
    ASSERT_EQ(picture->GetLinkSource(source.put()), S_OK);
    EXPECT_EQ(source.view(), L"");

    ComPtr<IZTOleObject> damaged;
    TempFolder folder;
    // The bytes start like a PNG signature and then break off, so the file can be found and read
    // but does not hold a picture.
    const std::uint8_t text[] = {0x89, 'P', 'N', 'G', 'n', 'o', 't'};
    writeFileBytes(folder.file(L"damaged.png"), text);
    EXPECT_EQ(section->AddPictureObject(Bstr(folder.file(L"damaged.png")).get(), 0, 0, damaged.put()),
              automationErrorCode(14849));
    // Only the first picture is there: a failed add must not leave an object behind in the
    // section.
    EXPECT_EQ(detail.getObjectCount(), 1u);
}

TEST_F(PictureObjects, TheRunTimePictureIsOnlyForTheFormatEvent)
{
    const ComPtr<IZTOleObject> picture = addPicture();
    ComPtr<IPictureDisp> shown;
    // Outside formatting, reading the picture and setting a location are both refused, even though
    // the file named is a real one.
    EXPECT_EQ(picture->get_FormattedPicture(shown.put()), E_ACCESSDENIED);
    EXPECT_EQ(picture->SetOleLocation(Bstr(fixturePath(L"pictures\\colour.png")).get()), E_ACCESSDENIED);

    PICTDESC description{sizeof description, PICTYPE_BITMAP};
    // The bitmap's content does not matter. Passing TRUE to OleCreatePictureIndirect hands the
    // bitmap to the picture object, which deletes it, so the test must not.
    description.bmp.hbitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    ComPtr<IPictureDisp> given;
    ASSERT_EQ(OleCreatePictureIndirect(&description, IID_IPictureDisp, TRUE, given.putVoid()), S_OK);

    detail.enterRunMode();
    detail.beginFormatting();
    // E_NOTIMPL in place of E_ACCESSDENIED shows that the access check now passes and that there
    // is just no picture given yet.
    EXPECT_EQ(picture->get_FormattedPicture(shown.put()), E_NOTIMPL);
    EXPECT_EQ(picture->putref_FormattedPicture(nullptr), E_INVALIDARG);
    ASSERT_EQ(picture->putref_FormattedPicture(given.get()), S_OK);
    ASSERT_EQ(picture->get_FormattedPicture(shown.put()), S_OK);
    EXPECT_TRUE(shown);

    const auto& object = ole();
    EXPECT_EQ(picture->SetOleLocation(Bstr(L"Z:\\no\\such\\file.png").get()), automationErrorCode(30409));
    // This also shows that the picture handed over through putref_FormattedPicture does not count
    // as a run-time item. Only a location that loads makes one.
    EXPECT_FALSE(object.getRuntimeItem());
    ASSERT_EQ(picture->SetOleLocation(Bstr(fixturePath(L"pictures\\colour.png")).get()), S_OK);
    ASSERT_TRUE(object.getRuntimeItem());
    EXPECT_EQ(object.getRuntimeItem()->getType(), OleItemType::staticPicture);
    // Kept only to compare identity: after the next failure the very same item must be there, not
    // one loaded again.
    const RDOleItem* item = object.getRuntimeItem().get();
    EXPECT_EQ(picture->SetOleLocation(Bstr(L"Z:\\no\\such\\file.png").get()), automationErrorCode(30409));
    EXPECT_EQ(object.getRuntimeItem().get(), item) << "the item given before stays";
    detail.endFormatting();
    EXPECT_FALSE(object.hasRuntimeOverrides()) << "the record's picture goes with its formatting";
}

TEST_F(PictureObjects, AnOleObjectHasNoTextFormulasAndABlobFieldObjectHasThem)
{
    const ComPtr<IZTOleObject> picture = addPicture();
    ComPtr<IBlobFieldObject> blob;
    ASSERT_EQ(section->AddBlobFieldObject(Variant(L"{Orders.Photo}"), 2000, 0, blob.put()), S_OK);
    ZTObjectKind kind{};
    ASSERT_EQ(blob->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztBlobFieldObject);
    ComPtr<IDatabaseFieldDefinition> field;
    ASSERT_EQ(blob->get_Field(field.put()), S_OK);
    EXPECT_TRUE(field);

    // The same two names are tried on both objects, so the difference lies in the kind of object.
    // BackColor below is accepted for the picture, which shows that it does take formulas of other
    // names.
    for (const wchar_t* name : {L"HorAlignment", L"CssClass"}) {
        EXPECT_EQ(picture->put_ConditionFormula(Variant(name), Bstr(L"").get()), E_INVALIDARG) << name;
        EXPECT_EQ(blob->put_ConditionFormula(Variant(name), Bstr(L"").get()), S_OK) << name;
    }
    EXPECT_EQ(picture->put_ConditionFormula(Variant(L"BackColor"), Bstr(L"").get()), S_OK);

    ComPtr<IFieldObject> asField;
    EXPECT_NE(section->AddFieldObject(Variant(L"{Orders.Photo}"), 0, 0, asField.put()), S_OK)
        << "a field of pictures is placed as a picture";
}

TEST_F(PictureObjects, ADecliningEditSinkLeavesThePictureAsItWas)
{
    const ComPtr<IZTOleObject> picture = addPicture();
    const auto sink = makeComObject<EditSink>();
    // In COM, a sink that answers S_FALSE to a request to edit refuses the edit. The setters still
    // return S_OK, so the host cannot tell from the result that nothing changed.
    sink->answer = S_FALSE;
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(queryInterface<IConnectionPointContainer>(picture.get())
                  ->FindConnectionPoint(IID_IPropertyNotifySink, point.put()),
              S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink->identity(), &cookie), S_OK);
    const CSPictureCropping before = ole().getCropping();
    EXPECT_EQ(picture->put_XScaling(3), S_OK);
    EXPECT_EQ(picture->put_TopCropping(-50), S_OK);
    EXPECT_EQ(ole().getCropping(), before);
    // The sink is asked once for each edit, in the order of the calls: first for the scaling, then
    // for the cropping.
    EXPECT_EQ(sink->asked, (std::vector<DISPID>{241, 239}));
}

} // namespace
} // namespace zentyr::test
