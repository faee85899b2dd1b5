/*
 * Checks how a rating dialog is laid out on stages of different sizes and densities, and how text
 * is broken into lines. The parameterised test builds one dialog per stage case and works from the
 * outside in: veil, panel, title and message, then the buttons from left to right. The scale tests
 * build two dialogs and compare them, so they pin ratios and equalities, not pixel sizes. Text is
 * measured with the same engine that was handed to the builder or to wrapText, so both sides work
 * from the same widths.
 */
#include "platform/display/Density.h"
#include "platform/services/RatingDialog.h"
#include "platform/services/WrapText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace plonkaro {
namespace {

const RatingDialogTexts kGerman{"Bewertung", "Bitte bewerten Sie die App und untersützen somit die Entwicklung.", "Ja",
                                "Nein", "Jetzt nicht"};

// A final newline adds no line and an empty text gives none, but an empty line in the middle is
// kept: "a\n\nb" gives three.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The words of a text, whatever its line breaks.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    // Extraction skips any run of spaces and newlines, so a text and its wrapped form give equal
    // lists as long as no word was lost, split or reordered.
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

bool inside(const Rect& inner, const Rect& outer) {
    // Slack for float rounding, in stage pixels. Edges that touch count as inside, so a rectangle
    // is inside itself.
    constexpr float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.right() <= outer.right() + e &&
           inner.bottom() <= outer.bottom() + e;
}

std::string describe(const Rect& r) {
    std::ostringstream os;
    os << "{" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << "}";
    return os.str();
}

// Every line of a label is at most as wide as the label is set to be.
void expectLinesFit(const TextEngine& engine, const Label& label) {
    // Each line is measured by itself, in the label's own size and weight, since the width limit
    // holds per line and not for the whole text.
    for (const std::string& line : linesOf(label.text())) {
        EXPECT_LE(engine.measure(line, label.fontSize(), label.bold()).width, label.textWidth() + 0.01f)
            << label.name << ": \"" << line << "\"";
    }
}

struct StageCase {
    const char* what;
    int width;
    int height;
    RatingDialogTexts texts;
    float density = 1; // stage pixels per density-independent pixel
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StageCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StageCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class RatingDialogLayout : public ::testing::TestWithParam<StageCase> {
protected:
    TextEngine engine;
};

TEST_P(RatingDialogLayout, FitsTheStageAboveTheBannerWithEverythingReadable) {
    const StageCase& c = GetParam();
    const RatingDialog d = buildRatingDialog(engine, c.width, c.height, c.texts, c.density);
    const float w = float(c.width), h = float(c.height);
    // The strip kept free at the bottom grows with density: at 2.6 it is 130 pixels, which leaves
    // 941 of a phone's 1071 for the panel.
    const float bannerStrip = 50 * c.density;

    const Rect veil = d.veil->stageBounds();
    // The stage is the inner rectangle here, so the veil may reach beyond it but must not fall
    // short.
    EXPECT_TRUE(inside({0, 0, w, h}, veil)) << "the veil covers the stage: " << describe(veil);

    const Rect panel = d.panel->stageBounds();
    EXPECT_TRUE(inside(panel, {0, 0, w, h - bannerStrip})) << "panel " << describe(panel) << " leaves the free stage";
    EXPECT_NEAR(panel.x + panel.w / 2, w / 2, 1) << "panel is centred";
    EXPECT_GE(panel.w, w * 0.3f) << "a panel this narrow is hard to read";

    const Rect title = d.title->stageBounds();
    const Rect message = d.message->stageBounds();
    EXPECT_TRUE(inside(title, panel)) << describe(title);
    EXPECT_TRUE(inside(message, panel)) << describe(message);
    EXPECT_LE(title.bottom(), message.y);
    expectLinesFit(engine, *d.title);
    expectLinesFit(engine, *d.message);
    // Wrapping may turn spaces into line breaks, so the words are compared and not the strings.
    EXPECT_EQ(wordsOf(d.message->text()), wordsOf(c.texts.message)) << "wrapping keeps every word";
    EXPECT_GE(d.message->fontSize(), 12.0f);

    // The three arrays run in parallel, in the order the buttons stand from left to right; the
    // overlap check in the loop relies on that order.
    const std::shared_ptr<Sprite> buttons[] = {d.rateButton, d.declineButton, d.laterButton};
    const char* names[] = {"ratingYes", "ratingNo", "ratingLater"};
    const std::string* labels[] = {&c.texts.rateLabel, &c.texts.declineLabel, &c.texts.laterLabel};
    // Starting at the panel's left edge makes the first button keep a margin too, as the
    // comparison in the loop is strict.
    float previousRight = panel.x;
    for (int i = 0; i < 3; ++i) {
        const Sprite& button = *buttons[i];
        EXPECT_EQ(button.name, names[i]);
        const Rect r = button.stageBounds();
        EXPECT_TRUE(inside(r, panel)) << names[i] << " " << describe(r);
        EXPECT_GE(r.y, message.bottom()) << names[i] << " overlaps the message";
        EXPECT_GT(r.x, previousRight) << names[i] << " overlaps the button on its left";
        previousRight = r.right();
        EXPECT_GE(r.h, millimetres(9) * c.density - 0.01f) << names[i] << " is too small to hit with a finger";

        // This has to stop the test: front() on an empty list of children would be undefined.
        ASSERT_EQ(button.numChildren(), 1u);
        // A cast to a reference throws if the child is not a Label, so a wrong type fails the test
        // and is not read as a label.
        const auto& label = dynamic_cast<const Label&>(*button.children().front());
        EXPECT_EQ(label.text(), *labels[i]);
        EXPECT_LE(engine.measure(label.text(), label.fontSize(), true).width, r.w) << names[i];
        EXPECT_TRUE(inside(label.stageBounds(), r)) << names[i];
    }
    EXPECT_FLOAT_EQ(d.rateButton->stageBounds().y, d.laterButton->stageBounds().y) << "one row";
}

RatingDialogTexts longTexts() {
    RatingDialogTexts t = kGerman;
    t.title = "Gefällt Ihnen Plonkaro? Dann freuen wir uns sehr über Ihre Bewertung";
    // The right side is built in full before it is assigned, so the message ends up as four copies
    // of the original, joined by spaces.
    t.message = t.message + " " + t.message + " " + t.message + " " + t.message;
    t.laterLabel = "Vielleicht später einmal";
    return t;
}

// The last argument makes each case's name part of its test's name, so the names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(StageSizes, RatingDialogLayout,
                         ::testing::Values(StageCase{"small", 800, 480, kGerman},
                                           StageCase{"tablet", 1024, 768, kGerman},
                                           StageCase{"desktop", 1280, 720, kGerman},
                                           StageCase{"fullHd", 1920, 1080, kGerman},
                                           StageCase{"smallLongTexts", 800, 480, longTexts()},
                                           StageCase{"fullHdLongTexts", 1920, 1080, longTexts()},
                                           // Phones' browsers: device pixels per CSS pixel.
                                           StageCase{"phone", 2379, 1071, kGerman, 2.6f},
                                           StageCase{"phoneBesideANotch", 2129, 1071, kGerman, 2.6f},
                                           StageCase{"phoneLongTexts", 2379, 1071, longTexts(), 2.6f},
                                           StageCase{"tabletBrowser", 2360, 1640, kGerman, 2}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.what); });

// The desktop's stage at density 1 keeps the dialog it had before buttons
// were sized for a finger: the same as at a density too low for the
// finger's minimum to matter.
TEST(RatingDialogScale, TheDesktopStageKeepsItsSizes) {
    TextEngine engine;
    const RatingDialog desktop = buildRatingDialog(engine, 1280, 720, kGerman, 1);
    const RatingDialog stageAlone = buildRatingDialog(engine, 1280, 720, kGerman, 0.25f);
    EXPECT_FLOAT_EQ(desktop.rateButton->stageBounds().h, stageAlone.rateButton->stageBounds().h);
    EXPECT_FLOAT_EQ(desktop.panel->stageBounds().w, stageAlone.panel->stageBounds().w);
    EXPECT_FLOAT_EQ(desktop.panel->stageBounds().h, stageAlone.panel->stageBounds().h);
    EXPECT_FLOAT_EQ(desktop.message->fontSize(), stageAlone.message->fontSize());
}

// On a phone the stage's own scale would make the buttons 5.6 mm high;
// the finger's needs make the whole panel larger, its text with it, not
// the buttons alone.
TEST(RatingDialogScale, APhoneGetsALargerPanelForItsButtons) {
    TextEngine engine;
    const float density = 2.6f;
    const RatingDialog phone = buildRatingDialog(engine, 2379, 1071, kGerman, density);
    const RatingDialog stageAlone = buildRatingDialog(engine, 2379, 1071, kGerman, 0.25f);
    // The factor by which the stage's own button height must grow to reach the finger's minimum.
    // With 5.6 mm against 9 mm it is about 1.6.
    const float grown = millimetres(9) * density / stageAlone.rateButton->stageBounds().h;
    ASSERT_GT(grown, 1.5f) << "the stage alone gives buttons a finger can hit";
    EXPECT_GE(phone.rateButton->stageBounds().h, millimetres(9) * density - 0.01f);
    // Text and panel must grow by nearly the same factor as the buttons; the 0.95 leaves five
    // percent for rounding and fitting.
    EXPECT_GT(phone.message->fontSize(), stageAlone.message->fontSize() * grown * 0.95f);
    EXPECT_GT(phone.panel->stageBounds().w, stageAlone.panel->stageBounds().w * grown * 0.95f);
}

TEST(RatingDialogScale, GrowsWithTheStage) {
    TextEngine engine;
    const RatingDialog small = buildRatingDialog(engine, 800, 480, kGerman);
    const RatingDialog large = buildRatingDialog(engine, 1920, 1080, kGerman);
    // The stage grows 2.4 times in width and 2.25 times in height, so a factor of 1.5 leaves the
    // layout room to choose its exact scale.
    EXPECT_GT(large.panel->stageBounds().w, small.panel->stageBounds().w * 1.5f);
    EXPECT_GT(large.message->fontSize(), small.message->fontSize());
}

class WrapTextTest : public ::testing::Test {
protected:
    TextEngine engine;
    static constexpr float kSize = 20;
};

TEST_F(WrapTextTest, BreaksAtSpacesIntoLinesThatFit) {
    const std::string text = "Bitte bewerten Sie die App und untersützen somit die Entwicklung.";
    // The whole text is 2.5 times this width. Two lines could hold only 2 of those 2.5 parts, so
    // at least three are needed.
    const float width = engine.measure(text, kSize, false).width / 2.5f;
    const std::string wrapped = wrapText(engine, text, kSize, false, width);

    const auto lines = linesOf(wrapped);
    EXPECT_GE(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_LE(engine.measure(line, kSize, false).width, width) << line;
        EXPECT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
    }
    EXPECT_EQ(wordsOf(wrapped), wordsOf(text));
}

TEST_F(WrapTextTest, KeepsShortTextAndExistingBreaks) {
    EXPECT_EQ(wrapText(engine, "Ja", kSize, false, 500), "Ja");
    // No line needs breaking at this width, so the result must equal the input exactly, its own
    // newline included.
    EXPECT_EQ(wrapText(engine, "Erste Zeile\nZweite", kSize, false, 500), "Erste Zeile\nZweite");
    EXPECT_EQ(wrapText(engine, "", kSize, false, 500), "");
}

TEST_F(WrapTextTest, AWordTooWideStandsAlone) {
    // Wide enough for both short words together, so it is the long word alone that forces the two
    // breaks. That word is wider than the limit and must come out whole, neither split nor
    // dropped.
    const float width = engine.measure("Ja Nein", kSize, false).width;
    EXPECT_EQ(wrapText(engine, "Ja Donaudampfschifffahrt Nein", kSize, false, width),
              "Ja\nDonaudampfschifffahrt\nNein");
}

} // namespace
} // namespace plonkaro
