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
    if (strip_->parent()) strip_->parent()->removeChild(*strip_);
}

// One line on a dark veil across the stage: a thirtieth of the height,
// smaller where the stage is too narrow for the line at that size.
SavingNotice::Line SavingNotice::makeLine(const std::string& name, const std::string& text) {
    const float width = static_cast<float>(stage_.width());
    float fontSize = std::max(8.0f, static_cast<float>(stage_.height()) * 0.03f);
    const float textWidth = text_.measure(text, fontSize, true).width;
    if (textWidth > width * 0.95f) fontSize *= width * 0.95f / textWidth;
    Line line;
    line.height = fontSize * 1.8f;
    line.veil = make<Sprite>();
    line.veil->mouseEnabled = false;
    line.veil->graphics().fillRect({0, 0, width, line.height}, {0x000000, 0.7f});
    strip_->addChild(line.veil);

    line.label = make<Label>(text_);
    line.label->name = name;
    line.label->mouseEnabled = false;
    line.label->setText(text);
    line.label->setFontSize(fontSize);
    line.label->setBold(true);
    line.label->setColor({0xFFFFFF, 1});
    line.label->setAlign(TextAlign::Center);
    line.label->setTextWidth(width);
    line.label->setPosition(0, (line.height - fontSize * 1.2f) / 2);
    strip_->addChild(line.label);
    return line;
}

void SavingNotice::update() {
    const bool saving = !store_.saving();
    const bool aside = !keptAside_.label->text().empty();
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
