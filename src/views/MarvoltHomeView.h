#pragma once

#include "Category.h"
#include "ViewContext.h"
#include "platform/display/Image.h"
#include "platform/display/Label.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/Scheduler.h"
#include "platform/ui/Scroller.h"
#include "platform/ui/View.h"

#include <array>
#include <memory>

namespace plonkaro {

// The category menu: the total points at the top left and a scrolling row
// of the four category boxes with their progress. Each time the menu is
// shown it is a new instance that reads the store afresh and writes the
// defaults the puzzles rely on. A tap on a box or its progress text starts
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

    // Taps on a category's box or progress text.
    void button1_clickHandler(PointerEvent& event);
    void button2_clickHandler(PointerEvent& event);
    void button5_clickHandler(PointerEvent& event);
    void button6_clickHandler(PointerEvent& event);
    // The loading timer's end: the category's puzzle is pushed.
    void loadLevels();
    void loadLevels3();
    void loadLevels5();
    void loadLevels7();
    // Forward on the completion notice: reset and launch.
    void loadLevels2(PointerEvent& event);
    void loadLevels4(PointerEvent& event);
    void loadLevels6(PointerEvent& event);
    void loadLevels8(PointerEvent& event);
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
    void tap(int category);
    void launch(int category);
    void showLoading();
    void startLoadingTimer(int category);
    void loadingDone(int category);
    void showNotice(int category);
    void closeNotice();
    void forward(int category);
    void hideMenu();
    void spinLoader();

    std::shared_ptr<Image>& box(int category) { return boxes_[static_cast<std::size_t>(category - 1)]; }
    std::shared_ptr<Label>& progress(int category) { return progress_[static_cast<std::size_t>(category - 1)]; }

    ViewContext& context_;
    float _scaleFactor = 0;

    std::shared_ptr<Image> background_;
    std::shared_ptr<Image> recta;
    std::shared_ptr<Image> myImage4;
    std::shared_ptr<Container> containerEndResult;
    std::shared_ptr<Image> punkteScore;
    std::shared_ptr<Label> lblPunkte;
    // _tiereBox, _sportBox, _nahrungBox, _staedteBox.
    std::array<std::shared_ptr<Image>, 4> boxes_;
    // lblFortschrittLvl1 to lblFortschrittLvl4.
    std::array<std::shared_ptr<Label>, 4> progress_;
    std::shared_ptr<Container> grouper;
    std::shared_ptr<Scroller> scroller_;

    std::shared_ptr<Container> uiCompLoading;
    std::shared_ptr<Image> loaderBarney;
    std::unique_ptr<Timer> LoadingTimer;
    int loadingCategory_ = 0;
    int facesPrepared_ = 0;

    std::shared_ptr<Sprite> square;
    std::shared_ptr<Image> img2;
    std::shared_ptr<Image> img3;
    std::shared_ptr<Image> img4;
    int noticeCategory_ = 0;
};

} // namespace plonkaro
