#include "script_server.h"

#include "support/date_text.h"

#include <QDateTime>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quorvel::testing {

QByteArray HttpReply(const QByteArray& body, const QByteArray& extraHeaders) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

Reply SplitAt(const QByteArray& bytes, const QList<qsizetype>& offsets, int pauseMs) {
    Reply reply;
    qsizetype from = 0;
    for (const qsizetype at : offsets) {
        reply.push_back(Send(bytes.mid(from, at - from)));
        if (pauseMs > 0) reply.push_back(Pause(pauseMs));
        from = at;
    }
    reply.push_back(Send(bytes.mid(from)));
    return reply;
}

// One accepted connection. Its replies go out in the order of the requests:
// a request that comes while an earlier reply is still under way (paused)
// gets its answer when that reply has ended, as from a real server.
struct ScriptServer::Connection {
    QPointer<QTcpSocket> socket;
    QByteArray received; // request bytes not yet cut at a blank line
    std::deque<Reply> waiting;
    bool replying = false;
};

ScriptServer::ScriptServer() {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            ++connections;
            sockets_ << socket;
            // Each step's bytes leave at once, not held back for the client's
            // acknowledgement of the step before.
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            auto c = std::make_shared<Connection>();
            c->socket = socket;
            connect(socket, &QTcpSocket::readyRead, this, [this, c] { TakeRequests(c); });
        }
    });
    server_.listen(QHostAddress::LocalHost, 0);
}

void ScriptServer::TakeRequests(const std::shared_ptr<Connection>& c) {
    c->received += c->socket->readAll();
    for (qsizetype end; (end = c->received.indexOf("\r\n\r\n")) >= 0;) {
        requests << c->received.left(end + 4);
        c->received.remove(0, end + 4);
        Reply reply;
        if (!replies.empty()) {
            reply = replies.front();
            replies.pop_front();
        } else if (responder) {
            reply = responder(requests.last());
        }
        c->waiting.push_back(std::move(reply));
    }
    if (!c->replying) NextReply(c);
}

void ScriptServer::NextReply(const std::shared_ptr<Connection>& c) {
    if (c->waiting.empty() || !c->socket) return;
    c->replying = true;
    Reply reply = std::move(c->waiting.front());
    c->waiting.pop_front();
    Run(c, std::move(reply), 0);
}

void ScriptServer::CloseAll() {
    for (const QPointer<QTcpSocket>& socket : std::as_const(sockets_))
        if (socket) socket->disconnectFromHost();
    sockets_.clear();
}

void ScriptServer::Run(const std::shared_ptr<Connection>& c, const Reply& reply, std::size_t step) {
    for (; step < reply.size(); ++step) {
        if (!c->socket) return;
        switch (reply[step].kind) {
        case Step::kClose:
            c->waiting.clear();
            return c->socket->disconnectFromHost();
        case Step::kAct:
            reply[step].act();
            break;
        case Step::kPause:
            QTimer::singleShot(reply[step].ms, this,
                               [this, c, reply, step] { Run(c, reply, step + 1); });
            return;
        case Step::kSend:
            c->socket->write(reply[step].bytes);
            c->socket->flush();
            ++sends;
            break;
        }
    }
    c->replying = false;
    NextReply(c);
}

namespace {

QByteArray RecordDate(const QByteArray& record) {
    return record.left(record.indexOf(','));
}

// Whole seconds since the epoch of date values; -1 when the text is no date.
double Seconds(const QByteArray& text) {
    const std::optional<DateValue> v = ParseDateText(QString::fromLatin1(text.left(19)));
    return v ? std::round(*v * 86400.0) : -1;
}

} // namespace

QList<QByteArray> MinuteRecords(int n, int first) {
    QList<QByteArray> out;
    const QDateTime start(QDate(2006, 5, 1), QTime(10, 0));
    for (int i = first; i < first + n; ++i)
        out << start.addSecs(60LL * i).toString("yyyy-MM-dd HH:mm:ss").toLatin1() + "," +
                   QByteArray::number(i) + ".5";
    return out;
}

QByteArray Joined(const QList<QByteArray>& records) {
    QByteArray out;
    for (const QByteArray& r : records)
        out += r + "\r\n";
    return out;
}

Reply FakeService::Answer(const QByteArray& request) {
    const QByteArray target = request.split(' ').value(1);
    const QUrlQuery query(QUrl(QString::fromLatin1(target)));
    const QString cmd = query.queryItemValue("cmd");
    if (cmd == QLatin1String("GETLASTDATE")) {
        const QByteArray last = records.isEmpty() ? "NO FILE" : RecordDate(records.last());
        return {Send(HttpReply("OK " + last + "\r\n"))};
    }
    if (cmd != QLatin1String("GETDATA")) return {Send(HttpReply("NOK unknown command\r\n"))};
    const QByteArray from = query.queryItemValue("date", QUrl::FullyDecoded).toLatin1();
    // The records are in date order, as in a data file: the first one after
    // the asked date is found by halving, so a large service answers at once
    // and never holds up the client sharing its thread.
    const double after = Seconds(from);
    const auto first =
        from == "0"
            ? records.cbegin()
            : std::partition_point(records.cbegin(), records.cend(), [after](const QByteArray& r) {
                  return Seconds(RecordDate(r)) <= after;
              });
    QByteArray body = Joined(QList<QByteArray>(first, records.cend())) + "OK\r\n";
    const QByteArray reply = HttpReply(body);
    QList<qsizetype> cuts;
    for (int i = 1; i < pieces; ++i)
        cuts << reply.size() * i / pieces;
    return SplitAt(reply, cuts, pauseMs);
}

} // namespace quorvel::testing
