/*
 * Shows a callout with two pictures: one reflects the stored sound setting, the other leads back
 * to the menu. createContent builds the row with the first picture still blank, and
 * callout1_initializeHandler fills it in, so the content must exist before initialize fires. A tap
 * on img1 does no more here than close the callout.
 */
#include "MyCallout.h"

#include "StoreKeys.h"
#include "art/DesignUnits.h"
#include "art/PictureLibrary.h"
#include "platform/display/Stage.h"
#include "platform/store/Readings.h"
#include "platform/ui/Navigator.h"

namespace plonkaro {

MyCallout::MyCallout(ViewContext& context)
    : Callout(context.stage),
      soundAn(context.pictures.get("soundAn")),
      soundAus(context.pictures.get("soundAus")),
      context_(context) {
    horizontalPosition = HorizontalPosition::Middle;
    verticalPosition = VerticalPosition::Before;
    contentBackgroundAlpha = 0;
    chromeColor = 0x996600;
    backgroundColor = 0x996600;
    backgroundAlpha = 1;
    initialize.bind(this, &MyCallout::callout1_initializeHandler);
}

std::shared_ptr<Node> MyCallout::createContent() {
    // Sized like the puzzle view's controls: design units times its scale.
    const float s = static_cast<float>(design::puzzleScale(context_.stage.width()));
    hgroup2 = make<HGroup>();
    hgroup2->name = "hgroup2";
    hgroup2->gap = 16 * s;
    hgroup2->setPadding(6 * s);
    img1 = make<Image>();
    img1->name = "img1";
    img1->setScale(s);
    img2 = make<Image>(context_.pictures.get("calloutBack"));
    img2->name = "img2";
    img2->setScale(s);
    // The layout's own handlers, bound first, so they run before any that
    // the puzzle view binds later to the same pictures.
    img1->tapped.bind(this, &MyCallout::closeOnTap);
    img2->tapped.bind(this, &MyCallout::img2_clickHandler);
    // Bound second, so the change of view comes before the closing.
    img2->tapped.bind(this, &MyCallout::closeOnTap);
    hgroup2->add(img1);
    hgroup2->add(img2);
    return hgroup2;
}

void MyCallout::callout1_initializeHandler() {
    const std::optional<Json> sound = context_.store.read(keys::kSound);
    const bool isText = sound && sound->is_string();
    // A setting that is not set counts as sound on. Any other text, or a value that is not text,
    // leaves the picture unchanged.
    if (!isSet(sound) || (isText && sound->get<std::string>() == keys::kSoundOn)) {
        img1->setPicture(soundAn);
    } else if (isText && sound->get<std::string>() == keys::kSoundOff) {
        img1->setPicture(soundAus);
    }
    // The new picture can change the row's size, so the row is laid out before the callout is
    // positioned.
    hgroup2->layout();
    updatePosition();
}

void MyCallout::img2_clickHandler(PointerEvent&) {
    // Popped before the push, so the menu takes the current view's place and the stack does not
    // grow.
    context_.navigator.popView();
    context_.navigator.pushView("MarvoltHomeView");
}

void MyCallout::closeOnTap(PointerEvent&) { close(); }

std::vector<NamedControl> MyCallout::controls() const {
    // Testing img1 is enough for both pictures, since createContent makes them together.
    if (!isOpen() || !img1) return {};
    return {{"img1", img1.get()}, {"img2", img2.get()}};
}

} // namespace plonkaro
