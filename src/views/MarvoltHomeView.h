#pragma once

#include "Category.h"
#include "CategoryHandlers.h"
#include "ViewContext.h"
#include "platform/display/Image.h"
#include "platform/display/Label.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/Scheduler.h"
#include "platform/ui/Scroller.h"
#include "platform/ui/View.h"

#include <memory>

namespace plonkaro {

// The category menu: the total points at the top left and a scrolling row
// of boxes with their progress, one for each row of the category table.
// Each time the menu is shown it is a new instance that reads the store
// afresh and writes the defaults the puzzles rely on. A tap on a box or its progress text starts
// the category behind a one-second loading overlay, or, for a finished
// category, shows the completion notice, from which it can be reset.
class MarvoltHomeView : public View {
public:
    explicit MarvoltHomeView(ViewContext& context);
    std::string className() const override { return "MarvoltHomeView"; }
    std::vector<NamedControl> controls() override;

    void view1_creationCompleteHandler();
    void callout3_clickHandler(PointerEvent& event);
    void view1_viewDeactivateHandler(BackKeyEvent& event);
    void removeHinweis(PointerEvent& event);

    // For scripts and tests.
    float scaleFactor() const { return _scaleFactor; }
    bool loadingShown() const { return uiCompLoading && uiCompLoading->parent(); }
    bool noticeShown() const { return img2 && img2->parent(); }
    const Scroller* scroller() const { return scroller_.get(); }
    Scroller* scroller() { return scroller_.get(); }
    std::vector<std::pair<std::string, const Label*>> labels() const;
    int veilLayers() const;

private:
    // The three category handlers of each row of the category table.
    friend class CategoryHandlers;

    // The parts of the set-up, in their order.
    void addTotals();
    void addBoxes();
    void addRow();

    std::shared_ptr<Image> makeBox(const Category& category, const char* picture, float x);
    // Each box stands 30·s to the right of the one before it.
    float xAfter(const Category& category) const;

    void tap(const Category& category);
    void launch(const Category& category);
    void showLoading();
    void startLoadingTimer(const Category& category);
    void loadingDone(const Category& category);
    void showNotice(const Category& category);
    void closeNotice();
    void forward(const Category& category);
    void hideMenu();
    void spinLoader();

    CategoryHandlers& handlers(const Category& category) { return *handlers_[at(category)]; }
    std::shared_ptr<Image>& box(const Category& category) { return boxes_[at(category)]; }
    std::shared_ptr<Label>& progress(const Category& category) { return progress_[at(category)]; }
    static std::size_t at(const Category& category) { return static_cast<std::size_t>(category.number - 1); }

    ViewContext& context_;
    float _scaleFactor = 0;

    std::shared_ptr<Image> background_;
    std::shared_ptr<Image> recta;
    std::shared_ptr<Image> myImage4;
    std::shared_ptr<Container> containerEndResult;
    std::shared_ptr<Image> punkteScore;
    std::shared_ptr<Label> lblPunkte;
    // One per category, in the table's order: the handlers, the box
    // (_tiereBox, _sportBox, ...) and the progress text
    // (lblFortschrittLvl1, ...).
    std::vector<std::unique_ptr<CategoryHandlers>> handlers_;
    std::vector<std::shared_ptr<Image>> boxes_;
    std::vector<std::shared_ptr<Label>> progress_;
    std::shared_ptr<Container> grouper;
    std::shared_ptr<Scroller> scroller_;

    std::shared_ptr<Container> uiCompLoading;
    std::shared_ptr<Image> loaderBarney;
    std::unique_ptr<Timer> LoadingTimer;
    int facesPrepared_ = 0;

    std::shared_ptr<Sprite> square;
    std::shared_ptr<Image> img2;
    std::shared_ptr<Image> img3;
    std::shared_ptr<Image> img4;
};

} // namespace plonkaro
