// The client and its own service converge: logger files in all nine layouts
// grow round after round at the reference service, `quorvel --run-all` fetches
// them, and after every run each local copy holds exactly the service's
// complete records, in order, none twice, none cut. One round lets the logger
// write in pieces while the run reads.
//
// Fixed seeds run here; QUORVEL_CONVERGENCE_SEEDS="S1 S2 ..." runs others
// (`tools/dev soak MINUTES` does, and prints the seed of any failure).

#include "common/command_line_process.h"
#include "common/reference_service.h"
#include "common/temp_home.h"
#include "convergence/judge.h"
#include "convergence/logger_file.h"
#include "support/date_text.h"
#include "support/ini_store.h"

#include <QDir>

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

namespace quorvel::testing {
namespace {

constexpr int kQuietRounds = 4; // after the first; then the busy round and one more

QList<quint32> Seeds() {
    const QByteArray given = qgetenv("QUORVEL_CONVERGENCE_SEEDS");
    if (given.isEmpty()) return {1, 2, 3};
    QList<quint32> seeds;
    for (const QByteArray& s : given.simplified().split(' '))
        seeds << s.toUInt();
    return seeds;
}

// A list record "Only new data", download "Always", upload "Never"; the file
// lies in the user's folder at the service and in the data folder here.
QByteArray ListRecord(int id, const QString& file, int type) {
    return QStringLiteral(" %1 ~1~%2~%2~%3~2~1~1~0~1~0~~~0\r\n")
        .arg(id)
        .arg(file)
        .arg(type)
        .toUtf8();
}

class Convergence {
public:
    explicit Convergence(quint32 seed) : seed_(seed) {
        for (int type = 0; type <= 8; ++type)
            files_.emplace_back(type, seed);
    }

    // Sets up the service and the program home; false with a reason in LastError.
    bool Start() {
        if (!service_.AddUser({.name = "ann",
                               .password = "pw",
                               .monthFirst = SystemDateOrder() == NumericDateOrder::MonthFirst}))
            return false;
        QByteArray list;
        for (LoggerFile& file : files_) {
            list += ListRecord(file.DataType() + 1, file.Name(), file.DataType());
            service_.PlaceFile("ann", file.Name(), file.Round());
        }
        service_.PlaceFile("ann", "files.txt", list);
        if (!service_.Start()) return false;
        QDir().mkpath(home_.File("data"));
        LocalSettings settings(home_.File("quorvel.ini"));
        settings.SaveLocalSetting("CFG_URL", service_.CfgUrl("ann"));
        settings.SaveLocalSetting("UserID", "ann");
        settings.SaveLocalSetting("Password", "pw");
        settings.SaveLocalSetting("DataFolder", home_.File("data"));
        return true;
    }
    QString LastError() const { return service_.LastError() + "\n" + service_.Log(); }

    // The logger writes a round, whole before the program runs, or in pieces
    // while it runs.
    void Round(bool busy) {
        std::vector<QByteArrayList> pieces;
        for (LoggerFile& file : files_)
            pieces.push_back(rounds_ == 0 ? QByteArrayList{} : Pieces(file.Round(), busy));
        for (std::size_t i = 0; i < files_.size() && !busy; ++i)
            Append(files_[i], pieces[i].value(0));
        const std::vector<QByteArray> atStart = ServiceFiles();
        QProcess& run = cli_.Start({"--run-all"});
        for (int k = 0; k < 6 && busy; ++k) {
            for (std::size_t i = 0; i < files_.size(); ++i)
                Append(files_[i], pieces[i].value(k));
            run.waitForFinished(150); // returns at once after the end
        }
        ExpectRun(cli_.Finish());
        JudgeAll(atStart, ServiceFiles());
    }

    int Rounds() const { return rounds_; }
    int Compared() const { return compared_; }
    bool Failed() const { return failed_; }

private:
    // Up to six pieces, cut anywhere; or one.
    static QByteArrayList Pieces(const QByteArray& bytes, bool busy) {
        if (!busy) return {bytes};
        QByteArrayList pieces;
        qsizetype from = 0;
        for (int k = 0; k < 5 && from < bytes.size(); ++k) {
            const qsizetype to = from + (bytes.size() - from) * (k + 1) / 7 + 1;
            pieces << bytes.mid(from, to - from);
            from = to;
        }
        pieces << bytes.mid(from);
        return pieces;
    }

    void Append(const LoggerFile& file, const QByteArray& bytes) {
        ASSERT_TRUE(WriteBytes(service_.UserPath("ann", file.Name()), bytes, QIODevice::Append));
    }

    std::vector<QByteArray> ServiceFiles() const {
        std::vector<QByteArray> bytes;
        for (const LoggerFile& file : files_)
            bytes.push_back(service_.ReadFile("ann", file.Name()));
        return bytes;
    }

    void ExpectRun(const CommandLineProcess::Result& run) {
        ++rounds_;
        failed_ |= run.code != 0;
        EXPECT_EQ(run.code, 0) << "round " << rounds_ << "\n"
                               << run.out.toStdString() << run.err.toStdString();
    }

    void JudgeAll(const std::vector<QByteArray>& atStart, const std::vector<QByteArray>& atEnd) {
        for (std::size_t i = 0; i < files_.size(); ++i) {
            const LoggerFile& file = files_[i];
            const QByteArray local = home_.Read("data/" + file.Name());
            const Verdict verdict = JudgeCopy(local, atStart[i], atEnd[i], file.Records());
            compared_ += verdict.compared;
            failed_ |= !verdict.fault.isEmpty();
            EXPECT_TRUE(verdict.fault.isEmpty())
                << "seed " << seed_ << ", round " << rounds_ << ", " << file.Name().toStdString()
                << " (line end " << file.LineEnd().toHex().toStdString()
                << "): " << verdict.fault.toStdString();
        }
    }

    quint32 seed_;
    std::vector<LoggerFile> files_;
    ReferenceService service_;
    TempHome home_;
    CommandLineProcess cli_{home_.Path()};
    int rounds_ = 0;
    int compared_ = 0;
    bool failed_ = false;
};

// Runs one seed's rounds until the first round with a fault.
void RunSeed(quint32 seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Convergence suite(seed);
    ASSERT_TRUE(suite.Start()) << suite.LastError().toStdString();
    for (int round = 0; round <= kQuietRounds + 2 && !suite.Failed(); ++round)
        suite.Round(round == kQuietRounds + 1);
    std::cout << "seed " << seed << ": " << suite.Rounds() << " rounds, " << suite.Compared()
              << " records compared" << (suite.Failed() ? ", FAILED" : "") << std::endl;
}

TEST(Convergence, LocalCopiesHoldExactlyTheServicesRecordsRoundAfterRound) {
    for (const quint32 seed : Seeds())
        RunSeed(seed);
}

} // namespace
} // namespace quorvel::testing
