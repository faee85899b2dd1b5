/*
 * Feeds short SVG texts to readDrawing and checks which paths come out, or that the whole text is
 * refused. The ids of the paths then select entries of a paint table through paintFor, and
 * paintDrawing brings both together on a canvas whose pixels are read back. The drawing decides
 * the order of the paths, the table only their coats.
 */
#include "art/Drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plonkaro::art {
namespace {

std::vector<std::string> idsOf(const std::vector<DrawingPath>& drawing) {
    std::vector<std::string> ids;
    for (const DrawingPath& p : drawing) ids.push_back(p.id);
    return ids;
}

TEST(Drawing, ReadsThePathsInTheirOrderAndStepsOverTheRest) {
    // Holds what the reader has to cope with: a path inside a comment, a foreign element, a group,
    // single quotes, an id after the data, and a separate closing tag.
    const char* svg = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE svg>
<svg xmlns="http://www.w3.org/2000/svg" viewBox="-1 -1 2 2">
  <!-- <path id="commented" d="M0 0 L1 1"/> is not a path -->
  <title>A test</title>
  <path id="back" d="M0 0 H1 V1 Z"/>
  <g><path d='M0 0 L0.5 0.5 L0 1 Z' id='front'
           class="ignored"></path></g>
</svg>)svg";
    const auto drawing = readDrawing(svg);
    ASSERT_TRUE(drawing.has_value());
    EXPECT_EQ(idsOf(*drawing), (std::vector<std::string>{"back", "front"}));
    ASSERT_EQ((*drawing)[0].path.contours().size(), 1u);
    // M0 0, H1 and V1 give the points (0,0), (1,0) and (1,1); Z closes the contour without
    // repeating the first.
    EXPECT_EQ((*drawing)[0].path.contours()[0].points.size(), 3u);
    EXPECT_TRUE((*drawing)[1].path.contours()[0].closed);
}

TEST(Drawing, RefusesAFileThatWouldNotLookAsItsAuthorSawIt) {
    // One fault is enough to refuse the whole drawing, even after a good path: with two paths of
    // one id, the first alone would have read well.
    const struct {
        const char* what;
        const char* svg;
    } cases[] = {
        {"a path without an id", R"svg(<svg><path d="M0 0 L1 1"/></svg>)svg"},
        {"a path without data", R"svg(<svg><path id="a"/></svg>)svg"},
        {"path data that does not read", R"svg(<svg><path id="a" d="M0 0 L1"/></svg>)svg"},
        {"two paths of one id", R"svg(<svg><path id="a" d="M0 0 L1 1"/><path id="a" d="M1 1 L2 2"/></svg>)svg"},
        {"a moved group", R"svg(<svg><g transform="translate(1 0)"><path id="a" d="M0 0 L1 1"/></g></svg>)svg"},
        {"a moved path", R"svg(<svg><path id="a" transform="scale(2)" d="M0 0 L1 1"/></svg>)svg"},
        {"a tag left open", R"svg(<svg><path id="a" d="M0 0 L1 1")svg"},
        {"a value left open", R"svg(<svg><path id="a" d="M0 0 L1 1/></svg>)svg"},
        {"an attribute without a value", R"svg(<svg><path id d="M0 0 L1 1"/></svg>)svg"},
        {"a comment left open", R"svg(<svg><!-- <path id="a" d="M0 0 L1 1"/></svg>)svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(readDrawing(c.svg).has_value());
    }
    // A drawing without paths is valid: the result holds an empty list, which differs from the
    // none of a refusal.
    const auto empty = readDrawing("<svg></svg>");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST(Drawing, NumberedIdsShareThePaintOfTheirName) {
    const PaintTable paints = {{"tuft", {}}, {"tuft-2", {}}, {"wall-edge", {}}};
    const struct {
        const char* id;
        const char* paintedAs; // null: no paint
    } cases[] = {
        {"tuft", "tuft"},
        {"tuft-1", "tuft"},
        {"tuft-12", "tuft"},
        {"tuft-2", "tuft-2"}, // its own entry comes first
        {"wall-edge-3", "wall-edge"},
        {"wall", nullptr},
        {"tuft-", nullptr},
        {"tuft-x", nullptr},
        {"tuft-1-2", nullptr},
        {"tufts", nullptr},
    };
    // An exact entry wins; otherwise one final hyphen with digits is dropped and the rest looked
    // up. So "tuft-12" finds "tuft", but "tuft-1-2" leaves "tuft-1", which has no entry, and no
    // second number is dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const PathPaint* found = paintFor(paints, c.id);
        if (c.paintedAs) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->id, c.paintedAs);
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
}

TEST(Drawing, PaintsEveryCoatInTheDrawingsOrder) {
    // A red square under a blue one that covers its right half; the red one
    // also casts a grey copy of itself 10 units down.
    const auto drawing = readDrawing(R"svg(<svg><path id="red" d="M0 0 h20 v20 h-20 z"/>
                                         <path id="blue" d="M10 0 h10 v20 h-10 z"/></svg>)svg");
    ASSERT_TRUE(drawing.has_value());
    // Blue is listed first on purpose, to show that the table's order does not matter. Within an
    // entry the coats go on in turn: grey covers rows 10 to 29, then red covers rows 0 to 19.
    const PaintTable paints = {
        {"blue", {{Paint::solid(0x0000FF)}}},
        {"red", {{Paint::solid(0x808080), {0, 10}}, {Paint::solid(0xFF0000)}}},
    };
    Canvas canvas(20, 30);
    paintDrawing(canvas, *drawing, paints);
    const PixelBuffer& px = canvas.pixels();
    // Packs a pixel as 0xRRGGBBAA by shifts, so the expected values read the same on any byte
    // order.
    const auto rgba = [&px](int x, int y) {
        const std::uint8_t* p = px.at(x, y);
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    };
    EXPECT_EQ(rgba(5, 5), 0xFF0000FFu);  // red over its own shadow
    EXPECT_EQ(rgba(15, 5), 0x0000FFFFu); // blue, painted after red
    EXPECT_EQ(rgba(5, 25), 0x808080FFu); // the shadow below
    EXPECT_EQ(rgba(15, 25), 0x808080FFu);
}

} // namespace
} // namespace plonkaro::art
