/*
 * Maps class names to makers and gives the navigator two functions over that table, one testing a
 * name and one creating the view. Both share one table, kept alive by the pointer they capture,
 * whereas isViewClass builds its own on each call.
 */
#include "ViewClasses.h"

#include "MarvoltHomeView.h"
#include "PuzzleView.h"

#include <functional>
#include <map>

namespace plonkaro {

namespace {

using Maker = std::function<std::shared_ptr<View>(ViewContext&)>;

// The menu, and one puzzle view class per category ("Game", "Game2Sport",
// ...): each is the puzzle view on its category's row.
std::map<std::string, Maker, std::less<>> makers() {
    std::map<std::string, Maker, std::less<>> table{
        {"MarvoltHomeView", [](ViewContext& context) { return std::make_shared<MarvoltHomeView>(context); }},
    };
    for (const Category& c : categories()) {
        // The maker keeps a reference to the row, so the category rows must outlive the table.
        table.emplace(c.puzzleView, [&c](ViewContext& context) { return std::make_shared<PuzzleView>(context, c); });
    }
    return table;
}

} // namespace

bool isViewClass(std::string_view className) {
    const auto table = makers();
    return table.find(className) != table.end();
}

Navigator::ViewClasses viewClasses(ViewContext& context) {
    auto table = std::make_shared<const std::map<std::string, Maker, std::less<>>>(makers());
    return {
        [table](const std::string& name) { return table->count(name) > 0; },
        [table, &context](const std::string& name) -> std::shared_ptr<View> {
            auto it = table->find(name);
            return it == table->end() ? nullptr : it->second(context);
        },
    };
}

} // namespace plonkaro
