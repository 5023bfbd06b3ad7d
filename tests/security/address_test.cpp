// How the server texts choose TLS, and passwords masked in addresses.
#include "support/masked_text.h"
#include "transfer/ftp_url.h"
#include "webdata/service_address.h"

#include <gtest/gtest.h>

namespace quorvel::testing {
namespace {

TEST(ServiceAddressTest, TheSchemeChoosesTlsAndTheDefaultPort) {
    struct Case {
        const char* text;
        bool secure;
        const char* hostPort;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"www.example.org", false, "www.example.org", "www.example.org", 80},
        {"127.0.0.1:8080", false, "127.0.0.1:8080", "127.0.0.1", 8080},
        {"https://www.example.org", true, "www.example.org", "www.example.org", 443},
        {"HTTPS://www.example.org:8443/", true, "www.example.org:8443", "www.example.org", 8443},
        {"https://host/wd/", true, "host", "host", 443},
        {"https://[::1]:8443", true, "[::1]:8443", "::1", 8443},
        {"http://host:81", false, "host:81", "host", 81},
        {"Http://host", false, "host", "host", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ServiceAddress a = ParseServiceAddress(QString::fromLatin1(c.text), 80);
        EXPECT_EQ(a.secure, c.secure);
        EXPECT_EQ(a.hostPort, QString::fromLatin1(c.hostPort));
        EXPECT_EQ(a.host, QString::fromLatin1(c.host));
        EXPECT_EQ(a.port, c.port);
    }
}

TEST(FtpUrlTest, TheSchemeChoosesImplicitExplicitOrPlainFtp) {
    struct Case {
        const char* server;
        FtpTls tls;
        const char* url;
        const char* host;
    };
    const Case cases[] = {
        {"ftp.example.org", FtpTls::None, "ftp://ftp.example.org/", "ftp.example.org"},
        {"ftp://h:2121/", FtpTls::None, "ftp://h:2121/", "h"},
        {"ftps://h", FtpTls::Implicit, "ftps://h/", "h"},
        {"FTPS://h:990", FtpTls::Implicit, "ftps://h:990/", "h"},
        {"ftpes://h:21", FtpTls::Explicit, "ftp://h:21/", "h"},
        {"FtpES://user:pw@h", FtpTls::Explicit, "ftp://user:pw@h/", "h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        const QString server = QString::fromLatin1(c.server);
        EXPECT_EQ(FtpTlsOf(server), c.tls);
        EXPECT_EQ(FtpServerUrl(server), QByteArray(c.url));
        EXPECT_EQ(FtpHostName(server), QString::fromLatin1(c.host));
    }
}

TEST(MaskedTextTest, APasswordInAnAddressIsMaskedWhatEverItHolds) {
    const std::pair<const char*, const char*> cases[] = {
        {"ftp://ann:secret@host/x", "ftp://ann:***@host/x"},
        {"https://ann:p%26ss@h:8443/cfg/ann.cfg", "https://ann:***@h:8443/cfg/ann.cfg"},
        {"https://ann:p@ss w/rd#?@h/cfg", "https://ann:***@h/cfg"},
        {"ann:pw@host", "ann:***@host"},
        {"ftp://ann@host/x", "ftp://ann@host/x"},
        {"127.0.0.1:2121", "127.0.0.1:2121"},
        {"https://h:8443/cfg/ann.cfg", "https://h:8443/cfg/ann.cfg"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(MaskUrlPassword(QString::fromLatin1(text)), QString::fromLatin1(shown)) << text;
}

} // namespace
} // namespace quorvel::testing
