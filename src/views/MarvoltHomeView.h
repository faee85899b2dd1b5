#pragma once

#include "ViewContext.h"
#include "platform/ui/View.h"

namespace plonkaro {

// The category menu, the navigator's first view.
class MarvoltHomeView : public View {
public:
    explicit MarvoltHomeView(ViewContext& context);
    std::string className() const override { return "MarvoltHomeView"; }

    void view1_viewDeactivateHandler(BackKeyEvent& event);

private:
    ViewContext& context_;
};

} // namespace plonkaro
