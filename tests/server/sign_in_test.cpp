// The sign-in gate of the service: what it remembers of a good password and
// what makes it forget, the growing wait after repeated failures, and the
// configuration files that only their owner gets, whatever the request says.
#include "service_fixture.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTcpSocket>

namespace quorvel::testing {
namespace {

const QString kDenied = "NOK unknown user or wrong password\r\n";

struct RawReply {
    int status = 0;
    QByteArray body;
};

// One request with the headers given, written as they are: the client would
// never send most of them.
RawReply RawGet(int port, const QByteArray& path, const QByteArray& headers) {
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", static_cast<quint16>(port));
    if (!socket.waitForConnected(5000)) return {};
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers +
                 "\r\n");
    QByteArray reply;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
        reply += socket.readAll();
    reply += socket.readAll();
    const int split = reply.indexOf("\r\n\r\n");
    return {reply.mid(9, 3).toInt(), split < 0 ? QByteArray() : reply.mid(split + 4)};
}

QByteArray Basic(const QByteArray& user, const QByteArray& password) {
    return "Authorization: Basic " + (user + ':' + password).toBase64() + "\r\n";
}

class SignInTest : public ServiceTest {
protected:
    QString AsBob(const QString& password) {
        return Ask("cmd=GETUSERFOLDERS&user=bob&pwd=" + password);
    }
};

TEST_F(SignInTest, ARememberedPasswordStopsCountingWhenItChangesOrTheUserGoes) {
    const QString folders = "/bob|current|/bob/current||bob\r\nOK\r\n";
    ASSERT_EQ(AsBob("bob"), folders); // checked, and now remembered
    ASSERT_EQ(AsBob("bob"), folders); // from what was remembered
    ASSERT_TRUE(service.SetPassword("bob", "new")) << service.LastError().toStdString();
    EXPECT_EQ(AsBob("bob"), kDenied);
    EXPECT_EQ(AsBob("new"), folders);
    EXPECT_EQ(AsBob("new"), folders);
    ASSERT_TRUE(service.RemoveUser("bob"));
    EXPECT_EQ(AsBob("new"), kDenied);

    // What the service keeps (no APCu under the test's PHP) holds no password.
    QDirIterator kept(service.DataRoot() + QStringLiteral("/.auth"), QDir::Files);
    int entries = 0;
    while (kept.hasNext()) {
        QFile file(kept.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        for (const QByteArray password : {"bob", "new", "p&ss word+%=?#"})
            EXPECT_FALSE(bytes.contains(password)) << file.fileName().toStdString();
        ++entries;
    }
    EXPECT_GE(entries, 2); // the secret and at least one remembered sign-in
}

TEST_F(SignInTest, RepeatedFailuresWaitLongerWhileOthersAreServed) {
    ASSERT_TRUE(service.SetSiteOption("failure_delay_seconds", 0.4));
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(AsBob(QStringLiteral("guess%1").arg(i)), kDenied);
    // Within the wait even the right password is refused, with the same reply.
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(AsBob("bob"), kDenied);
    EXPECT_EQ(Ask(AsAnn("cmd=GETUSERFOLDERS")).right(4), "OK\r\n");
    // Once it is over the right password works again.
    QString answer = kDenied;
    while (answer == kDenied && waited.elapsed() < 5000)
        answer = AsBob("bob");
    EXPECT_EQ(answer.right(4), "OK\r\n");
    EXPECT_GE(waited.elapsed(), 300);
}

TEST_F(SignInTest, ConfigurationFilesAnswerOnlyTheOwnersCredentials) {
    const QByteArray cfg = service.ReadFile("ann", "../../cfg/ann.cfg");
    ASSERT_TRUE(cfg.contains("\r\nann\r\n"));
    struct Row {
        const char* name;
        QByteArray path, headers;
        int status;
    };
    const QByteArray ann = kAnnPassword.toUtf8();
    const Row rows[] = {
        {"owner", "/cfg/ann.cfg", Basic("ann", ann), 200},
        {"no credentials", "/cfg/ann.cfg", "", 401},
        {"wrong password", "/cfg/ann.cfg", Basic("ann", "p&ss"), 401},
        {"another user's", "/cfg/ann.cfg", Basic("bob", "bob"), 401},
        {"unknown user", "/cfg/ann.cfg", Basic("zed", ann), 401},
        {"no such file", "/cfg/zed.cfg", Basic("ann", ann), 401},
        {"no colon", "/cfg/ann.cfg",
         "Authorization: Basic " + QByteArray("ann").toBase64() + "\r\n", 401},
        {"not base64", "/cfg/ann.cfg", "Authorization: Basic ann:" + ann + "\r\n", 401},
        {"other scheme", "/cfg/ann.cfg", "Authorization: Bearer abc\r\n", 401},
        {"huge header", "/cfg/ann.cfg",
         "Authorization: Basic " + QByteArray(6000, 'A') + Basic("ann", ann).mid(21), 401},
        {"path in the name", "/cfg/..%2Fusers.cfg", Basic("ann", ann), 404},
        {"path in the user", "/cfg/ann.cfg", Basic("../ann", ann), 401},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RawReply reply = RawGet(service.HttpPort(), row.path, row.headers);
        EXPECT_EQ(reply.status, row.status);
        if (row.status == 200)
            EXPECT_EQ(reply.body, cfg);
        else // the same few words whatever was wrong
            EXPECT_TRUE(reply.body == "authorization required\n" || reply.body == "not found\n")
                << reply.body.toStdString();
    }
}

} // namespace
} // namespace quorvel::testing
