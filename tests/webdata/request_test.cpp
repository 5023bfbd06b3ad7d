// Request texts, escaping, addresses and the object's character substitution.
#include "webdata/request.h"
#include "webdata/simple_cipher.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// The base request fields have no user or password, so the first request line carries only the
// command and fixed values.
RequestFields Fields() {
    RequestFields f;
    f.commandIndex = 2;
    f.command = "GETDATA";
    f.host = "H";
    f.webFolder = "/wd";
    f.agent = "TALUQuorvel";
    return f;
}

TEST(Request, EmptyValuesAreLeftOutAndNoValueCanBreakOrExtendTheRequest) {
    RequestFields f = Fields();
    EXPECT_EQ(RequestLines(f).first(),
              "GET http://H/wd/wd.php?cmd=GETDATA&dt=0&filelocation=0 HTTP/1.1");
    // The password holds an ampersand, a space, CR LF and header-like text. Each is
    // percent-escaped, so the line keeps exactly the two spaces around its target and gains no
    // header.
    f.password = "a&b c\r\nX: 1";
    f.user = "ann\tx\"y%";
    const QString line = RequestLines(f).first();
    EXPECT_TRUE(line.contains("?cmd=GETDATA&user=ann%09x%22y%25&pwd=a%26b%20c%0D%0AX%3A%201&"));
    EXPECT_EQ(line.count(QLatin1Char(' ')), 2);
    // Space becomes %20 and colon becomes %3A, while digits and hyphens pass unchanged.
    EXPECT_EQ(URLEncode("2006-05-01 10:20:30"), "2006-05-01%2010%3A20%3A30");
}

TEST(Request, FolderPathsAndHostsWithPorts) {
    // Backslashes become slashes and a closing slash is added. A leading slash is kept only if
    // given, and an empty folder stays empty.
    const QString folders[][2] = {
        {"/wd", "/wd/"}, {"wd", "wd/"}, {"/wd/", "/wd/"}, {"\\wd", "/wd/"}, {"", ""}};
    for (const auto& [folder, path] : folders)
        EXPECT_EQ(FolderPath(folder), path) << folder.toStdString();
    // Brackets around an IPv6 host are dropped. A non-numeric port, or one above 65535, leaves the
    // whole text as the host with the default port 80.
    const QString hosts[][2] = {{"example.org", "example.org 80"},
                                {"127.0.0.1:8080", "127.0.0.1 8080"},
                                {"[::1]:81", "::1 81"},
                                {"host:http", "host:http 80"},
                                {"host:99999", "host:99999 80"}};
    for (const auto& [text, split] : hosts) {
        const HostPort h = SplitHostPort(text, 80);
        EXPECT_EQ(h.host + QLatin1Char(' ') + QString::number(h.port), split);
    }
}

TEST(SimpleCipher, IsItsOwnInverseKeyIsDoubledPastFiftyAndOnlyAlphabetCharactersNeedOne) {
    const QString text = "Pass word-42?zZ", key = ExpandKey("583640917");
    EXPECT_NE(EncryptSimple(text, key), text);
    EXPECT_EQ(EncryptSimple(EncryptSimple(text, key).value(), key), text);
    EXPECT_EQ(ExpandKey(QString(51, QLatin1Char('k'))).size(), 51);
    EXPECT_EQ(ExpandKey(QString(50, QLatin1Char('k'))).size(), 100);
    EXPECT_EQ(ExpandKey(QString()), QString());
    // "--a" with key "12" fails while "a--" with key "1" works. The alphabet character needs a key
    // character at its own position, and the hyphens need none.
    EXPECT_FALSE(EncryptSimple("--a", "12").has_value());
    EXPECT_EQ(EncryptSimple("a--", "1"), "L--");
}

} // namespace
} // namespace quorvel
