#pragma once
// A client beside the reference service, which holds the user "ann" (password
// "p&ss word") with her list of one record, "Site 1", and its data file.

#include "app/client.h"
#include "common/recorders.h"
#include "common/reference_service.h"
#include "common/temp_home.h"
#include "support/program_home.h"
#include "transfer/ftp.h"

#include <QDir>

#include <gtest/gtest.h>

#include <iostream>

namespace quorvel::testing {

// "Site 1": only new records of site1.dat, downloaded always (user location
// 1, the data folder; admin location 2, the user's folder at the service).
inline const QByteArray kSiteLine = " 1 ~1~Site 1~site1.dat~1~2~1~1~0~1~0~~~0";
inline const QByteArray kSiteRecords = "2024-11-01 00:00:00,1\r\n2024-11-01 00:01:00,2\r\n";

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProgramHome::SetFolder(home.Path());
        ASSERT_TRUE(AddUser("ann", home.File("ann-data"))) << service.LastError().toStdString();
        service.PlaceFile("ann", "files.txt", kSiteLine + "\r\n");
        service.PlaceFile("ann", "site1.dat", kSiteRecords);
        ASSERT_TRUE(service.Start()) << service.LastError().toStdString();
        SignInAs("ann");
    }
    void TearDown() override {
        ftpClose();
        ProgramHome::SetFolder({});
        if (HasFailure()) std::cerr << "Service log:\n" << service.Log().toStdString();
    }
    bool AddUser(const QString& name, const QString& dataFolder) {
        return service.AddUser({.name = name, .password = "p&ss word", .dataFolder = dataFolder});
    }
    // The account as the settings hold it before a sign-in.
    void SignInAs(const QString& name) {
        AccountFields account;
        account.cfgUrl = service.CfgUrl(name);
        account.userId = name;
        account.password = "p&ss word";
        account.applicationFolder = home.Path();
        account.dataFolder = home.File("data");
        client.SetAccount(account);
    }
    QStringList Boxes() const {
        QStringList shown;
        for (const auto& box : ports.prompter.shown)
            shown << box.message;
        return shown;
    }

    TempHome home;
    ReferenceService service;
    RecordingPorts ports;
    Client client{home.Path()};
    RunObserver quiet;
};

} // namespace quorvel::testing
