/*
 * Keeps a text in buf_, whose size is the capacity, while len_ tells how much of it is text.
 * Methods that add characters call ensure() first, so that the copy stays inside the buffer, and
 * then move len_. What lies past len_ is not text, so a reader must stop there.
 */
#include "core/cstringbuilder.h"

void cStringBuilder::ensure(int needed)
{
    const int cap = Capacity();
    if (needed <= cap)
        return;
    // Rounds the shortfall up to whole chunks: with chunk and capacity both 8192, needing 8200
    // misses 8, so one chunk is added and the capacity becomes 16384.
    const qint64 missing = qint64(needed) - cap;
    const qint64 chunks = (missing + chunk_ - 1) / chunk_;
    buf_.append(QString(qsizetype(chunks * chunk_), u' '));
}

void cStringBuilder::TheString(const QString& sThis)
{
    if (sThis.isEmpty()) {
        Clear();
        return;
    }
    ensure(int(sThis.size()));
    buf_.replace(0, sThis.size(), sThis);
    len_ = int(sThis.size());
}

void cStringBuilder::Clear()
{
    buf_.clear();
    buf_.squeeze();
    len_ = 0;
}

void cStringBuilder::Append(const QString& sThis)
{
    if (sThis.isEmpty())
        return;
    ensure(len_ + int(sThis.size()));
    buf_.replace(len_, sThis.size(), sThis);
    len_ += int(sThis.size());
}

void cStringBuilder::AppendNL(const QString& sThis)
{
    Append(sThis);
    Append(QStringLiteral("\r\n"));
}

bool cStringBuilder::Insert(int iIndex, const QString& sThis)
{
    if (iIndex < 0 || iIndex > len_)
        return false;
    if (sThis.isEmpty())
        return true;
    const int add = int(sThis.size());
    ensure(len_ + add);
    QChar* d = buf_.data();
    // The tail moves up over itself, so it is copied from its end; a forward copy would overwrite
    // characters not yet moved.
    std::copy_backward(d + iIndex, d + len_, d + len_ + add);
    std::copy(sThis.constData(), sThis.constData() + add, d + iIndex);
    len_ += add;
    return true;
}

bool cStringBuilder::Remove(int iIndex, int lLen)
{
    if (iIndex < 0 || lLen < 0 || qint64(iIndex) + lLen > len_)
        return false;
    QChar* d = buf_.data();
    std::copy(d + iIndex + lLen, d + len_, d + iIndex);
    std::fill(d + len_ - lLen, d + len_, QChar(u' '));
    len_ -= lLen;
    return true;
}

int cStringBuilder::Find(const QString& sToFind, int lStartIndex, int compare) const
{
    const int from = lStartIndex <= 0 ? 0 : lStartIndex - 1;
    if (from >= len_ || sToFind.isEmpty())
        return 0;
    const QStringView used(buf_.constData(), len_);
    const qsizetype at = used.indexOf(sToFind, from,
                                      compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return at < 0 ? 0 : int(at) + 1;
}

void cStringBuilder::HeapMinimize()
{
    int cap = Capacity();
    if (cap - len_ <= chunk_)
        return;
    // With chunk 8192, capacity 24576 and 100 characters used, cap falls to 16384 and then to
    // 8192, which leaves 8092 free.
    while (cap - len_ > chunk_)
        cap -= chunk_;
    buf_.truncate(cap);
    buf_.squeeze();
}
