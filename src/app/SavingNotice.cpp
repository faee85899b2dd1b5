/*
 * Builds a hidden strip with a dark veil and a centred line of text once, then only toggles and
 * raises it according to the store's saving state. Its size comes from the stage at construction
 * and is not recomputed later.
 */
#include "SavingNotice.h"

#include "platform/display/Label.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"

#include <algorithm>

namespace plonkaro {

SavingNotice::SavingNotice(Stage& stage, const TextEngine& text, const Store& store) : stage_(stage), store_(store) {
    const float width = static_cast<float>(stage.width());
    // A thirtieth of the height, smaller where the stage is too narrow for
    // the line at that size.
    float fontSize = std::max(8.0f, static_cast<float>(stage.height()) * 0.03f);
    const float textWidth = text.measure(kText, fontSize, true).width;
    if (textWidth > width * 0.95f) fontSize *= width * 0.95f / textWidth;
    const float height = fontSize * 1.8f;

    strip_ = make<Container>();
    strip_->name = "savingNotice";
    strip_->mouseEnabled = false;
    auto veil = make<Sprite>();
    veil->mouseEnabled = false;
    veil->graphics().fillRect({0, 0, width, height}, {0x000000, 0.7f});
    strip_->addChild(veil);

    label_ = make<Label>(text);
    label_->name = "savingNoticeText";
    label_->mouseEnabled = false;
    label_->setText(kText);
    label_->setFontSize(fontSize);
    label_->setBold(true);
    label_->setColor({0xFFFFFF, 1});
    label_->setAlign(TextAlign::Center);
    label_->setTextWidth(width);
    label_->setPosition(0, (height - fontSize * 1.2f) / 2);
    strip_->addChild(label_);

    strip_->visible = false;
    stage_.root().addChild(strip_);
    update();
}

SavingNotice::~SavingNotice() {
    // The root shares ownership of the strip, so it must be detached here or it would stay on the
    // stage.
    if (strip_->parent()) strip_->parent()->removeChild(*strip_);
}

void SavingNotice::update() {
    strip_->visible = !store_.saving();
    // Above the views, the pop-ups and the banner, whatever was added since.
    Node& root = stage_.root();
    // Reordered only when visible and not already last, so most calls leave the child list alone.
    if (strip_->visible && root.children().back() != strip_) root.setChildIndex(*strip_, root.numChildren() - 1);
}

bool SavingNotice::shown() const { return strip_->visibleOnStage(); }

} // namespace plonkaro
