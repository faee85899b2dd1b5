#include "CategoryReset.h"

#include "StoreKeys.h"
#include "platform/store/Readings.h"

namespace plonkaro {

void resetCategory(Store& store, const Category& category) {
    // An update: made again on what the store holds, should it be unable
    // to save it now.
    store.update([category](Store& s) {
        const double total = readInt(s.read(keys::kTotalPoints)).value_or(0);
        const double points = readInt(s.read(category.pointsKey)).value_or(0);
        s.write(keys::kTotalPoints, total - points);
        s.write(category.pointsKey, 0);
        s.write(category.solvedKey, nullptr);
    });
}

} // namespace plonkaro
