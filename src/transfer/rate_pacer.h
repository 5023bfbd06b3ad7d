#pragma once
// Holds an FTP transfer to the process's bandwidth cap (support/transfer_rate.h)
// by pausing it. curl's own speed limit looks only after it has read what the
// system holds for the socket, which on a fast link is hundreds of kilobytes:
// a transfer capped at 64 KB/s began with several seconds' worth at once and
// then stood still. Here a transfer that has used its allowance is paused
// (CURL_WRITEFUNC_PAUSE, CURL_READFUNC_PAUSE) and its run loop lets it go on
// once the cap allows more; what it does not read waits in the socket, whose
// full window slows the sender down.
//
//   pacer.Start();                                   before each transfer
//   write callback: if (!pacer.Take(n)) return CURL_WRITEFUNC_PAUSE;
//   read callback:  n = pacer.Allowance(wanted); 0: return CURL_READFUNC_PAUSE;
//                   pacer.Take(read);
//   run loop:       if (pacer.MayContinue()) curl_easy_pause(easy, CURLPAUSE_CONT);
//                   wait no longer than pacer.WaitMs() while Paused()

#include <QElapsedTimer>
#include <QtGlobal>

#include <cstddef>

namespace quorvel {

class RatePacer {
public:
    // A new transfer: the cap is read afresh and the allowance is one burst.
    void Start();
    // Counts bytes moved; false, and the transfer paused, when the allowance
    // was used up already (the bytes are then not counted).
    bool Take(std::size_t bytes);
    // What may be sent now, at most `wanted`; 0 pauses the transfer.
    std::size_t Allowance(std::size_t wanted);
    bool Paused() const { return paused_; }
    // True (once) when a paused transfer may go on.
    bool MayContinue();
    // Milliseconds until a paused transfer may go on.
    long WaitMs();
    // How much curl may read from the socket at once. A pause stops curl
    // handing data over, not reading it: with a buffer of half a megabyte a
    // capped download drew seconds' worth off the link in one read.
    long ReadSize() const;

private:
    void Refill();

    qint64 cap_ = 0; // bytes a second; 0: no cap
    qint64 credit_ = 0;
    bool paused_ = false;
    QElapsedTimer since_;
};

} // namespace quorvel
