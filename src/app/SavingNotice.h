#pragma once

#include <memory>
#include <string>
#include <vector>

namespace plonkaro {

class Container;
class Label;
class Sprite;
class Stage;
class Store;
class TextEngine;

// Short lines across the top of the stage, above everything else: one for
// as long as the store cannot save the player's progress (a full disk, a
// lock, no permission, no data folder at all), and below it one for the
// whole run when the store found its file damaged and put it aside, saying
// where it is. They let every tap through, and each fits the stage's width.
class SavingNotice {
public:
    static constexpr const char* kText = "Fortschritt kann gerade nicht gespeichert werden.";
    // The line for a file set aside; the place where it now lies follows.
    static constexpr const char* kKeptAsidePrefix = "Ein alter, beschädigter Spielstand wurde beiseitegelegt: ";

    SavingNotice(Stage& stage, const TextEngine& text, const Store& store);
    ~SavingNotice();
    SavingNotice(const SavingNotice&) = delete;
    SavingNotice& operator=(const SavingNotice&) = delete;

    // Shows or hides the lines as the store saves or not; run after every
    // event and frame.
    void update();
    // The line that nothing can be saved is shown.
    bool shown() const;
    // The texts of the lines shown now, top first.
    std::vector<std::string> linesShown() const;

private:
    struct Line {
        std::shared_ptr<Sprite> veil;
        std::shared_ptr<Label> label;
        float height = 0;
        bool fitted = false; // its size and veil made for the stage's width
    };
    Line makeLine(const std::string& name, const std::string& text);
    void fit(Line& line);

    Stage& stage_;
    const TextEngine& text_;
    const Store& store_;
    std::shared_ptr<Container> strip_;
    Line saving_;
    Line keptAside_;
};

} // namespace plonkaro
