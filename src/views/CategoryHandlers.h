#pragma once

#include "Category.h"
#include "platform/display/Node.h"
#include "platform/runtime/Signal.h"

namespace plonkaro {

class MarvoltHomeView;

// The menu's three handlers of one category, bound with the category they
// serve: the menu binds one of these per row of the category table where
// it would otherwise need a member function per category and handler. The
// names the game's description gives them (button1_clickHandler,
// loadLevels, loadLevels2 for the animals) are in the category's row.
class CategoryHandlers : public Receiver {
public:
    CategoryHandlers(MarvoltHomeView& menu, const Category& category) : menu_(menu), category_(category) {}

    const Category& category() const { return category_; }

    // A tap on the category's box or its progress text (tapHandler).
    void clickHandler(PointerEvent& event);
    // The end of the loading second: the category's puzzle is pushed
    // (loadingHandler).
    void loadingHandler();
    // Forward on the category's completion notice: reset and launch
    // (forwardHandler).
    void forwardHandler(PointerEvent& event);

private:
    MarvoltHomeView& menu_;
    const Category& category_;
};

} // namespace plonkaro
