#pragma once

#include "ViewContext.h"
#include "platform/display/Image.h"
#include "platform/ui/Callout.h"
#include "platform/ui/HGroup.h"
#include "platform/ui/View.h"

#include <vector>

namespace plonkaro {

// The in-puzzle menu: a callout above the menu button with the sound switch
// (img1) and the way back to the category menu (img2).
class MyCallout : public Callout {
public:
    explicit MyCallout(ViewContext& context);

    // The icons that the sound switch shows.
    PictureRef soundAn;
    PictureRef soundAus;

    std::shared_ptr<Image> img1;
    std::shared_ptr<Image> img2;

    void callout1_initializeHandler();
    void img2_clickHandler(PointerEvent& event);

    std::vector<NamedControl> controls() const;

protected:
    std::shared_ptr<Node> createContent() override;

private:
    void closeOnTap(PointerEvent& event);

    ViewContext& context_;
    std::shared_ptr<HGroup> hgroup2;
};

} // namespace plonkaro
