#include "SavingNotice.h"

#include "platform/display/Label.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"

#include <algorithm>
#include <tuple>

namespace plonkaro {

SavingNotice::SavingNotice(Stage& stage, const TextEngine& text, const Store& store)
    : stage_(stage), text_(text), store_(store) {
    strip_ = make<Container>();
    strip_->name = "savingNotice";
    strip_->mouseEnabled = false;
    saving_ = makeLine("savingNoticeText", kText);
    const auto aside = store_.keptAside();
    keptAside_ = makeLine("keptAsideNoticeText", aside ? kKeptAsidePrefix + *aside : "");
    strip_->visible = false;
    stage_.root().addChild(strip_);
    update();
}

SavingNotice::~SavingNotice() {
    // The root shares ownership of the strip, so it must be detached here or it would stay on the
    // stage.
    if (strip_->parent()) strip_->parent()->removeChild(*strip_);
}

// One line on a dark veil across the stage: a thirtieth of the height,
// smaller where the stage is too narrow for the line at that size (fitted
// when it first shows).
SavingNotice::Line SavingNotice::makeLine(const std::string& name, const std::string& text) {
    Line line;
    line.veil = make<Sprite>();
    line.veil->mouseEnabled = false;
    strip_->addChild(line.veil);

    line.label = make<Label>(text_);
    line.label->name = name;
    line.label->mouseEnabled = false;
    line.label->setText(text);
    line.label->setFontSize(std::max(8.0f, static_cast<float>(stage_.height()) * 0.03f));
    line.label->setBold(true);
    line.label->setColor({0xFFFFFF, 1});
    line.label->setAlign(TextAlign::Center);
    line.label->setTextWidth(static_cast<float>(stage_.width()));
    strip_->addChild(line.label);
    return line;
}

// Measuring a line loads the bold face's glyphs for it, which a start that
// saves as it should never needs: so it is done the first time it shows.
void SavingNotice::fit(Line& line) {
    if (line.fitted) return;
    line.fitted = true;
    const float width = static_cast<float>(stage_.width());
    float fontSize = line.label->fontSize();
    const float textWidth = text_.measure(line.label->text(), fontSize, true).width;
    if (textWidth > width * 0.95f) fontSize *= width * 0.95f / textWidth;
    line.label->setFontSize(fontSize);
    line.height = fontSize * 1.8f;
    line.veil->graphics().fillRect({0, 0, width, line.height}, {0x000000, 0.7f});
}

void SavingNotice::update() {
    const bool saving = !store_.saving();
    const bool aside = !keptAside_.label->text().empty();
    if (saving) fit(saving_);
    if (aside) fit(keptAside_);
    // The line about a file set aside stands below the other when both show.
    const float asideTop = saving ? saving_.height : 0;
    for (auto [line, visible, top] : {std::tuple{&saving_, saving, 0.0f}, std::tuple{&keptAside_, aside, asideTop}}) {
        line->veil->visible = visible;
        line->label->visible = visible;
        line->veil->setPosition(0, top);
        line->label->setPosition(0, top + (line->height - line->label->fontSize() * 1.2f) / 2);
    }
    strip_->visible = saving || aside;
    // Above the views, the pop-ups and the banner, whatever was added since.
    Node& root = stage_.root();
    if (strip_->visible && root.children().back() != strip_) root.setChildIndex(*strip_, root.numChildren() - 1);
}

bool SavingNotice::shown() const { return saving_.label->visibleOnStage(); }

std::vector<std::string> SavingNotice::linesShown() const {
    std::vector<std::string> lines;
    for (const Line* line : {&saving_, &keptAside_}) {
        if (line->label->visibleOnStage()) lines.push_back(line->label->text());
    }
    return lines;
}

} // namespace plonkaro
