// Text drawn from a stored value stays within its label, however long the
// value: a megabyte of "Points" (the record) is cut in the result box, and
// what the renderer paints for it stays within the output.

#include "support/PuzzleFixture.h"

#include "platform/render/SoftwareTarget.h"

namespace plonkaro {
namespace {

using test_support::PuzzleFixture;

class StoredText : public PuzzleFixture {};

TEST_F(StoredText, AMegabyteRecordIsCutInTheResultBoxAndPaintedWithinTheOutput) {
    // It reads as a record of 1 second, which no solve beats, so the
    // result's record line shows the stored text itself.
    const std::string huge = "1x" + std::string(1 << 20, '7');
    p->store().write(keys::kRecordTime, huge);
    openPuzzle(category(1), "hund");
    spellWord();
    wait(2100);
    ASSERT_TRUE(view().snapshot().result);
    ASSERT_FALSE(view().snapshot().result->record);
    const auto labels = view().snapshot().labels;
    ASSERT_EQ(labels.size(), 1u);
    const Label& result = *labels[0].second;
    EXPECT_NE(result.text().find(huge), std::string::npos) << "the label is given the stored text";
    EXPECT_LT(result.shownText().size(), 1000u);
    EXPECT_NE(result.shownText().find("Record: 1x777"), std::string::npos);
    EXPECT_NE(result.shownText().find("\u2026"), std::string::npos);
    EXPECT_NE(result.shownText().find("\nPoints: "), std::string::npos) << "the other lines stay whole";
    EXPECT_LE(result.metrics().width, result.textWidth());
    EXPECT_LE(result.contentBounds()->w, static_cast<float>(p->stage().width()));

    SoftwareTarget target(p->stage().width(), p->stage().height(), p->text());
    target.draw(p->stage());
    const Renderer::TextureSize largest = target.renderer().largestTexture();
    EXPECT_LE(largest.width, 2 * p->stage().width());
    EXPECT_LE(largest.height, 2 * p->stage().height());
}

} // namespace
} // namespace plonkaro
