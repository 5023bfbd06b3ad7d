#pragma once
// The client's web-data object, HTTP fetch and FTP functions against the
// reference service behind nginx over https, with every output
// the user or a log could see recorded.

#include "common/peer_process.h"
#include "common/recorders.h"
#include "common/reference_service.h"
#include "common/temp_home.h"
#include "support/program_home.h"
#include "support/tls_trust.h"
#include "tls_web_peer.h"
#include "webdata/service_socket_control.h"
#include "webdata/talu_web_data.h"


#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

namespace quorvel::testing {

// Characters that a careless request or log would break or show.
inline const QString kAnnPassword = "Tr0ub&dor 3+%=?#";

class TlsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gap(5000);
        ASSERT_TRUE(service.AddUser(
            {.name = "ann", .password = kAnnPassword, .displayName = "Ann Example"}))
            << service.LastError().toStdString();
        // Configuration files open to anyone, as an older deployment served them.
        ASSERT_TRUE(service.SetSiteOption("open_cfg_files", true));
        ASSERT_TRUE(service.Start()) << service.LastError().toStdString();
        ASSERT_TRUE(web.Start(service.HttpPort())) << web.LastError().toStdString();
        TlsTrust::SetExtraCaFiles({web.CaFile()});
        object.MyWinsock(&socket);
        object.SetAgent("TALUQuorvel");
        object.SetWebFolder("/wd");
        object.SetUserID("ann");
        object.SetPassword(kAnnPassword);
        object.SetProgramEnder([this] { ++programEnds; });
        for (int which = 0; which < 5; ++which)
            object.EnableLog(which, 1);
        const auto status = [this](const QString& text) { statuses << text; };
        const auto trace = [this](const QString& text) { traces << text; };
        QObject::connect(&object, &CTALUWebData::ShowStatus, status);
        QObject::connect(&object, &CTALUWebData::Finished, status);
        QObject::connect(&object, &CTALUWebData::ShowLog, trace);
        QObject::connect(&object, &CTALUWebData::ShowReceived, trace);
    }

    void TearDown() override {
        TlsTrust::SetExtraCaFiles({});
        if (HasFailure())
            std::cerr << "Server logs:\n" << web.Log().toStdString() << service.Log().toStdString();
    }

    // The reply gap; failures want a short one: a refused connection still waits it out.
    void Gap(int ms) {
        ports.clock.SetWaits(
            WaitLengths{.replyGap = std::chrono::milliseconds(ms), .retryPause = {}});
    }

    QString AccessLog() const { return web.AccessLog(); }
    // How often the access log holds text, waiting (bounded) for `expected`:
    // nginx logs a request once its answer is complete.
    int AccessCount(const QString& text, int expected) const {
        WaitUntil([&] { return AccessLog().count(text) >= expected; }, 2000);
        return static_cast<int>(AccessLog().count(text));
    }

    TempHome home;
    RecordingPorts ports;
    ReferenceService service; // behind nginx
    TlsWebPeer web;
    ServiceSocketControl socket{1};
    CTALUWebData object;
    QStringList statuses, traces;
    int programEnds = 0;
};

} // namespace quorvel::testing
