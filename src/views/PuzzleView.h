#pragma once

#include "Category.h"
#include "Playfield.h"
#include "PuzzleRound.h"
#include "PuzzleSnapshot.h"
#include "ViewContext.h"
#include "platform/audio/Sound.h"
#include "platform/display/Image.h"
#include "platform/display/Label.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/Scheduler.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/System.h"
#include "platform/ui/View.h"

#include <box2d/box2d.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plonkaro {

class MyCallout;
class TileKnocks;

// The physics container: the puzzle's layers. It catches taps on the whole
// playfield, also where no tile or floor lies, so that a tap there closes
// the in-puzzle menu.
class PhysicsContainer : public Node {
public:
    PhysicsContainer(float width, float height) : width_(width), height_(height) {}
    std::optional<Rect> contentBounds() const override { return Rect{0, 0, width_, height_}; }

private:
    float width_;
    float height_;
};

// A puzzle of one category: a word's letter tiles fall into a walled box
// under physics, and the player drags them until, read left to right,
// they spell the word with the finger up and every tile at rest. The view
// is made anew for every puzzle; its set-up runs on its activation. The
// navigator knows it by its category's view class name (`Game`,
// `Game2Sport`, ...): one class per row of the category table. It keeps
// the screen (layers, badge, result, notice, menu, sound) and drives a
// Playfield (world, walls, tiles, joints) and a PuzzleRound (word,
// stopwatch, solve test); outside readers see a PuzzleSnapshot.
class PuzzleView : public View {
public:
    PuzzleView(ViewContext& context, const Category& category);
    ~PuzzleView() override;

    std::string className() const override { return category_.puzzleView; }
    std::vector<NamedControl> controls() override;
    const Category& category() const { return category_; }

    // What the puzzle shows now.
    PuzzleSnapshot snapshot() const;
    // The physics, for tests and benchmarks that lay tiles out by hand.
    Playfield& playfield() { return playfield_; }

    // Set-up and the frame loop.
    void preinit();
    void main();
    void controllHomeButton_creationCompleteHandler();
    void activated();
    void update();

    // The word picker.
    void createZufallsWort();

    // Dragging.
    void MausGedrueckt(PointerEvent& event);
    void MausLosgelassen(PointerEvent& event);
    void UpdateMouseWorld();
    void MausBewegen();

    // Solving, timing and scoring.
    void checkCleanFloor();
    void geschafft_clickHandler();

    // Ways out.
    void loadNextLevel();
    void loadMenu(PointerEvent& event);
    void loadAgain(PointerEvent& event);
    void removeHinweis(PointerEvent& event);
    void playAgain(PointerEvent& event);
    void view1_viewDeactivateHandler(BackKeyEvent& event);
    void deactivateApp();
    void activateApp();

    // The in-puzzle menu and sound.
    void erfolg();
    void gewonnen();
    void callout1_clickHandler(PointerEvent& event);
    void soundManager(PointerEvent& event);
    void backView(PointerEvent& event);
    void removecallout(PointerEvent& event);

private:
    void layFloor();
    void showCompletionNotice();
    // A short vibration of the device, unless the sound is switched off.
    void buzz(int ms);
    void destroyWorld();
    void teardownPlayfield();
    void stopMusicIfOn();
    bool soundIsOn() const;
    bool frameLoopRunning() const;
    void addStars(Node& starsContainer, long long points);
    void showResultLabel(const std::string& text, const Image& box);
    void leaveNotice();
    void abandonPuzzle();
    void popToHome();
    void requestInterstitial();

    ViewContext& context_;
    const Category& category_;

    // Sizes, set at pre-initialisation: the box for the stage, and the three
    // numbers the layout places everything by.
    PlayfieldGeometry geometry_;
    int SWF_HALF_WIDTH = 0;
    int SWF_HEIGHT = 0;
    double _scaleFactor = 0;

    // The category's solved words, as taken from the store at activation.
    std::vector<std::string> succeeded;

    // The knocks hear the playfield's world, so they outlive it.
    std::unique_ptr<TileKnocks> knocks_;
    Playfield playfield_;
    PuzzleRound round_;

    // Layers.
    std::shared_ptr<PhysicsContainer> worldUIContainer;
    std::shared_ptr<Container> containerbg;
    std::shared_ptr<Container> container;
    std::shared_ptr<Image> imgBerechnungen;
    std::shared_ptr<Image> calloutB;

    // Timers.
    Timer successTimer;
    Timer successTimer2;

    // The result.
    std::shared_ptr<Sprite> containerEndResult;
    std::shared_ptr<Image> wonbox;
    std::shared_ptr<Image> recordwonbox;
    std::shared_ptr<Container> starsContainer_;
    std::shared_ptr<Label> lbl1;
    std::shared_ptr<Image> _backwards;
    std::shared_ptr<Image> _tryagain;
    std::optional<PuzzleSnapshot::Result> result_;

    // The completion notice.
    std::shared_ptr<Sprite> square;
    std::shared_ptr<Image> img2;
    std::shared_ptr<Image> img3;
    std::shared_ptr<Image> img4;

    // Menu and sound.
    std::unique_ptr<MyCallout> myCallout;
    SoundRef snd;
    Channel sndChannel = kNoChannel;
    SoundRef snd3;
    Channel sndChannel3 = kNoChannel;
};

} // namespace plonkaro
