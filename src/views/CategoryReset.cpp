/*
 * Takes a category's points off the stored total and clears its progress in one batch, reading
 * both numbers before writing either.
 */
#include "CategoryReset.h"

#include "StoreKeys.h"
#include "platform/store/Readings.h"

namespace plonkaro {

void resetCategory(Store& store, const Category& category) {
    Store::Batch batch(store);
    const double total = readInt(store.read(keys::kTotalPoints)).value_or(0);
    const double points = readInt(store.read(category.pointsKey)).value_or(0);
    // A total of 120 with 50 points here becomes 70.
    store.write(keys::kTotalPoints, total - points);
    store.write(category.pointsKey, 0);
    store.write(category.solvedKey, nullptr);
}

} // namespace plonkaro
