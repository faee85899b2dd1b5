/*
 * Maps view class names to functions that construct the views, and wraps that table in the two
 * callbacks the navigator takes: one tests a name, the other makes the view, or gives null for an
 * unknown name.
 */
#include "ViewClasses.h"

#include "MarvoltHomeView.h"
#include "PuzzleView.h"

#include <functional>
#include <map>

namespace plonkaro {

namespace {

using Maker = std::function<std::shared_ptr<View>(ViewContext&)>;

template <class V>
Maker maker() {
    return [](ViewContext& context) { return std::make_shared<V>(context); };
}

std::map<std::string, Maker, std::less<>> makers() {
    return {
        {"MarvoltHomeView", maker<MarvoltHomeView>()}, {"Game", maker<Game>()},
        {"Game2Sport", maker<Game2Sport>()},           {"Game3Nahrung", maker<Game3Nahrung>()},
        {"Game4Staedte", maker<Game4Staedte>()},
    };
}

} // namespace

bool isViewClass(std::string_view className) {
    const auto table = makers();
    return table.find(className) != table.end();
}

Navigator::ViewClasses viewClasses(ViewContext& context) {
    // Both callbacks share ownership of this table, so it outlives the call. The context is
    // captured by reference and must outlive them.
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
