// Folders of the locations and the paths of a record's file.

#include "app/file_record.h"
#include "app/locations.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// The fields are the application folder, the data folder, the user folder (under data), the
// current folder (under the user folder), the service's root and the Other folder (under data).
const LocationFolders kFarm{"/opt/q", "/data", "Farm1", "2024", "data/clients", "Logs"};

// The same location is passed for both sides. The caller chooses the side with which, and a
// refusal fails the test with its text shown.
QString PathOf(const LocationFolders& f, const QString& name, int location, int which,
               bool userFoldersOnly = false) {
    const LocationPath p = ProcessFilename(f, name, location, location, userFoldersOnly, which);
    EXPECT_TRUE(p.ok()) << p.refusal.toStdString();
    return p.path;
}

TEST(LocationFolder, EachLocationOnThisPcAndAtTheService) {
    // Locations 0 to 4 are application, data, user, current and Other. At the service, application
    // and data both map to the service root.
    const QStringList local{"/opt/q", "/data", "/data/Farm1", "/data/Farm1/2024", "/data/Logs"};
    const QStringList remote{"data/clients", "data/clients", "data/clients/Farm1",
                             "data/clients/Farm1/2024", "data/clients/Logs"};
    for (int id = 0; id < 5; ++id) {
        EXPECT_EQ(GetLocationFolder(kFarm, id, kOnThisPc), local[id]) << id;
        EXPECT_EQ(GetLocationFolder(kFarm, id, kAtService), remote[id]) << id;
    }
    LocationFolders f = kFarm;
    f.other = "/var/logs";
    EXPECT_EQ(GetLocationFolder(f, kLocationOther, kOnThisPc), "/var/logs");
}

TEST(ProcessFilename, BackslashesTravelWithTheSideSeparatorAndUserFoldersOnlyHold) {
    // A backslash in the name becomes the side's separator "/", whether the path is built on this
    // PC or at the service.
    EXPECT_EQ(PathOf(kFarm, "site\\log.csv", kLocationUserCurrent, kOnThisPc),
              "/data/Farm1/2024/site/log.csv");
    EXPECT_EQ(PathOf(kFarm, "site\\log.csv", kLocationUser, kAtService),
              "data/clients/Farm1/site/log.csv");
    LocationFolders f = kFarm;
    f.data = "/srv\\data";
    f.other = "in\\box";
    // A relative Other folder goes under the data folder on this PC and under the service root at
    // the service, with its backslashes converted too.
    EXPECT_EQ(PathOf(f, "a.csv", kLocationOther, kOnThisPc), "/srv/data/in/box/a.csv");
    EXPECT_EQ(PathOf(f, "a.csv", kLocationOther, kAtService), "data/clients/in/box/a.csv");
    // With user folders only, the service path stays in the user's folders.
    EXPECT_EQ(PathOf(kFarm, "a.csv", kLocationApplication, kAtService, true),
              "data/clients/Farm1/a.csv");
    EXPECT_EQ(PathOf(kFarm, "a.csv", kLocationUserCurrent, kAtService, true),
              "data/clients/Farm1/2024/a.csv");
}

TEST(ProcessFilename, NamesAndRelativeFoldersThatClimbOutAreRefused) {
    // Each name climbs above its base folder, so it is refused on both sides: the path is empty
    // and the refusal quotes the name.
    for (const QString name : {"../secret.csv", "..\\..\\etc\\passwd", "a/../../b.csv"}) {
        for (int which : {0, 1}) {
            const LocationPath p = ProcessFilename(kFarm, name, 2, 2, false, which);
            EXPECT_TRUE(p.path.isEmpty() && p.refusal.contains(name)) << name.toStdString();
        }
    }
    // "a/.." climbs no higher than the data folder, and "b..c" is not a ".." segment, so the name
    // is accepted and kept without normalising.
    EXPECT_EQ(PathOf(kFarm, "a/../b..c.csv", kLocationData, kOnThisPc), "/data/a/../b..c.csv");

    LocationFolders f = kFarm;
    f.other = "..\\outside";
    // A relative Other folder that climbs out is refused on whichever side uses it. The same
    // folders pass when the location is data.
    EXPECT_FALSE(ProcessFilename(f, "a.csv", kLocationOther, 0, false, kOnThisPc).ok());
    EXPECT_FALSE(ProcessFilename(f, "a.csv", 0, kLocationOther, false, kAtService).ok());
    EXPECT_TRUE(ProcessFilename(f, "a.csv", kLocationData, 0, false, kOnThisPc).ok());
    // An absolute folder on this PC is the user's own choice.
    f.other = "/var/../srv";
    EXPECT_EQ(PathOf(f, "a.csv", kLocationOther, kOnThisPc), "/var/../srv/a.csv");
}

TEST(AnalyseFilename, TheMostSpecificFolderWinsAndOtherFoldersAreKept) {
    const QStringList paths{"/opt/q/a.csv", "/data/a.csv", "/DATA/farm1/a.csv",
                            "/data/Farm1/2024/a.csv", "/home/me/a.csv"};
    // The deepest matching folder wins: "/data/Farm1/2024/a.csv" lies under data, user and current
    // but gives current (3). "/DATA/farm1" shows that matching ignores letter case.
    for (int id = 0; id < 5; ++id)
        EXPECT_EQ(AnalyseFilename(kFarm, paths[id]).locationId, id);
    const AnalysedFilename other = AnalyseFilename(kFarm, "/home/me/b.csv");
    EXPECT_TRUE(other.folder == "/home/me" && other.name == "b.csv");
    // Inside a known folder only the name is kept, and the folder is left empty.
    EXPECT_TRUE(AnalyseFilename(kFarm, "/data/b.csv").folder.isEmpty());
    const AnalysedFilename bare = AnalyseFilename(kFarm, "b.csv");
    EXPECT_TRUE(bare.locationId == kLocationOther && bare.folder.isEmpty());

    LocationFolders f = kFarm;
    f.application = "/data";
    // When application and data name the same folder, data wins.
    EXPECT_EQ(AnalyseFilename(f, "/data/a.csv").locationId, kLocationData);
    f.user = f.userCurrent = QString();
    // With user and current empty, "/data/a.csv" is classed as current.
    EXPECT_EQ(AnalyseFilename(f, "/data/a.csv").locationId, kLocationUserCurrent);
    f.application = "/opt/q";
    f.data = "/data/"; // a folder text ending in a separator never matches
    EXPECT_EQ(AnalyseFilename(f, "/data/a.csv").locationId, kLocationOther);
}

} // namespace
} // namespace quorvel
