#pragma once

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <cstdint>
#include <memory>

namespace plonkaro {

// A pop-up anchored to a control, with an arrow pointing at it.
//
// The callout is not part of a view's tree: it owns a pop-up node that sits
// in the stage's pop-up layer while the callout is open, and it takes that
// node away when it closes or is destroyed. Whoever owns the callout (a
// view) must let it go before the stage.
//
// Subclasses build their content in createContent(), which runs once, at the
// first opening; the initialize signal follows. Handlers that a subclass
// binds to its content there run before any that others bind later.
class Callout : public Receiver {
public:
    enum class HorizontalPosition { Start, Middle, End };
    enum class VerticalPosition { Before, After }; // above or below the anchor

    explicit Callout(Stage& stage);
    ~Callout() override;

    // Where the callout goes; "before" or "after" flips to the other side
    // when the callout does not fit on the stage on the side asked for.
    HorizontalPosition horizontalPosition = HorizontalPosition::Middle;
    VerticalPosition verticalPosition = VerticalPosition::After;

    // The look, in stage pixels and colours. The chrome is the frame and the
    // arrow, the background the panel within the frame, the content
    // background a plate right behind the content.
    std::uint32_t chromeColor = 0x404040;
    std::uint32_t backgroundColor = 0x404040;
    float backgroundAlpha = 1;
    std::uint32_t contentBackgroundColor = 0xFFFFFF;
    float contentBackgroundAlpha = 1;
    float frameThickness = 10;
    float cornerRadius = 10;
    float arrowWidth = 28;
    float arrowHeight = 14;

    // Opening an open callout and closing a closed one do nothing. While a
    // modal callout is open the finger reaches only the callout.
    void open(Node& anchor, bool modal);
    void close();
    bool isOpen() const { return open_; }

    // Places the callout at its anchor again, for an anchor that moved or
    // content that changed its size.
    void updatePosition();

    // The content, once created.
    Node* content() const { return content_.get(); }
    // The pop-up node: chrome with the content on it.
    Node& popup() { return *popup_; }
    const Node& popup() const { return *popup_; }

    // Where the callout went at its last placement, in stage pixels.
    VerticalPosition actualVerticalPosition() const { return actualVertical_; }
    Rect panelBounds() const;
    Vec2 arrowTip() const;

    Signal<> initialize;

protected:
    virtual std::shared_ptr<Node> createContent();

private:
    void place(Node& anchor);
    void drawChrome(float panelWidth, float panelHeight, float arrowCentre);

    Stage& stage_;
    std::shared_ptr<Sprite> popup_;
    std::shared_ptr<Node> content_;
    std::weak_ptr<Node> anchor_;
    bool open_ = false;
    bool modal_ = false;

    VerticalPosition actualVertical_ = VerticalPosition::After;
    Vec2 panelSize_{};
    Vec2 arrowTipLocal_{};
};

} // namespace plonkaro
