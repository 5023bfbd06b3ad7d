#pragma once
// Keeps a window's drawing to a pace while a run walks the list.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace quorvel {

// Lays out and draws a window at most every kPaintMs while it is on: a run of
// many small files would otherwise spend more time drawing the walk than
// moving data. Only the parts that changed are drawn, and a long transfer
// still shows its progress at that pace.
class PaintThrottle : public QObject {
public:
    static constexpr int kPaintMs = 50;
    explicit PaintThrottle(QWidget* window);
    void SetOn(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Release();

    QWidget* window_;
    QTimer timer_;
    QElapsedTimer sinceTurn_;
    bool on_ = false;
    bool drawHeld_ = false;               // a drawing waits for its turn
    QList<QPointer<QWidget>> layoutHeld_; // widgets whose layout waits
    bool releasing_ = false;              // the held requests go through now
};

} // namespace quorvel
