// Plain HTTP fetches against a real HTTP server on a loopback port.
#include "common/recorders.h"
#include "ftp_peer.h"
#include "support/retry_policy.h"
#include "transfer/ftp_session.h"
#include "transfer/http_fetch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Starts http_peer.py serving the temporary root. The session gets no progress view, only a trace
// view.
class HttpFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(peer.Start(testing::TransferTestDir() + "/http_peer.py", {root.path()}));
        session.SetDisplay(&view, nullptr);
        session.SetDetails(QString(), QString(), QString(), true);
    }
    // A file written at root/name is served at "/name".
    void Serve(const QString& name, const QByteArray& body) {
        ASSERT_TRUE(testing::WriteBytes(root.filePath(name), body));
    }
    QString Host() const { return QStringLiteral("127.0.0.1:") + QString::number(peer.Port()); }
    QString Url(const QString& path) const { return QStringLiteral("http://") + Host() + path; }

    testing::RecordingPorts ports;
    QTemporaryDir root;
    testing::PeerProcess peer;
    testing::RecordingTraceView view;
    FtpSession session;
    // This is the output reused across fetches. A refused reply must leave it empty.
    QString contents;
};

// Exactly kMaxHttpTextBytes is accepted. One byte more is refused, whether or not the reply
// announces its length. The expected reason text names 16 MiB.
TEST_F(HttpFetchTest, AReplyLongerThanTheLimitIsRefusedWithItsReason) {
    // "?nolength": no length is announced, the close ends the reply.
    const std::tuple<qint64, QString, bool> cases[] = {{kMaxHttpTextBytes, "", true},
                                                       {kMaxHttpTextBytes + 1, "", false},
                                                       {kMaxHttpTextBytes + 1, "?nolength", false}};
    // Each case rewrites big.txt before fetching it.
    for (const auto& [size, query, ok] : cases) {
        Serve("big.txt", QByteArray(size, 'x'));
        const QString url = Url("/big.txt" + query);
        SCOPED_TRACE(url.toStdString() + " " + std::to_string(size));
        EXPECT_EQ(session.HttpGetFileContents(url, contents), ok);
        EXPECT_EQ(contents.size(), ok ? size : 0);
        const QString why = ": the reply is longer than 16 MiB, too long for a configuration "
                            "file or file list";
        EXPECT_EQ(session.LastError(), ok ? QString() : "Could not get " + url + why);
    }
}

TEST_F(HttpFetchTest, AnHtmlReplyOrNotFoundIsNotTheFile) {
    Serve("cfg.txt", "<html>ftp.example.com\r\n");
    EXPECT_FALSE(session.HttpGetFileContents(Url("/cfg.txt"), contents));
    EXPECT_EQ(contents, "<html>ftp.example.com\r\n");
    EXPECT_EQ(view.traces.filter("found html tag, so file not there").size(), 1);
    // Not found, with a plain text body.
    EXPECT_FALSE(session.HttpGetFileContents(Url("/missing.txt"), contents));
    EXPECT_TRUE(contents.isEmpty());
    EXPECT_TRUE(session.LastError().contains("HTTP status 404"));
}

// A busy service or a link that is down is asked again; a file that is not
// there is not.
TEST_F(HttpFetchTest, TransientFailuresAreTriedAgainAndPermanentOnesNot) {
    // requests is the number of GET lines the peer should log for that path.
    struct Case {
        const char* path;
        bool ok;
        int requests;
    };
    // The busy path is expected to succeed on its second request, so its first answer must count
    // as transient. The 404 for none.txt gets a single request.
    QDir(root.path()).mkpath("busy");
    Serve("busy/cfg.txt", "ftp.example.com\r\n");
    Serve("cfg.txt", "ftp.example.com\r\n");
    const Case cases[] = {
        {"/cfg.txt", true, 1}, {"/busy/cfg.txt", true, 2}, {"/none.txt", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(session.HttpGetFileContents(Url(c.path), contents), c.ok);
        // The trailing newline pins the end of the path in the peer's log line. CountInLog waits,
        // within a bound, until the count reaches the expected number.
        EXPECT_EQ(
            peer.CountInLog(QStringLiteral("GET ") + QLatin1String(c.path) + u'\n', c.requests),
            c.requests);
    }
    // A refused connection: every try of the policy, each traced with its pause.
    peer.Stop();
    // With the peer stopped, each try is refused. The expected count of "Try" traces is 1 from the
    // busy file's second request plus triesPerFile - 1 from this fetch. With 3 tries per file,
    // that is 1 + 2 = 3 traces.
    EXPECT_FALSE(session.HttpGetFileContents(Url("/cfg.txt"), contents));
    EXPECT_EQ(view.traces.filter("HTTPGetFileContents: Try ").size(),
              1 + CurrentRetryPolicy().triesPerFile - 1); // the busy file's, then these
    // The error starts with the URL and a CRLF, followed by more text.
    EXPECT_TRUE(session.LastError().startsWith("Could not connect to " + Url("/cfg.txt") + "\r\n"));
    // The next success shows no trace of that failure.
    ASSERT_TRUE(peer.Start(testing::TransferTestDir() + "/http_peer.py", {root.path()}));
    // Url reads peer.Port() again, so the URL follows the restarted peer's port. A success clears
    // LastError.
    EXPECT_TRUE(session.HttpGetFileContents(Url("/cfg.txt"), contents));
    EXPECT_TRUE(session.LastError().isEmpty());
}

// The address has no scheme and uses backslashes, yet it must reach /cfg/site.cfg. A capitalised
// scheme must work as well.
TEST_F(HttpFetchTest, AddressWithoutSchemeWithBackslashesOrInCapitals) {
    QDir(root.path()).mkpath("cfg");
    Serve("cfg/site.cfg", "ftp.example.com\r\n");
    const QString url = Host() + QStringLiteral("\\cfg\\site.cfg");
    EXPECT_TRUE(session.HttpGetFileContents(url, contents)) << session.LastError().toStdString();
    EXPECT_EQ(contents, "ftp.example.com\r\n");

    const QString capitals = "HTTP://" + Host() + "/cfg/site.cfg";
    EXPECT_TRUE(session.HttpGetFileContents(capitals, contents));
}

} // namespace
} // namespace quorvel
