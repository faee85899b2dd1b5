#include "MarvoltHomeView.h"

#include "platform/display/Stage.h"
#include "platform/runtime/System.h"

namespace plonkaro {

MarvoltHomeView::MarvoltHomeView(ViewContext& context)
    : View(context.stage.width(), context.stage.height()), context_(context) {
    title = "HomeView";
    actionBarVisible = false;
    destructionPolicy = DestructionPolicy::Auto;
    setBackgroundColor(0x1A1A1A);
    backKeyPressed.bind(this, &MarvoltHomeView::view1_viewDeactivateHandler);
}

// The back key in the menu ends the program at once, whatever the stack holds.
void MarvoltHomeView::view1_viewDeactivateHandler(BackKeyEvent&) { context_.system.quit(); }

} // namespace plonkaro
