#pragma once

#include <memory>

namespace plonkaro {

class Container;
class Label;
class Stage;
class Store;
class TextEngine;

// One short line across the top of the stage, above everything else, for
// as long as the store cannot save the player's progress (a full disk, a
// lock, no permission, no data folder at all). It lets every tap through,
// and fits the stage's width.
class SavingNotice {
public:
    static constexpr const char* kText = "Fortschritt kann gerade nicht gespeichert werden.";

    SavingNotice(Stage& stage, const TextEngine& text, const Store& store);
    ~SavingNotice();
    SavingNotice(const SavingNotice&) = delete;
    SavingNotice& operator=(const SavingNotice&) = delete;

    // Shows or hides the line as the store saves or not; run after every
    // event and frame.
    void update();
    bool shown() const;

private:
    Stage& stage_;
    const Store& store_;
    std::shared_ptr<Container> strip_;
    std::shared_ptr<Label> label_;
};

} // namespace plonkaro
