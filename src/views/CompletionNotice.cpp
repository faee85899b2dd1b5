/*
 * Builds the three notice pictures with one local helper and returns them without handlers, so the
 * caller binds the taps and later takes the pictures out of the parent.
 */
#include "CompletionNotice.h"

namespace plonkaro {

CompletionNotice addCompletionNotice(Node& parent, const PictureLibrary& pictures, const CompletionNoticePlaces& places,
                                     float scale) {
    auto place = [&](const char* name, const char* picture, Vec2 at) {
        auto image = make<Image>(pictures.get(picture));
        image->name = name;
        image->setScale(scale);
        image->setPosition(at.x, at.y);
        parent.addChild(image);
        return image;
    };
    CompletionNotice notice;
    // Later children lie on top, so the two buttons stay above the notice picture wherever they
    // overlap it.
    notice.img2 = place("img2", "hinweisLvl1", places.notice);
    notice.img3 = place("img3", "btnClose", places.close);
    notice.img4 = place("img4", "buttonforward", places.forward);
    return notice;
}

} // namespace plonkaro
