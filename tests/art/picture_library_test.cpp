/*
 * Checks the picture library against a hand-kept table of names, sizes, origins and frame counts,
 * and checks how its lookup treats known and unknown names. The table is built afresh by a helper
 * and walked by the first test. The other two tests ask the library alone. Nothing is painted here
 * and each test makes its own library, so they can run in any order.
 */
#include "art/PictureLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace plonkaro {
namespace {

struct ExpectedPicture {
    std::string name;
    float width, height, originX, originY;
    int frames;
};

// What the views place on the stage, with the sizes and registration
// points their layout is made for.
std::vector<ExpectedPicture> expectedPictures() {
    std::vector<ExpectedPicture> out;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        out.push_back({std::string("Buchstabe") + letter, 100, 100, 0, 0, 1});
    // Rows fill the struct by position, so the field order matters. The origin is in the picture's
    // own units: 0, 125 on a height of 125 is the lower left corner, and 68, 68 on a square of 136
    // is its centre.
    const ExpectedPicture others[] = {
        {"bg1", 400, 125, 0, 125, 1},
        {"calloutBimg", 80, 80, 0, 0, 1},
        {"berechnungenImg", 360, 60, 0, 0, 1},
        {"wonbox", 420, 420, 0, 0, 1},
        {"recordwonbox", 420, 420, 0, 0, 1},
        {"star", 64, 64, 0, 0, 1},
        {"buttonbackwards", 120, 120, 0, 0, 1},
        {"buttonforward2", 120, 120, 0, 0, 1},
        {"hinweisLvl1", 320, 150, 0, 0, 1},
        {"btnClose", 130, 100, 0, 0, 1},
        {"buttonforward", 130, 100, 0, 0, 1},
        {"soundAn", 80, 80, 0, 0, 1},
        {"soundAus", 80, 80, 0, 0, 1},
        {"calloutBack", 80, 80, 0, 0, 1},
        {"tiereBox", 300, 340, 0, 0, 1},
        {"sportBox", 300, 340, 0, 0, 1},
        {"nahrungBox", 300, 340, 0, 0, 1},
        {"staedteBox", 300, 340, 0, 0, 1},
        {"tiereBoxGeloest", 300, 340, 0, 0, 1},
        {"sportBoxGeloest", 300, 340, 0, 0, 1},
        {"nahrungBoxGeloest", 300, 340, 0, 0, 1},
        {"staedteBoxGeloest", 300, 340, 0, 0, 1},
        {"punkteScore", 70, 70, 0, 0, 1},
        {"loading", 100, 100, 50, 50, 12},
        {"myImage4", 200, 60, 0, 0, 1},
        {"homeBackground", 1400, 550, 0, 0, 1},
        {"recta", 1400, 110, 0, 0, 1},
        {"houseBanner", 320, 50, 0, 0, 1},
        {"appIcon", 256, 256, 0, 0, 1},
        {"heldTileShadow", 136, 136, 68, 68, 1},
    };
    out.insert(out.end(), std::begin(others), std::end(others));
    return out;
}

// The walk goes from the table to the library, so a new picture is checked here only once it has a
// row in expectedPictures().
TEST(PictureLibrary, HoldsEveryPictureOfTheGameWithItsSizeOriginAndFrames) {
    const PictureLibrary library;
    for (const ExpectedPicture& expected : expectedPictures()) {
        SCOPED_TRACE(expected.name);
        // Stops the test before get(), which throws for a name the library lacks.
        ASSERT_TRUE(library.contains(expected.name));
        const PictureRef picture = library.get(expected.name);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->name, expected.name);
        EXPECT_FLOAT_EQ(picture->width, expected.width);
        EXPECT_FLOAT_EQ(picture->height, expected.height);
        EXPECT_FLOAT_EQ(picture->originX, expected.originX);
        EXPECT_FLOAT_EQ(picture->originY, expected.originY);
        EXPECT_EQ(picture->frameCount, expected.frames);
        EXPECT_TRUE(static_cast<bool>(picture->paint));
    }
}

TEST(PictureLibrary, NamesAreUniqueAndEachResolvesToThePictureOfThatName) {
    const PictureLibrary library;
    std::vector<std::string> names = library.names();
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    // Sorting puts equal names side by side, so finding no equal neighbours proves there are no
    // duplicates.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    for (const std::string& name : names) EXPECT_EQ(library.get(name)->name, name);
    // The same picture is handed out every time, so textures can be cached by it.
    EXPECT_EQ(library.get("BuchstabeA"), library.get("BuchstabeA"));
}

TEST(PictureLibrary, UnknownNameThrowsOutOfRangeNamingIt) {
    const PictureLibrary library;
    // Near misses of real names: lookup must match exactly, without folding case or trimming the
    // trailing space.
    for (const std::string name : {"BuchstabeÄ", "buchstabea", "", "wonbox "}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(library.contains(name));
        try {
            library.get(name);
            // Reached only when get() returns normally; an exception of another type escapes the
            // catch and fails the test too.
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find("\"" + name + "\""), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace plonkaro
