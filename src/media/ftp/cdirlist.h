#pragma once
// One remote folder listing: entries in the server's order, found by
// position (from 1) or by name without regard to case.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <vector>

struct cDirItem {
    bool ReadOnly = false;
    bool Hidden = false;
    bool System = false;
    bool Directory = false;
    bool Archive = false;
    bool Normal = false;
    bool Temporary = false;
    bool Compressed = false;
    bool Offline = false;
    QDateTime CreationTime;     // local date-times
    QDateTime LastAccessTime;
    QDateTime LastWriteTime;
    qint32 FileSize = 0;        // the low 32 bits of the size
    QString Filename;
};

class cDirList {
public:
    // Attribute bits as the listing reports them.
    enum Atributo : quint32 {
        kReadOnly = 0x1, kHidden = 0x2, kSystem = 0x4, kDirectory = 0x10, kArchive = 0x20,
        kNormal = 0x80, kTemporary = 0x100, kCompressed = 0x800, kOffline = 0x1000,
    };
    // Appends an entry.  A name already listed (in any case) keeps the first
    // entry; false then.
    bool Add(quint32 lAttrib, const QDateTime& dtCreationTime, const QDateTime& dtLastAccessTime,
             const QDateTime& dtLastWriteTime, qint32 lFileSize, const QString& sFilename);
    // By position from 1; nullptr outside 1..Count().
    const cDirItem* Item(int index) const;
    // By name, without regard to case; nullptr when absent.
    const cDirItem* Item(const QString& nombre) const;
    int Count() const { return int(items_.size()); }
    void Clear();

    std::vector<cDirItem>::const_iterator begin() const { return items_.begin(); }
    std::vector<cDirItem>::const_iterator end() const { return items_.end(); }

private:
    std::vector<cDirItem> items_;
    QHash<QString, int> indice_;
};
