/*
 * Checks the lookups from component to title and from settings key to component, including that
 * the key lookups are usable at compile time.
 */
#include "talvun/component_table.h"

#include <gtest/gtest.h>

namespace {

using talvun::Component;

// Both lookups are evaluated by the compiler, so they must stay constexpr.
static_assert(talvun::PathComponent("TRKVEN") == Component::TrackInventory);
static_assert(talvun::DatabaseComponent("GRDILB") == Component::InlandLakesGrids);

TEST(ComponentTable, RecognisesUpperCaseKeysOfItsOwnSectionOnly) {
    EXPECT_EQ(talvun::ComponentTitle(Component::None), "");
    EXPECT_EQ(talvun::ComponentTitle(Component::Software), "TALVEN Software");
    EXPECT_EQ(talvun::ComponentTitle(Component::HydrographicInventory), "Coastal Hydrographic Surveys Inventory");
    EXPECT_EQ(talvun::ComponentTitle(Component::GlobalElevationGrids), "WRLD2 Global Elevation Grids");
    // A value past the last component gets an empty title, just as None does.
    EXPECT_EQ(talvun::ComponentTitle(static_cast<Component>(8)), "");
    EXPECT_EQ(talvun::PathComponent("TRKVEN"), Component::TrackInventory);
    // Keys match in upper case only, and each lookup knows only its own section's keys: GRDCEM is
    // not a path key and SOFTWARE is not a database key.
    EXPECT_EQ(talvun::PathComponent("trkven"), Component::None);
    EXPECT_EQ(talvun::PathComponent("GRDCEM"), Component::None);
    EXPECT_EQ(talvun::PathComponent("GROUP"), Component::None);
    EXPECT_EQ(talvun::PathComponent(""), Component::None);
    EXPECT_EQ(talvun::DatabaseComponent("GRDILB"), Component::InlandLakesGrids);
    EXPECT_EQ(talvun::DatabaseComponent("SOFTWARE"), Component::None);
}

}  // namespace
