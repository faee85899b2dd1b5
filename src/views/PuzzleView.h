#pragma once

#include "Category.h"
#include "PhysicsUnits.h"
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

class HeldTileShadow;
class MyCallout;
class TileKnocks;
class userData;

// The physics container: the puzzle's layers and world. It catches taps
// on the whole playfield, also where no tile or floor lies, so that a tap
// there closes the in-puzzle menu.
class PhysicsContainer : public Node {
public:
    PhysicsContainer(float width, float height) : width_(width), height_(height) {}
    std::optional<Rect> contentBounds() const override { return Rect{0, 0, width_, height_}; }
    std::unique_ptr<b2World> world;

private:
    float width_;
    float height_;
};

// A puzzle of one category: a word's letter tiles fall into a walled box
// under physics, and the player drags them until, read left to right,
// they spell the word with the finger up and every tile at rest. The view
// is made anew for every puzzle; its set-up runs on its activation.
class PuzzleView : public View {
public:
    PuzzleView(ViewContext& context, const Category& category);
    ~PuzzleView() override;

    std::string className() const override { return category_.puzzleView; }
    std::vector<NamedControl> controls() override;
    const Category& category() const { return category_; }

    // Sizes and units.
    static constexpr int PixelsInMeter = physics::kPixelsPerMetre;
    static constexpr float worldScale = physics::kPixelsPerMetre;
    int SWF_HALF_WIDTH = 0;
    int SWF_HEIGHT = 0;
    double _scaleFactor = 0;

    // Set-up and the frame loop.
    void preinit();
    void main();
    void controllHomeButton_creationCompleteHandler();
    void activated();
    b2Body* createBody(float pixelX, float pixelY, const std::vector<b2Vec2>& vertices, const Picture& letterArt);
    void update();

    // The word picker.
    void createZufallsWort();

    // Dragging.
    void MausGedrueckt(PointerEvent& event);
    void MausLosgelassen(PointerEvent& event);
    void UpdateMouseWorld();
    void MausBewegen();
    b2Body* GetBodyAtMouse(bool includeStatic = false);

    // Solving, timing and scoring.
    void stoppuhrfunction();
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

    // The word and the tiles by word position.
    std::string my_str;
    std::vector<std::string> my_array;
    int wortLaenge = 0;
    std::vector<b2Body*> my_array2;
    std::vector<std::string> my_array4;
    // The bodies of the first, second and third copy of each letter a..z
    // (box1a, box2a, box3a ... box3z): tileSlots[letter][copy].
    std::array<std::array<b2Body*, 3>, 26> tileSlots{};
    std::int32_t numEnterPoints = 0;
    // The category's solved words, as taken from the store at activation.
    std::vector<std::string> succeeded;

    // The finger.
    bool _mouseDown = false;
    double _mouseXWorldPhys = 0;
    double _mouseYWorldPhys = 0;
    b2Vec2 _mousePVec{0, 0};
    b2MouseJoint* _mouseJoint = nullptr;
    b2MouseJoint* _mouseJoint2 = nullptr;

    // Solving.
    struct SortEntry {
        std::string Buchstabe;
        double Position;
    };
    int zeit = 0;
    std::vector<SortEntry> arraySort;
    std::vector<std::string> my_array3;
    std::string b;
    bool bodiesInBewegung = false;

    // For scripts and tests.
    b2World* world() const { return worldUIContainer ? worldUIContainer->world.get() : nullptr; }
    bool frameLoopRunning() const;
    bool successTimerRunning() const { return successTimer.running(); }
    bool badgeVisible() const { return imgBerechnungen && imgBerechnungen->visible; }
    struct Result {
        std::string text;
        int stars = 0;
        bool record = false;
    };
    const std::optional<Result>& result() const { return result_; }
    bool resultButtonsShown() const { return _backwards && _backwards->parent(); }
    bool noticeShown() const { return img2 && img2->parent(); }
    bool calloutOpen() const;
    // The tile sprite of a word position, or null.
    const Node* tileSprite(std::size_t position) const;
    // Where the centre of a word position's tile body lies on the stage.
    Vec2 tilePositionOnStage(std::size_t position) const;
    // The word position of the tile the finger holds, if any.
    std::optional<std::size_t> heldPosition() const;
    // The shadow under the held tile, while a tile is held.
    const Node* heldTileShadow() const;
    std::vector<std::pair<std::string, const Label*>> labels() const;

private:
    struct Spawn {
        float x;
        float y;
    };
    static const std::array<Spawn, 26> kSpawnPoints;

    void layFloor();
    void createBoundaries();
    b2Body* createBox(float cx, float cy, float hw, float hh);
    void makeTiles();
    void showCompletionNotice();
    void dropJoints();
    void liftTile(b2Body* tile);
    // A short vibration of the device, unless the sound is switched off.
    void buzz(int ms);
    void destroyWorld();
    void teardownPlayfield();
    void stopMusicIfOn();
    bool soundIsOn() const;
    void addStars(Node& starsContainer, long long points);
    void showResultLabel(const std::string& text, const Image& box);
    void leaveNotice();
    void abandonPuzzle();
    void popToHome();
    void requestInterstitial();

    ViewContext& context_;
    const Category& category_;

    // Layers.
    std::shared_ptr<PhysicsContainer> worldUIContainer;
    std::shared_ptr<Container> containerbg;
    std::shared_ptr<Container> container;
    std::shared_ptr<Image> imgBerechnungen;
    std::shared_ptr<Image> calloutB;
    std::vector<std::shared_ptr<userData>> tiles_;
    std::shared_ptr<HeldTileShadow> heldShadow_;
    b2Body* _groundBody = nullptr;
    b2Body* _groundBody2 = nullptr;
    b2Body* _groundBody3 = nullptr;
    b2Body* _groundBody4 = nullptr;
    b2Body* jointAnchor_ = nullptr; // the static body without fixture that holds the drag joints
    std::vector<b2Vec2> tilePolygon_;

    // Timers.
    Timer stoppuhr;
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
    std::optional<Result> result_;

    // The completion notice.
    std::shared_ptr<Sprite> square;
    std::shared_ptr<Image> img2;
    std::shared_ptr<Image> img3;
    std::shared_ptr<Image> img4;

    // Menu and sound.
    std::unique_ptr<MyCallout> myCallout;
    std::unique_ptr<TileKnocks> knocks_;
    SoundRef snd;
    Channel sndChannel = kNoChannel;
    SoundRef snd3;
    Channel sndChannel3 = kNoChannel;
};

// The four puzzle views that the navigator shows, one per category.
class Game : public PuzzleView {
public:
    explicit Game(ViewContext& context) : PuzzleView(context, plonkaro::category(1)) {}
};
class Game2Sport : public PuzzleView {
public:
    explicit Game2Sport(ViewContext& context) : PuzzleView(context, plonkaro::category(2)) {}
};
class Game3Nahrung : public PuzzleView {
public:
    explicit Game3Nahrung(ViewContext& context) : PuzzleView(context, plonkaro::category(3)) {}
};
class Game4Staedte : public PuzzleView {
public:
    explicit Game4Staedte(ViewContext& context) : PuzzleView(context, plonkaro::category(4)) {}
};

} // namespace plonkaro
