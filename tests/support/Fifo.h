#pragma once
// A FIFO where a data file belongs, and a guard for reads that must not wait on it.

#include <QByteArray>
#include <QString>

#include <functional>

namespace korvel::test {

// Makes a FIFO at `path` (its folder included); fails the test when it cannot.
void makeFifo(const QString& path);

// True when a FIFO is still at `path`.
bool isFifo(const QString& path);

// Puts a regular file holding `contents` in place of the FIFO at `path`. Opens waiting on the
// FIFO, and any that found it just before, return and read its end.
void replaceFifo(const QString& path, const QByteArray& contents);

// Waits until something opens the FIFO at `path` to read (sixty seconds at most), then answers
// a descriptor that writes to it, or -1 when nothing came: the reader's open returns, and its
// reads wait for what is written there or for the descriptor's close.
int awaitFifoReader(const QString& path);

// The threads of process `pid` that are inside an open() now, as the kernel shows each thread's
// system call; an open that waits on a FIFO for a writer stays there. -1 when it cannot be read.
int threadsInAnOpen(qint64 pid);

// Runs `read` on this thread and answers whether it returned on its own. A read still
// waiting on the FIFO at `fifoPath` after ten seconds is released by a writer that opens
// and closes the FIFO, so a failing test ends instead of hanging.
bool readsWithoutWaiting(const QString& fifoPath, const std::function<void()>& read);

} // namespace korvel::test
