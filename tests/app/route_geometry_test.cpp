// The route diagram: which rows a record's transfers join, in which colour.

#include "app/file_record.h"
#include "app/route_geometry.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Rows 300 apart, centres 113 above the tops; the admin side at x 0, the user's at 1500.
RouteLayout TwipLayout() {
    RouteLayout layout;
    layout.adminTops = {0, 300, 600, 900, 1200};
    layout.userTops = layout.adminTops;
    layout.rowOffset = RouteRowOffset(255, 240);
    layout.pixel = 15;
    layout.innerWidth = 1500;
    layout.unitsPerPixelX = layout.unitsPerPixelY = 15;
    return layout;
}

TEST(RouteLines, EachTransferJoinsItsRowsInItsColour) {
    const RouteColour red{128, 0, 0}, blue{0, 0, 255};
    struct Stroke {
        QPoint from, to;
        RouteColour colour;
    };
    struct Case {
        int admin, user, download, upload;
        std::vector<Stroke> strokes;
    };
    const Case cases[] = {
        {0, 2, kDownloadNever, kUploadNever, {}},
        {0, 2, kDownloadAlways, kUploadNever, {{{0, -113}, {1500, 487}, red}}},
        // An upload ends at the user's own row on the admin side, whatever the admin row.
        {kLocationApplication, 1, kDownloadNever, kUploadAlways, {{{1500, 187}, {0, 487}, blue}}},
        // Both ways: two pixels apart.
        {kLocationUser,
         1,
         kDownloadAlways,
         kUploadAlways,
         {{{0, 457}, {1500, 157}, red}, {{1500, 217}, {0, 517}, blue}}},
        {-1, 0, kDownloadAlways, kUploadAlways, {}}, // no admin row chosen
    };
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        SCOPED_TRACE(row);
        const Case& c = cases[row];
        const auto strokes = RouteStrokes(TwipLayout(), c.admin, c.user, c.download, c.upload);
        ASSERT_EQ(strokes.size(), c.strokes.size());
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            EXPECT_EQ(strokes[i].from, c.strokes[i].from);
            EXPECT_EQ(strokes[i].to, c.strokes[i].to);
            EXPECT_EQ(strokes[i].colour, c.strokes[i].colour);
        }
    }
}

} // namespace
} // namespace quorvel
