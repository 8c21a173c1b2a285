#pragma once
// Collects a text piece by piece: a buffer larger than the text, grown by a
// fixed chunk, so that an append copies only the added characters.
// Positions: Insert/Remove take 0-based offsets, Find answers 1-based.

#include <QString>

class cStringBuilder {
public:
    int Length() const { return len_; }
    int Capacity() const { return int(buf_.size()); }
    int ChunkSize() const { return chunk_; }
    // A chunk below one character is taken as one character.
    void setChunkSize(int iChunkSize) { chunk_ = iChunkSize < 1 ? 1 : iChunkSize; }

    QString toString() const { return len_ == 0 ? QString() : buf_.left(len_); }
    void TheString(const QString& sThis);   // replaces the content
    void Clear();                               // empty, capacity 0

    void Append(const QString& sThis);
    void AppendByVal(const QString& sThis) { Append(sThis); }
    void AppendNL(const QString& sThis);        // text, then CR LF
    // False (error 9, subscript out of range) when iIndex is outside
    // 0..Length(); the content is then unchanged.
    bool Insert(int iIndex, const QString& sThis);
    bool InsertByVal(int iIndex, const QString& sThis) { return Insert(iIndex, sThis); }
    // False (error 9) unless 0 <= iIndex, 0 <= lLen, iIndex + lLen <= Length().
    bool Remove(int iIndex, int lLen);
    // 1-based position of sToFind at or after the 1-based lStartIndex (0 or
    // less: from the start), within the used text; 0 when absent.
    // compare: 0 exact, 1 without regard to case.
    int Find(const QString& sToFind, int lStartIndex = 0, int compare = 0) const;
    // Shrinks the free part of the buffer to at most one chunk.
    void HeapMinimize();

private:
    void ensure(int needed);
    QString buf_;        // its size is the capacity; blanks beyond len_
    int chunk_ = 8192;   // characters
    int len_ = 0;
};
