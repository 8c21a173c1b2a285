/*
 * Keeps a folder listing in a vector, in order of arrival, with a hash from each case-folded name
 * to its place there. Add and Clear change both together, because a name lookup uses the stored
 * place without checking it.
 */
#include "media/ftp/cdirlist.h"

bool cDirList::Add(quint32 a, const QDateTime& creacion, const QDateTime& acceso, const QDateTime& escritura,
                   qint32 tam, const QString& nombre)
{
    const QString clave = nombre.toCaseFolded();
    if (indice_.contains(clave))
        return false;
    cDirItem i;
    i.ReadOnly = a & kReadOnly;
    i.Hidden = a & kHidden;
    i.System = a & kSystem;
    i.Directory = a & kDirectory;
    i.Archive = a & kArchive;
    i.Normal = a & kNormal;
    i.Temporary = a & kTemporary;
    i.Compressed = a & kCompressed;
    i.Offline = a & kOffline;
    i.CreationTime = creacion;
    i.LastAccessTime = acceso;
    i.LastWriteTime = escritura;
    i.FileSize = tam;
    i.Filename = nombre;
    // Taken before push_back, so the first entry gets 0, which Item(int) serves as position 1.
    indice_.insert(clave, int(items_.size()));
    items_.push_back(std::move(i));
    return true;
}

const cDirItem* cDirList::Item(int index) const
{
    return index >= 1 && index <= Count() ? &items_[size_t(index - 1)] : nullptr;
}

const cDirItem* cDirList::Item(const QString& nombre) const
{
    const auto it = indice_.constFind(nombre.toCaseFolded());
    return it == indice_.constEnd() ? nullptr : &items_[size_t(*it)];
}

void cDirList::Clear()
{
    items_.clear();
    indice_.clear();
}
