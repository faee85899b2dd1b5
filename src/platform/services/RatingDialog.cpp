/*
 * Works in two passes: the first settles all sizes without making a node, the second builds the
 * nodes from those sizes. fit() picks a scale and has measure() compute a whole Layout for it,
 * repeating with smaller scales while the panel is too tall. buildRatingDialog() then adds veil,
 * shadow and panel to the root from back to front and fills the panel with title, message and
 * buttons. Both passes must agree on the arrangement: a change to the spacing in one needs the
 * same change in the other, or the panel's height no longer matches its contents.
 */
#include "RatingDialog.h"

#include "BannerStrip.h"
#include "WrapText.h"
#include "platform/display/Density.h"
#include "platform/raster/Canvas.h"

#include <algorithm>
#include <array>

namespace plonkaro {

namespace {

// Sizes for a 1280 x 720 stage; other stages scale them.
constexpr float kDesignWidth = 1280;
constexpr float kDesignHeight = 720;
// Below this the text gets too small to read on a phone; such stages get
// a panel that fills more of the screen instead.
constexpr float kMinScale = 0.75f;
// A button a finger hits surely, in density-independent pixels.
constexpr float kFingerButtonHeight = millimetres(9);
constexpr float kPanelWidth = 640;
constexpr float kPadding = 32;
constexpr float kTitleSize = 34;
constexpr float kMessageSize = 24;
constexpr float kGap = 20;
constexpr float kButtonHeight = 64;
constexpr float kButtonGap = 16;
constexpr float kButtonTextSize = 24;
// Kept free on both sides of a button's text when its size is chosen.
constexpr float kButtonTextInset = 12;
constexpr float kPanelCorner = 18;
constexpr float kButtonCorner = 12;
constexpr float kOutline = 3;
constexpr float kShadowOffset = 6;
// Stage pixels kept free around the panel.
constexpr float kMargin = 12;

constexpr Color kVeil{0x000000, 0.55f};
constexpr Color kShadow{0x2A1400, 0.35f};
constexpr Color kPanelFill{0xFFF1D6, 1};
constexpr Color kPanelLine{0xD08A3C, 1};
constexpr Color kTitleColor{0x6B3A12, 1};
constexpr Color kMessageColor{0x4E3B2A, 1};
constexpr Color kRateFill{0xE07B24, 1};
constexpr Color kRateLine{0xB85F14, 1};
constexpr Color kRateText{0xFFFFFF, 1};
constexpr Color kPlainFill{0xFFFFFF, 1};
constexpr Color kPlainText{0x6B3A12, 1};

// Everything that depends on the scale, measured before any node is made.
struct Layout {
    // The scale the other sizes were computed with; corners, outlines and the shadow's offset are
    // multiplied by it later, when they are drawn.
    float scale = 1;
    float panelWidth = 0;
    float panelHeight = 0;
    float padding = 0;
    float gap = 0;
    float titleSize = 0;
    // Already broken into lines for the panel's inner width, like messageText, so the labels show
    // the same lines that were measured.
    std::string titleText;
    float titleHeight = 0;
    float messageSize = 0;
    std::string messageText;
    float messageHeight = 0;
    float buttonWidth = 0;
    float buttonHeight = 0;
    float buttonGap = 0;
    float buttonTextSize = 0;
    float buttonTextHeight = 0;
};

// Empty text takes no height at all, which lets measure() drop the gap that would follow an empty
// message.
float textHeight(const TextEngine& engine, const std::string& text, float size, bool bold) {
    if (text.empty()) return 0;
    const TextMetrics m = engine.measure(text, size, bold);
    return m.lineHeight * static_cast<float>(m.lines);
}

// The largest size up to `size` at which every label fits `width`.
float fittingButtonTextSize(const TextEngine& engine, const RatingDialogTexts& texts, float size, float width) {
    const std::array<const std::string*, 3> labels{&texts.rateLabel, &texts.declineLabel, &texts.laterLabel};
    // The three labels are judged together, so the buttons share one text size, set by the longest
    // label.
    auto widest = [&](float s) {
        float w = 0;
        for (const std::string* label : labels) w = std::max(w, engine.measure(*label, s, true).width);
        return w;
    };
    // Shrinks in proportion first: if the widest label takes 200 at size 24 and 150 is available,
    // the guess is 24 * 150 / 200 = 18. The loop below then goes down in half steps and stops at
    // 6, even if a label is still too wide there.
    const float atSize = widest(size);
    if (atSize > width && atSize > 0) size *= width / atSize;
    // Fonts come in whole pixel sizes, so the proportional guess can be a
    // little too big.
    while (size > 6 && widest(size) > width) size -= 0.5f;
    return size;
}

// minButtonHeight: the least height of a button in stage pixels, however
// small the rest is made to fit.
Layout measure(const TextEngine& engine, float scale, float maxPanelWidth, float minButtonHeight,
               const RatingDialogTexts& texts) {
    Layout l;
    l.scale = scale;
    l.panelWidth = std::min(kPanelWidth * scale, maxPanelWidth);
    l.padding = kPadding * scale;
    l.gap = kGap * scale;
    // At scale 1 with room enough the panel is 640 wide and leaves 640 - 64 = 576 for its
    // contents. The three buttons share that less two gaps, (576 - 32) / 3 = 181.3 each, and their
    // text gets 24 less.
    const float inner = l.panelWidth - 2 * l.padding;

    l.titleSize = kTitleSize * scale;
    l.titleText = wrapText(engine, texts.title, l.titleSize, true, inner);
    l.titleHeight = textHeight(engine, l.titleText, l.titleSize, true);

    l.messageSize = kMessageSize * scale;
    l.messageText = wrapText(engine, texts.message, l.messageSize, false, inner);
    l.messageHeight = textHeight(engine, l.messageText, l.messageSize, false);

    l.buttonGap = kButtonGap * scale;
    // The floor does not shrink with the scale, so a smaller scale lowers the text and the gaps
    // but not the buttons beyond this height.
    l.buttonHeight = std::max(kButtonHeight * scale, minButtonHeight);
    l.buttonWidth = (inner - 2 * l.buttonGap) / 3;
    l.buttonTextSize =
        fittingButtonTextSize(engine, texts, kButtonTextSize * scale, l.buttonWidth - 2 * kButtonTextInset * scale);
    // Measured on a fixed sample with a tall letter and a descender rather than on the labels, so
    // the texts of the three buttons sit at the same height.
    l.buttonTextHeight = engine.measure("Ag", l.buttonTextSize, true).lineHeight;

    // Between message and buttons lie one and a half gaps, or half a gap more after the title's
    // when there is no message. At scale 1 with a title of 40, a message of 60 and buttons of 64
    // the sum is 32 + 40 + 20 + 60 + 20 + 10 + 64 + 32 = 278.
    l.panelHeight = l.padding + l.titleHeight + l.gap + l.messageHeight + (l.messageHeight > 0 ? l.gap : 0) +
                    l.gap / 2 + l.buttonHeight + l.padding;
    return l;
}

// The stage's scale, at least as large as makes the buttons as tall as a
// finger needs; shrunk until the panel fits the free area of the stage,
// the buttons keeping the finger's height.
Layout fit(const TextEngine& engine, float freeWidth, float freeHeight, float bannerStrip, float density,
           const RatingDialogTexts& texts) {
    const float fingerButton = kFingerButtonHeight * density;
    // The strip is added back because the design height covers the whole stage. A 1280 x 720 stage
    // of density 1 has 1256 x 646 free, giving min(0.981, 696 / 720) = 0.967 unless the finger's
    // height asks for more.
    float scale = std::max({std::min(freeWidth / kDesignWidth, (freeHeight + bannerStrip) / kDesignHeight), kMinScale,
                            fingerButton / kButtonHeight});
    Layout l = measure(engine, scale, freeWidth, fingerButton, texts);
    // One proportional step may not be enough, because the text wraps anew and the buttons have a
    // fixed least height. Each attempt therefore takes off at least 5 percent: a panel of 600 in
    // 500 free shrinks by 0.83, one of 510 by 0.95. After twelve attempts the last layout is used,
    // even if it is still too tall.
    for (int attempt = 0; attempt < 12 && l.panelHeight > freeHeight; ++attempt) {
        scale *= std::min(0.95f, freeHeight / l.panelHeight);
        l = measure(engine, scale, freeWidth, fingerButton, texts);
    }
    return l;
}

// Takes the outline's points from the path's first contour; a path without contours gives an empty
// list.
std::vector<Vec2> roundedRect(Rect r, float radius) {
    const Path path = Path::roundedRect(r, radius);
    if (path.contours().empty()) return {};
    return path.contours().front().points;
}

void drawBox(Sprite& sprite, Rect r, float radius, Color fill, Color line, float lineThickness) {
    Graphics::Polygon shape;
    shape.points = roundedRect(r, radius);
    shape.fillColor = fill;
    shape.line = {lineThickness, line};
    sprite.graphics().polygon(std::move(shape));
}

// The text is centred within the given width, so callers position the label by the left edge of
// its column, not by its middle.
std::shared_ptr<Label> makeLabel(const TextEngine& engine, const std::string& text, float size, bool bold, Color color,
                                 float width) {
    auto label = make<Label>(engine);
    label->setText(text);
    label->setFontSize(size);
    label->setBold(bold);
    label->setColor(color);
    label->setTextWidth(width);
    label->setAlign(TextAlign::Center);
    label->mouseEnabled = false; // a press on the text belongs to what it labels
    return label;
}

std::shared_ptr<Sprite> makeButton(const TextEngine& engine, const Layout& l, const std::string& name,
                                   const std::string& text, Color fill, Color line, Color textColor) {
    auto button = make<Sprite>();
    button->name = name;
    // The outline is three quarters as thick as the panel's.
    drawBox(*button, {0, 0, l.buttonWidth, l.buttonHeight}, kButtonCorner * l.scale, fill, line,
            kOutline * l.scale * 0.75f);
    auto label = makeLabel(engine, text, l.buttonTextSize, true, textColor, l.buttonWidth);
    label->name = name + "Label";
    // Centres one line of text: a button of 64 with a line height of 30 puts the label 17 down.
    label->setPosition(0, (l.buttonHeight - l.buttonTextHeight) / 2);
    button->addChild(label);
    return button;
}

} // namespace

RatingDialog buildRatingDialog(const TextEngine& engine, int stageWidth, int stageHeight,
                               const RatingDialogTexts& texts, float stageDensity) {
    const float width = static_cast<float>(stageWidth);
    const float height = static_cast<float>(stageHeight);
    // A density of zero or less counts as 1, since the strip and the finger's height are
    // multiplied by it.
    const float density = stageDensity > 0 ? stageDensity : 1;
    // The banner's strip at the bottom of the stage stays visible below the panel.
    const float bannerStrip = bannerStripHeight(density);
    const float freeTop = kMargin;
    // The margin is taken off above and below; a stage too short for both and the strip has no
    // free height rather than a negative one.
    const float freeHeight = std::max(0.0f, height - bannerStrip - 2 * kMargin);
    const Layout l = fit(engine, width - 2 * kMargin, freeHeight, bannerStrip, density, texts);

    RatingDialog d;
    d.root = make<Container>();
    d.root->name = "ratingDialog";

    d.veil = make<Sprite>();
    d.veil->name = "ratingVeil";
    d.veil->graphics().fillRect({0, 0, width, height}, kVeil);
    d.root->addChild(d.veil);

    const float panelX = (width - l.panelWidth) / 2;
    // Centred in the free area, not on the stage: a panel of 278 in 646 free starts at 12 + 184 =
    // 196. One that is too tall starts at the top margin and runs over at the bottom, so the title
    // stays in view.
    const float panelY = freeTop + std::max(0.0f, (freeHeight - l.panelHeight) / 2);

    auto shadow = make<Sprite>();
    shadow->name = "ratingShadow";
    // The shadow sticks out past the panel's right and lower edges; it takes no presses there.
    shadow->mouseEnabled = false;
    drawBox(*shadow, {0, 0, l.panelWidth, l.panelHeight}, kPanelCorner * l.scale, kShadow, kShadow, 0);
    shadow->setPosition(panelX + kShadowOffset * l.scale, panelY + kShadowOffset * l.scale);
    d.root->addChild(shadow);

    d.panel = make<Sprite>();
    d.panel->name = "ratingPanel";
    drawBox(*d.panel, {0, 0, l.panelWidth, l.panelHeight}, kPanelCorner * l.scale, kPanelFill, kPanelLine,
            kOutline * l.scale);
    d.panel->setPosition(panelX, panelY);
    d.root->addChild(d.panel);

    const float inner = l.panelWidth - 2 * l.padding;
    float y = l.padding;
    d.title = makeLabel(engine, l.titleText, l.titleSize, true, kTitleColor, inner);
    d.title->name = "ratingTitle";
    d.title->setPosition(l.padding, y);
    d.panel->addChild(d.title);
    y += l.titleHeight + l.gap;

    d.message = makeLabel(engine, l.messageText, l.messageSize, false, kMessageColor, inner);
    d.message->name = "ratingMessage";
    d.message->setPosition(l.padding, y);
    d.panel->addChild(d.message);

    // Reckoned from the panel's bottom edge, so the space above the buttons is whatever measure()
    // left between them and the text.
    const float buttonY = l.panelHeight - l.padding - l.buttonHeight;
    d.rateButton = makeButton(engine, l, "ratingYes", texts.rateLabel, kRateFill, kRateLine, kRateText);
    d.declineButton = makeButton(engine, l, "ratingNo", texts.declineLabel, kPlainFill, kPanelLine, kPlainText);
    d.laterButton = makeButton(engine, l, "ratingLater", texts.laterLabel, kPlainFill, kPanelLine, kPlainText);
    // At scale 1 the buttons start at 32, 229.3 and 426.7, and the last ends at 608, one padding
    // short of the panel's right edge.
    float x = l.padding;
    for (const auto& button : {d.rateButton, d.declineButton, d.laterButton}) {
        button->setPosition(x, buttonY);
        d.panel->addChild(button);
        x += l.buttonWidth + l.buttonGap;
    }
    return d;
}

} // namespace plonkaro
