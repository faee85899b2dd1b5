// A label shows at most its maximum size, whatever text it is given.

#include "platform/display/Label.h"
#include "platform/display/TextFit.h"
#include "platform/raster/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace plonkaro {
namespace {

// One character but three bytes in UTF-8, so code that takes it off a text must go by its size().
const std::string kEllipsis = "\u2026";

bool endsWith(const std::string& text, const std::string& tail) {
    // The sizes are compared first, since the subtraction would wrap around for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Every byte sequence is whole UTF-8: no code point is cut in two.
bool wholeUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The first byte tells how many bytes belong to the character. A byte from 0x80 to 0xBF
        // can only continue one, so finding it here gives 0 and the text is refused.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        // Also catches a character cut off at the end of the text, before the loop below would
        // read past it.
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            // Continuation bytes have the form 10xxxxxx. For the two bytes C3 A4, C3 gives length
            // 2 and A4 & C0 is 80, so the character is whole.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

std::string repeated(const std::string& unit, std::size_t times) {
    std::string text;
    text.reserve(unit.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += unit;
    return text;
}

class LabelBound : public ::testing::Test {
protected:
    std::shared_ptr<Label> label(const std::string& text, float width = 0) {
        auto l = make<Label>(engine);
        l->setFontSize(42);
        l->setText(text);
        // A width of 0 leaves the label without a width of its own, so that only its maximum size
        // bounds it.
        if (width > 0) l->setTextWidth(width);
        return l;
    }
    TextEngine engine;
};

TEST_F(LabelBound, TextThatFitsIsShownAsGiven) {
    const auto l = label("Time: 12\nRecord: 9\nPoints: 2150", 420);
    EXPECT_EQ(l->shownText(), l->text());
    EXPECT_EQ(l->metrics().lines, 3);
}

TEST_F(LabelBound, LongLinesAreCutWithAnEllipsisWithinTheMaximumWidth) {
    const std::size_t mega = 1 << 20;
    struct Case {
        const char* what;
        std::string text;
        float width;    // the label's width; 0: none
        float maxWidth; // set on its own; 0: none
        float bound;    // what the shown text may not be wider than
    } cases[] = {
        {"a megabyte in a box", "Record: 1" + std::string(mega, 'x'), 420, 0, 420},
        {"a megabyte with no width", std::string(mega, '9'), 0, 0, Label::kLargestStageSide},
        {"a maximum of its own", std::string(mega, 'w'), 0, 300, 300},
        {"a maximum narrower than the width", std::string(200, 'm'), 600, 250, 250},
        {"a maximum beyond the largest stage", std::string(mega, 'w'), 0, 1e9f, Label::kLargestStageSide},
        {"two-byte letters", repeated("\u00e4", mega / 2), 420, 0, 420},
        {"characters without width", repeated("\u200b", mega / 3), 420, 0, 420},
        {"only the long line of three", "Time: 3\n" + std::string(mega, 'x') + "\nPoints: 9", 420, 0, 420},
    };
    for (const Case& c : cases) {
        const auto l = label(c.text, c.width);
        // Set after the text, so the label must cut a text it already has. With both limits the
        // smaller one counts: a width of 600 and a maximum of 250 give 250.
        if (c.maxWidth > 0) l->setMaxWidth(c.maxWidth);
        const std::string& shown = l->shownText();
        EXPECT_LE(l->metrics().width, c.bound) << c.what;
        // A limit in bytes as well, because width alone cannot catch every long text: 349525
        // characters of three bytes and no width measure nothing but fill about a megabyte.
        EXPECT_LT(shown.size(), 20000u) << c.what;
        EXPECT_NE(shown.find(kEllipsis), std::string::npos) << c.what;
        EXPECT_TRUE(wholeUtf8(shown)) << c.what;
        // Compares bytes, not characters; for the two-byte letters this is one letter and a half.
        EXPECT_EQ(shown.substr(0, 3), c.text.substr(0, 3)) << c.what << ": the text's start is kept";
    }
    // The long middle line is cut by itself: the short lines before and after it stay complete,
    // and the line count stays at three.
    const auto three = label("Time: 3\n" + std::string(mega, 'x') + "\nPoints: 9", 420);
    EXPECT_EQ(three->metrics().lines, 3);
    EXPECT_EQ(three->shownText().substr(0, 8), "Time: 3\n");
    EXPECT_TRUE(endsWith(three->shownText(), "\nPoints: 9"));
}

TEST_F(LabelBound, LinesBeyondTheMaximumHeightAreLeftOut) {
    const auto l = label(repeated("1\n", 1 << 20), 420);
    const float lineHeight = l->metrics().lineHeight;
    ASSERT_GT(lineHeight, 0);
    // No maximum height has been set, so the largest stage side bounds the height of these million
    // lines.
    EXPECT_LE(lineHeight * static_cast<float>(l->metrics().lines), Label::kLargestStageSide);
    // The last line kept would fit as it is; its ellipsis stands for the lines left out below it.
    EXPECT_TRUE(endsWith(l->shownText(), "1" + kEllipsis));

    // Room for exactly three lines shows three: a height that is just reached still fits.
    l->setMaxHeight(3 * lineHeight);
    EXPECT_EQ(l->shownText(), "1\n1\n1" + kEllipsis);
    l->setMaxHeight(0); // one line at least
    EXPECT_EQ(l->shownText(), "1" + kEllipsis);
}

TEST_F(LabelBound, TheCutFollowsTheTextAndTheFont) {
    const auto l = label(std::string(100, 'x'), 200);
    // A copy, to compare with after the label's shown text has changed.
    const std::string small = l->shownText();
    // Half the size lets more letters into the same 200, and the cut must be made anew without
    // another setText.
    l->setFontSize(21);
    EXPECT_GT(l->shownText().size(), small.size());
    l->setText("kurz");
    EXPECT_EQ(l->shownText(), "kurz");
    l->setTextWidth(0);
    l->setText(std::string(100, 'x'));
    EXPECT_EQ(l->shownText(), std::string(100, 'x')) << "without a width the largest stage bounds it";
}

TEST_F(LabelBound, FittingAloneKeepsWhatFitsAndMarksWhatIsCut) {
    EXPECT_EQ(fitText(engine, "", 42, false, 100, 1000), "");
    EXPECT_EQ(fitText(engine, "ab", 42, false, 1000, 1000), "ab");
    EXPECT_EQ(fitText(engine, "ab", 0, false, 1000, 1000), "") << "a font of no size shows nothing";
    const std::string cut = fitText(engine, std::string(50, 'x'), 42, true, 100, 1000);
    EXPECT_TRUE(endsWith(cut, kEllipsis));
    // Measured with the ellipsis included, and with the same size and flag as the cut was made
    // for; other values would give another width.
    EXPECT_LE(engine.measure(cut, 42, true).width, 100);
    // One more letter would not have fitted.
    const std::string longer = cut.substr(0, cut.size() - kEllipsis.size()) + "x" + kEllipsis;
    EXPECT_GT(engine.measure(longer, 42, true).width, 100);
}

} // namespace
} // namespace plonkaro
