// Pictures that the commands remove and make again from their copies: an OLE object made again takes back the number
// of its item, which the report saves, so that the undo and the redo save the report as it was.
#include "designer/commands/objects/ObjectLookCommands.h"
#include "designer/commands/objects/RDClearObjectCommand.h"
#include "designer/commands/objects/RDInsertObjectCommand.h"
#include "designer/commands/objects/RDMoveObjectCommand.h"
#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "designer/commands/sections/SectionCommands.h"
#include "model/areas/RDArea.h"
#include "model/objects/picture/RDOleItem.h"
#include "model/objects/picture/RDOleObject.h"
#include "tests/designer/commands/CommandFixture.h"
#include "tests/harness/TempFolder.h"

#include <functional>

namespace zentyr::test {
namespace {

class PictureCommands : public CommandFixture
{
protected:
    // The report saves its pictures' items into the document's storage.
    PictureCommands() { EXPECT_OK(document.ensureStorage()); }

    std::unique_ptr<RDOleItem> pictureItem(const wchar_t* name = L"colour.png")
    {
        auto item = std::make_unique<RDOleItem>(document);
        EXPECT_OK(item->createFromPictureFile(fixturePath(std::wstring(L"pictures\\") + name)));
        return item;
    }

    RDOleObject& placePicture(RDSection& section, TwipsPoint at)
    {
        auto object = std::make_unique<RDOleObject>(&section, pictureItem());
        return report.place(std::move(object), section, TwipsRect::at(at, {720, 720}));
    }

    RDSection& appendDetailSection()
    {
        RDArea& area = *detail.getArea();
        std::unique_ptr<RDSection> made = RDSection::create(area, static_cast<std::uint16_t>(area.getSectionCount()));
        made->setHeight(1000);
        return report->insertSection(std::move(made));
    }

    /// The item numbers of the report's pictures, in section and object order.
    std::vector<std::uint32_t> itemNumbers() const
    {
        std::vector<std::uint32_t> numbers;
        for (const RDReportObject* object : report->collectAllObjects()) {
            if (const auto* picture = dynamic_cast<const RDOleObject*>(object); picture && picture->getItem())
                numbers.push_back(picture->getItem()->getItemNumber());
        }
        return numbers;
    }
};

TEST_F(PictureCommands, APictureMadeAgainFromItsCopyTakesBackItsItemNumber)
{
    const std::pair<const char*, std::function<std::unique_ptr<CSCommand>()>> rows[] = {
        {"clear",
         [this] {
             RDOleObject& picture = placePicture(reportFooter, {0, 0});
             placePicture(reportFooter, {1000, 0});
             return std::make_unique<RDClearObjectCommand>(document, picture);
         }},
        {"insert picture",
         [this] {
             placePicture(reportFooter, {0, 0});
             return std::make_unique<RDInsertPictureCommand>(document, pictureItem(L"grey.png"), detail,
                                                             TwipsRect{100, 0, 100, 0});
         }},
        {"delete section",
         [this] {
             RDSection& second = appendDetailSection();
             placePicture(second, {0, 0});
             placePicture(second, {1000, 0});
             placePicture(reportFooter, {0, 0});
             return std::make_unique<RDDeleteSectionCommand>(document, second);
         }},
    };
    for (const auto& [what, make] : rows) {
        SCOPED_TRACE(what);
        std::unique_ptr<CSCommand> command = make();
        const std::vector<std::uint32_t> before = itemNumbers();
        const std::vector<std::byte> after = performAndCheck(std::move(command));
        const std::vector<std::uint32_t> done = itemNumbers();
        ASSERT_OK(history().undo());
        EXPECT_EQ(itemNumbers(), before);
        ASSERT_OK(history().redo());
        EXPECT_EQ(itemNumbers(), done);
        EXPECT_TRUE(saved() == after);
        ASSERT_OK(history().undo());
    }
}

TEST_F(PictureCommands, ACroppedAndScaledPictureClearedComesBackWithTheCropsAndScalesThatItHad)
{
    // A round of the oracle's: scales whose rounded sizes give other scales back, and crops that a picture as small
    // as this one would have cut back on a resize. The undo puts the picture back at the rectangle that it had.
    RDOleObject& picture = placePicture(reportFooter, {0, 0});
    const PictureFormat format{
        .cropLeft = 22, .cropTop = 87, .cropRight = 0, .cropBottom = 8, .scaleX = 566, .scaleY = 1280};
    ASSERT_OK(document.doCommand(std::make_unique<RDPictureFormatCommand>(document, picture, format)));
    ASSERT_EQ(picture.getCropping(), format);
    performAndCheck(std::make_unique<RDClearObjectCommand>(document, picture));
    ASSERT_OK(history().undo());
    EXPECT_EQ(dynamic_cast<const RDOleObject&>(*reportFooter.getObjectAt(0)).getCropping(), format);
}

TEST_F(PictureCommands, ACroppedPictureResizedMovedOrReorderedComesBackWithTheCropsThatTheResizeCutBack)
{
    // A round of the oracle's (9200027): crops larger than this small picture, which a resize cuts back to none.
    const PictureFormat format{
        .cropLeft = 40, .cropTop = 100, .cropRight = 30, .cropBottom = 100, .scaleX = 1670, .scaleY = 349};
    const std::pair<const char*, std::function<std::unique_ptr<CSCommand>(RDOleObject&)>> rows[] = {
        {"resize",
         [this](RDOleObject& picture) {
             return std::make_unique<RDResizeObjectCommand>(
                 document, picture, ResizeRequest{.rect = TwipsRect::at(picture.getPosition(), {1676, 311})});
         }},
        {"move",
         [this](RDOleObject& picture) {
             return std::make_unique<RDMoveObjectCommand>(document, picture,
                                                          MoveRequest{.section = &detail, .to = {2000, 100}});
         }},
        {"order",
         [this](RDOleObject& picture) {
             return std::make_unique<RDChangeObjectOrderCommand>(document, picture, ObjectOrderChange::moveToBack);
         }},
    };
    for (const auto& [what, make] : rows) {
        SCOPED_TRACE(what);
        RDOleObject& picture = placePicture(reportFooter, {0, 0});
        ASSERT_OK(document.doCommand(std::make_unique<RDPictureFormatCommand>(document, picture, format)));
        const std::size_t index = reportFooter.getObjectCount() - 1;
        performAndCheck(make(picture));
        ASSERT_OK(history().undo());
        EXPECT_EQ(dynamic_cast<const RDOleObject&>(*reportFooter.getObjectAt(index)).getCropping(), format);
    }
}

TEST_F(PictureCommands, ANewCropAndScaleUndoesToTheFrameThatAMoveFittedTheScalesTo)
{
    // A round of the oracle's (47200181): crops wider than the picture leave a frame less than nothing wide, and a
    // move into another section fits the scales to it only to the nearest thousandth, so that they make that frame
    // again only to about a twip. A new crop and scale undoes to the very frame that the picture had.
    const PictureFormat format{
        .cropLeft = 65, .cropTop = 11, .cropRight = 20, .cropBottom = 25, .scaleX = 1008, .scaleY = 745};
    const PictureFormat cropped{
        .cropLeft = 250, .cropTop = 100, .cropRight = 250, .cropBottom = 31, .scaleX = 2074, .scaleY = 552};
    RDOleObject& picture = placePicture(reportFooter, {2000, 0});
    ASSERT_OK(document.doCommand(std::make_unique<RDPictureFormatCommand>(document, picture, cropped)));
    ASSERT_LT(picture.getWidth(), 0);
    ASSERT_OK(document.doCommand(
        std::make_unique<RDMoveObjectCommand>(document, picture, MoveRequest{.section = &detail, .to = {2000, 0}})));
    RDOleObject& moved = dynamic_cast<RDOleObject&>(*detail.getObjectAt(detail.getObjectCount() - 1));
    const TwipsSize frame = moved.getSize();
    performAndCheck(std::make_unique<RDPictureFormatCommand>(document, moved, format));
    ASSERT_OK(history().undo());
    EXPECT_EQ(moved.getSize(), frame);
}

TEST_F(PictureCommands, AnItemNumberThatAnotherItemHoldsIsNotGivenAgain)
{
    const RDOleObject& kept = placePicture(detail, {0, 0});
    const std::uint32_t held = kept.getItem()->getItemNumber();
    document.offerItemNumber(held);
    const std::unique_ptr<RDOleItem> next = pictureItem();
    EXPECT_EQ(next->getItemNumber(), held + 1);

    // A free number is given once, and the next item goes on from the highest.
    document.offerItemNumber(held + 5);
    EXPECT_EQ(pictureItem()->getItemNumber(), held + 5);
    EXPECT_EQ(pictureItem()->getItemNumber(), held + 6);
}

TEST_F(PictureCommands, AClearedPictureOfADocumentWithAStorageTakesBackItsNumberAndItsSubStorageInTheFile)
{
    RDOleObject& picture = placePicture(reportFooter, {0, 0});
    placePicture(reportFooter, {1000, 0});
    const std::vector<std::uint32_t> before = itemNumbers();
    ASSERT_NE(document.getRootStorage(), nullptr);
    performAndCheck(std::make_unique<RDClearObjectCommand>(document, picture));
    ASSERT_OK(history().undo());
    EXPECT_EQ(itemNumbers(), before);
    for (const RDReportObject* object : report->collectAllObjects())
        EXPECT_FALSE(dynamic_cast<const RDOleObject&>(*object).getItem()->isStorageInMemory());
}

} // namespace
} // namespace zentyr::test
