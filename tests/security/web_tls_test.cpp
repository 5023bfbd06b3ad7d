// The wd.php exchange over TLS, nginx in front of the reference service.
#include "security_fixture.h"

#include "webdata/tcp_socket_control.h"

namespace quorvel::testing {
namespace {

TEST_F(TlsServiceTest, AnHttpsServerTextRunsTheWholeExchangeOverVerifiedTls) {
    object.SetRemoteHost(web.Address(TlsSite::Good));
    ASSERT_TRUE(object.Initialise()) << object.LastError().toStdString();
    EXPECT_EQ(object.UserName(), "Ann Example");
    service.PlaceFile(
        "ann", "site1.dat",
        "2006-05-01 10:00:00,1\r\n2006-05-01 10:10:00,2\r\n2006-05-01 10:20:00,3\r\n");
    const QString local = home.Write("site1.dat", "2006-05-01 10:00:00,1\r\n");
    ASSERT_TRUE(object.GetNewData(local, 1, 1)) << object.LastError().toStdString();
    EXPECT_EQ(home.Read("site1.dat"),
              "2006-05-01 10:00:00,1\r\n2006-05-01 10:10:00,2\r\n2006-05-01 10:20:00,3\r\n");

    // Request line and Host header carry the host and port of the text; the
    // three commands went over one connection.
    const QString hostPort = web.HostPort(TlsSite::Good);
    EXPECT_TRUE(traces.contains("S>GET https://" + hostPort +
                                QStringLiteral("/wd/wd.php?cmd=GETUSERFOLDERS&user=ann&pwd=***&"
                                               "dt=0&filelocation=0 HTTP/1.1")))
        << traces.join('\n').toStdString();
    EXPECT_TRUE(traces.contains("S>Host: " + hostPort));
    EXPECT_EQ(statuses.count("Connecting to " + web.Address(TlsSite::Good)), 1);
    EXPECT_EQ(AccessCount("/wd/wd.php?cmd=", 3), 3) << AccessLog().toStdString();

    // 127.0.0.1 is in the certificate as an address.
    object.SetRemoteHost(web.Address(TlsSite::Good, "127.0.0.1"));
    EXPECT_TRUE(object.Initialise()) << object.LastError().toStdString();
}

TEST_F(TlsServiceTest, AnUntrustedOrPlainServerIsRefusedWithItsReasonAndNothingIsSent) {
    struct Case {
        TlsSite site;
        QStringList caFiles; // trusted besides the system's
        QString reason;      // part of the message after the host
        bool tlsSocket = true;
    };
    const QString notACert = web.CertFolder() + "/not_a_cert.pem";
    const QString noSecure = "No secure connection to " + web.HostPort(TlsSite::Good) + ": ";
    const Case cases[] = {
        {TlsSite::Expired, {web.CaFile()}, "was refused: The certificate has expired"},
        {TlsSite::WrongName, {web.CaFile()}, "host name did not match"},
        {TlsSite::Good, {}, "issuer certificate"}, // the private CA not added
        {TlsSite::Plain, {web.CaFile()}, "does it speak TLS on this port?"},
        // Both fail before a byte is sent, with the whole reason.
        {TlsSite::Good, {web.CaFile()}, noSecure + "this connection cannot use TLS", false},
        {TlsSite::Good,
         {notACert},
         noSecure + "The CA file " + notACert + " holds no certificate in PEM form"},
    };
    Gap(300);
    TcpSocketControl plainOnly;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        TlsTrust::SetExtraCaFiles(c.caFiles);
        object.Disconnect();
        object.MyWinsock(c.tlsSocket ? static_cast<SocketControl*>(&socket) : &plainOnly);
        statuses.clear();
        object.SetRemoteHost(web.Address(c.site));
        EXPECT_FALSE(object.Initialise());
        const QString error = object.LastError();
        EXPECT_TRUE(error.contains(web.HostPort(c.site))) << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason, Qt::CaseInsensitive)) << error.toStdString();
        // The socket's reason reached the status line and stays in LastError; a
        // socket without TLS refuses before it connects, with the reason alone.
        const QStringList shown = statuses.filter("WinsockError: ");
        ASSERT_EQ(shown.size(), c.tlsSocket ? 1 : 0) << statuses.join('\n').toStdString();
        EXPECT_EQ(error, "*Not* connected to " + web.Address(c.site) + ": " +
                             (c.tlsSocket ? shown[0].mid(QStringLiteral("WinsockError: ").size())
                                          : c.reason));
    }
    EXPECT_EQ(plainOnly.State(), kSocketClosed);
    // Not a byte of any request, and so not the password, reached the server.
    EXPECT_FALSE(AccessLog().contains("wd.php")) << AccessLog().toStdString();
    EXPECT_FALSE(traces.join('\n').contains("S>GET"));
    // A failure of the connection is a result, not a question for the user.
    EXPECT_TRUE(ports.prompter.shown.empty());
    EXPECT_EQ(programEnds, 0);
}

// An open connection takes the next request only for the scheme and the
// server it was made (and verified) for.
TEST_F(TlsServiceTest, AConnectionIsReusedOnlyForTheSchemeAndServerItWasMadeFor) {
    object.SetRemoteHost(web.HostPort(TlsSite::Plain));
    ASSERT_TRUE(object.Initialise()) << object.LastError().toStdString();
    object.SetRemoteHost(web.Address(TlsSite::Good));
    ASSERT_TRUE(object.Initialise()) << object.LastError().toStdString();
    object.SetRemoteHost(web.HostPort(TlsSite::Plain));
    ASSERT_TRUE(object.Initialise()) << object.LastError().toStdString();
    AccessCount("wd.php", 3);
    const QString access = AccessLog();
    const auto port = [this](TlsSite site) { return QString::number(web.Port(site)); };
    EXPECT_EQ(access.count(port(TlsSite::Plain) + " GET http://"), 2) << access.toStdString();
    EXPECT_EQ(access.count(port(TlsSite::Good) + " GET https://"), 1) << access.toStdString();
    EXPECT_EQ(statuses.filter("Connecting to ").size(), 3);

    // Verified for the good site only: the request for another server goes
    // there, whose certificate is then refused.
    object.SetRemoteHost(web.Address(TlsSite::Good));
    ASSERT_TRUE(object.Initialise()) << object.LastError().toStdString();
    Gap(300);
    object.SetRemoteHost(web.Address(TlsSite::Expired));
    EXPECT_FALSE(object.Initialise());
    EXPECT_TRUE(object.LastError().contains("The certificate has expired"))
        << object.LastError().toStdString();
    EXPECT_EQ(AccessCount("wd.php", 4), 4) << AccessLog().toStdString();
}

} // namespace
} // namespace quorvel::testing
